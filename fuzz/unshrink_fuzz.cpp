// Decodes shrunk data of any bytes: the decoder must fail or make the size asked for, and never
// read or write beyond its buffers.

#include "fuzz/legacy_fuzz_input.h"
#include "kit/pkunzip/unshrink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::LegacyInput input = fuzzing::legacy_input(data, size);
  fuzzing::check_decoded(unzip::unshrink(input.data, input.size), input);
  return 0;
}
