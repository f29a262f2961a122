// Decodes imploded data of any bytes with each window and tree option: the decoder must fail or
// make the size asked for, and never read or write beyond its buffers.

#include "fuzz/legacy_fuzz_input.h"
#include "kit/pkunzip/explode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::LegacyInput input = fuzzing::legacy_input(data, size);
  const auto window = (input.options & 2U) != 0 ? unzip::ImplodeWindow::kilobytes_8
                                                : unzip::ImplodeWindow::kilobytes_4;
  const auto literals =
      (input.options & 4U) != 0 ? unzip::ImplodeLiterals::coded : unzip::ImplodeLiterals::raw;
  fuzzing::check_decoded(unzip::explode(input.data, input.size, window, literals), input);
  return 0;
}
