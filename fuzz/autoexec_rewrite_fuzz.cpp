// Rewrites AUTOEXEC.BAT files. The new file keeps every line within 255 characters, holds our
// configuration block exactly once, at its end, and installing again neither grows it nor
// keeps changing it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "boot_file_fuzzing.h"
#include "formats/line_limits.h"
#include "install/bootcfg/autoexec_rewrite.h"
#include "install/bootcfg/rewrite_output.h"

namespace {

using boot_file_fuzzing::fault;

std::vector<install::Text> rewritten(const install::AutoexecSettings& settings,
                                     const std::vector<install::Text>& lines) {
  install::KeptLines output;
  install::AutoexecRewrite rewrite(settings, output);
  for (const install::Text& line : lines) rewrite.take_line(line);
  rewrite.finish();
  return output.lines;
}

bool passes_scan(const std::vector<install::Text>& lines) {
  install::BlockMarkerScan scan;
  for (const install::Text& line : lines) scan.take_line(line);
  return scan.passes();
}

void check_block(const install::AutoexecSettings& settings,
                 const std::vector<install::Text>& lines) {
  const auto block = install::configuration_block(settings.dest_drive, settings.monochrome);
  if (lines.size() < block.size())
    fault("no configuration block", boot_file_fuzzing::joined(lines));
  const std::size_t block_start = lines.size() - block.size();
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const bool starts_block =
        install::upper_case(lines[index]).view().find("START OF QUORVANE") != std::string::npos;
    if (starts_block != (index == block_start)) {
      fault("a block start elsewhere than at the block", boot_file_fuzzing::joined(lines));
    }
    if (index >= block_start && lines[index] != block[index - block_start]) {
      fault("the block is not ours", boot_file_fuzzing::joined(lines));
    }
  }
}

}  // namespace

// The first byte chooses the destination drive and the screen; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const char drive = static_cast<char>('C' + data[0] % 24);
  const std::string root = std::string(1, drive) + ":\\";
  install::AutoexecSettings settings{
      .dest_drive = drive,
      .path_additions =
          install::Text(";") + root + "QV\\BIN;" + root + "QV\\APPS;" + root + "INFORMIX\\BIN",
      .product_title = "Quorvane",
      .target_name = "AUTOEXEC.BAT",
      .monochrome = (data[0] & 0x80) != 0,
  };
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<install::Text> lines = boot_file_fuzzing::read_lines(bytes);

  const std::vector<install::Text> first = rewritten(settings, lines);
  check_block(settings, first);
  boot_file_fuzzing::check_written(first);
  // The editor rewrites only a file whose block markers pass the scan.
  if (!passes_scan(lines)) return 0;
  if (!passes_scan(first)) fault("the new file fails the scan", boot_file_fuzzing::joined(first));
  // A run on a file that we wrote may still tidy it (a PATH whose entries were all ours keeps
  // an empty first entry), but it adds no line, and the run after it changes nothing but
  // separators. A PATH beyond what DOS reads of a line is the exception: the rewrite warns of
  // it, and what the cut at 255 characters leaves of it need not settle.
  boot_file_fuzzing::check_settles(
      [&](const std::vector<install::Text>& before) { return rewritten(settings, before); }, first,
      formats::batch_line_characters + 1);
  return 0;
}
