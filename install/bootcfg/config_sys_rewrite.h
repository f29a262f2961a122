#pragma once

#include <cstdint>
#include <optional>

#include "install/bootcfg/rewrite_output.h"
#include "install/control/text.h"

namespace install {

// A CONFIG.SYS statement taken apart: the menu prefix ("12?" or "!", else empty), the name
// (trimmed, as in FILES or FILESHIGH) and everything after the first "=".
struct ConfigStatement {
  Text prefix;
  Text name;
  Text value;
};
// None for a line without "=" (a comment, a menu header, a blank line).
std::optional<ConfigStatement> parse_config_statement(const Text& upper_trimmed);

// How a count statement's value is read: BUFFERS may give look-ahead buffers after a comma,
// which are not judged.
enum class CountForm { plain, with_look_ahead };

// When LINE (upper-cased, trimmed) is the KEYWORD statement (or KEYWORD + "HIGH"), raises its
// value to MINIMUM where it is lower or no number, sets SEEN and answers true (handled).
bool update_count_statement(const Text& keyword, std::int16_t minimum, CountForm form, Text& line,
                            bool& seen, RewriteOutput& output);

// When LINE is a SHELL statement, gives its environment switch (SWITCH_TEXT, "E:") at least
// ENVIRONMENT_BYTES and the switch /P, keeping the program and its arguments, and sets SEEN;
// any other line becomes the empty text, so that the caller writes it as read.
void update_shell_statement(const Text& switch_text, std::int16_t environment_bytes, Text& line,
                            bool& seen, RewriteOutput& output);

// The CONFIG.SYS rewrite, one source line at a time: FILES and BUFFERS raised to the
// installer's minimums, SHELL given its environment and /P, every other line as read, and the
// statements that were missing added at the end for every configuration.
class ConfigSysRewrite {
 public:
  explicit ConfigSysRewrite(RewriteOutput& output) : output_(output) {}

  void take_line(const Text& line);
  // COMSPEC is the interpreter that an added SHELL statement names; empty, none is added.
  void finish(const Text& comspec);

 private:
  RewriteOutput& output_;
  bool files_seen_ = false;
  bool buffers_seen_ = false;
  bool shell_seen_ = false;
  Text last_menu_header_;
};

}  // namespace install
