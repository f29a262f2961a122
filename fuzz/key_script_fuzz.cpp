// Reads key scripts as DOS_KEYS gives them. A script that is taken, written back in the
// notation the transcript uses for keys, must read as the same keys: a transcript's keys can
// be replayed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_fault.h"
#include "dos/console/key_script.h"
#include "dos/errors.h"

namespace {

using fuzzing::fault;

std::string notation(const dos::KeyScript& script) {
  std::string text;
  for (const dos::OperatorInput& step : script.steps) {
    if (const auto* key = std::get_if<dos::BiosKey>(&step)) {
      text += dos::key_notation(*key);
    } else {
      text += dos::host_command_notation(std::get<dos::HostCommand>(step));
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const dos::Result<dos::KeyScript> script = dos::parse_key_script(text);
  if (!script) {
    if (script.error() != dos::error::invalid_data) fault("refused with another code", text);
    if (script.message().empty()) fault("refused without a message", text);
    return 0;
  }
  for (const dos::OperatorInput& step : script->steps) {
    const auto* key = std::get_if<dos::BiosKey>(&step);
    if (key != nullptr && key->code == 0 && key->scan == 0) fault("a key of code 0 0", text);
  }
  const std::string written = notation(*script);
  const dos::Result<dos::KeyScript> again = dos::parse_key_script(written);
  if (!again) fault("its notation does not read back", written);
  if (again->steps != script->steps) fault("its notation reads as other keys", written);
  return 0;
}
