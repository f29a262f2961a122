select {a comment; here} * from systables -- a comment; too
 where tabid > 99