// Decodes reduced data of any bytes with each compression factor: the decoder must fail or make
// the size asked for, and never read or write beyond its buffers.

#include "fuzz/legacy_fuzz_input.h"
#include "kit/pkunzip/unreduce.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::LegacyInput input = fuzzing::legacy_input(data, size);
  const unsigned factor = 1U + (input.options & 3U);
  fuzzing::check_decoded(unzip::unreduce(input.data, input.size, factor), input);
  return 0;
}
