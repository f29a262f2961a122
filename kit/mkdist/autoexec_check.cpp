#include "kit/mkdist/autoexec_check.h"

#include "formats/line_limits.h"
#include "install/bootcfg/autoexec_rewrite.h"
#include "kit/mkdist/script_chains.h"

namespace mkdist {

namespace {

std::string too_long(const install::Text& line) {
  return "the installer would write \"" + std::string(line.view()) + "\", " +
         std::to_string(line.length()) + " characters, more than the " +
         std::to_string(formats::batch_line_characters) + " characters DOS runs of a batch line";
}

}  // namespace

void check_installed_autoexec(const std::vector<std::string>& lines, const std::string& file,
                              Problems& problems) {
  const install::AutoexecSettings settings{checked_dest_drive,
                                           install::path_additions_for(checked_dest_drive),
                                           install::Text(), install::Text(file), false};
  install::KeptLines written;  // the progress lines are the operator's, not ours
  install::AutoexecRewrite rewrite(settings, written);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::size_t before = written.lines.size();
    const install::Text source(lines[index]);
    rewrite.take_line(source);
    for (std::size_t made = before; made < written.lines.size(); ++made) {
      const install::Text& line = written.lines[made];
      // The operator's own lines pass unchanged: only what the installation changes counts.
      if (line != source && line.length() > formats::batch_line_characters) {
        problems.insert(
            Problem{Problem::no_disk, file, static_cast<int>(index + 1), too_long(line)});
      }
    }
  }
  const std::size_t before = written.lines.size();
  rewrite.finish();
  for (std::size_t made = before; made < written.lines.size(); ++made) {
    const install::Text& line = written.lines[made];
    if (line.length() > formats::batch_line_characters) {
      problems.insert(Problem{Problem::no_disk, file, 0, too_long(line)});
    }
  }
}

}  // namespace mkdist
