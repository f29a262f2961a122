#pragma once

#include <array>
#include <cstddef>

#include "install/bootcfg/rewrite_output.h"
#include "install/control/text.h"

namespace install {

// The fixed product word of the configuration block and of its bounds.
inline constexpr const char* block_product_word = "Quorvane";
inline constexpr std::size_t configuration_block_lines = 35;

// Follows the block markers of an AUTOEXEC.BAT line by line and tells whether the file may be
// rewritten: any block of the "**** START OF " form must hold its SET INFORMIXDIR line and its
// end in that order, and a start of our own block must be closed by its end before another
// start, since otherwise the rewrite would drop every line after it up to the next end.
class BlockMarkerScan {
 public:
  void take_line(const Text& line);
  bool passes() const;

 private:
  std::size_t line_number_ = 0;
  std::array<std::size_t, 3> last_seen_ = {0, 0, 0};
  bool marker_seen_ = false;
  bool own_block_open_ = false;
  bool start_inside_own_block_ = false;
};

// Takes the directory entry that PATTERN matches (with its semicolon) out of a PATH statement,
// as often as it occurs after the keyword; first "SET " goes and "PATH=" becomes "PATH ".
void remove_path_entries(const Text& pattern, Text& line);

// What the PATH statement gets appended for an installation on DEST_DRIVE.
Text path_additions_for(char dest_drive);

// The values an AUTOEXEC.BAT rewrite reads.
struct AutoexecSettings {
  char dest_drive = 'C';
  Text path_additions;  // ";C:\QV\BIN;..."; always begins with a semicolon
  Text product_title;
  Text target_name;         // named in the PATH warning
  bool monochrome = false;  // the screen is in text mode 7
};

// The configuration block that ends every AUTOEXEC.BAT the installer writes.
std::array<Text, configuration_block_lines> configuration_block(char dest_drive, bool monochrome);

// The AUTOEXEC.BAT rewrite, one source line at a time: the operator's lines pass unchanged,
// an earlier block of ours is dropped, PATH statements are cleaned and extended, and at the
// end a PATH statement (when there was none) and a fresh block are added.
class AutoexecRewrite {
 public:
  AutoexecRewrite(const AutoexecSettings& settings, RewriteOutput& output)
      : settings_(settings), output_(output) {}

  void take_line(const Text& line);
  void finish();

 private:
  // STATEMENT is the line in upper case with its tabs as blanks, squeezed, without its "@";
  // SOURCE is the line in upper case as read.
  void rewrite_path_statement(const Text& statement, bool keeps_at_sign, const Text& source);

  AutoexecSettings settings_;
  RewriteOutput& output_;
  bool inside_old_block_ = false;
  bool path_seen_ = false;
  bool additions_made_ = false;
};

}  // namespace install
