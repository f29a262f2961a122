; the first disk

   
u %s%qv.zip %d%qv -o ; unpack
q
junk
