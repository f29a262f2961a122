// Rewrites CONFIG.SYS files. The new file keeps every line within 255 characters, and
// installing again neither grows it nor keeps changing it.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "boot_file_fuzzing.h"
#include "install/bootcfg/config_sys_rewrite.h"
#include "install/bootcfg/rewrite_output.h"

namespace {

std::vector<install::Text> rewritten(const std::vector<install::Text>& lines,
                                     const install::Text& comspec) {
  install::KeptLines output;
  install::ConfigSysRewrite rewrite(output);
  for (const install::Text& line : lines) rewrite.take_line(line);
  rewrite.finish(comspec);
  return output.lines;
}

}  // namespace

// The first byte chooses the interpreter that COMSPEC names (or none); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const install::Text comspec = data[0] % 2 == 0 ? "C:\\COMMAND.COM" : "";
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<install::Text> lines = boot_file_fuzzing::read_lines(bytes);

  const std::vector<install::Text> first = rewritten(lines, comspec);
  boot_file_fuzzing::check_written(first);
  // A run on a file that we wrote adds no line, and the run after it changes nothing but
  // separators and what is cut off a line of 255 characters.
  boot_file_fuzzing::check_settles(
      [&](const std::vector<install::Text>& before) { return rewritten(before, comspec); }, first,
      install::Text::max_length);
  return 0;
}
