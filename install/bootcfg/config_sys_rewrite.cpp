#include "install/bootcfg/config_sys_rewrite.h"

#include <string>
#include <string_view>

#include "install/bootcfg/statement_blanks.h"

namespace install {

namespace {

constexpr std::int16_t files_minimum = 45;
constexpr std::int16_t buffers_minimum = 7;
constexpr std::int16_t shell_environment_bytes = 1112;
constexpr const char* common_header = "[COMMON]";

bool is_digit(char character) {
  return character >= '0' && character <= '9';
}

// The menu prefix that makes a statement belong to one choice ("12?") or skip the question
// ("!"); its length, 0 when there is none.
std::size_t menu_prefix_length(std::string_view text) {
  if (text.starts_with('!')) return 1;
  std::size_t digits = 0;
  while (digits < text.size() && is_digit(text[digits])) ++digits;
  if (digits > 0 && digits < text.size() && text[digits] == '?') return digits + 1;
  return 0;
}

bool names(const ConfigStatement& statement, const Text& keyword) {
  return statement.name == keyword || statement.name == keyword + "HIGH";
}

// Whether a run of decimal DIGITS gives at least MINIMUM. A run too long for a 16-bit number
// is past any minimum, however many digits it has.
bool digits_reach(std::string_view digits, std::int16_t minimum) {
  const std::optional<std::int16_t> number = text_to_int(Text(digits));
  return !number || *number >= minimum;
}

bool is_menu_header(const Text& trimmed) {
  return trimmed.view().starts_with('[') && trimmed.view().ends_with(']');
}

}  // namespace

std::optional<ConfigStatement> parse_config_statement(const Text& upper_trimmed) {
  const std::string_view text = upper_trimmed.view();
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view head = text.substr(0, equals);
  const std::size_t prefix_length = menu_prefix_length(head);
  return ConfigStatement{Text(head.substr(0, prefix_length)),
                         trim_statement_blanks(Text(head.substr(prefix_length))),
                         Text(text.substr(equals + 1))};
}

bool update_count_statement(const Text& keyword, std::int16_t minimum, CountForm form, Text& line,
                            bool& seen, RewriteOutput& output) {
  const std::optional<ConfigStatement> statement = parse_config_statement(line);
  if (!statement || !names(*statement, keyword)) return false;
  output.show_progress(Text("   Updating ") + keyword + " Statement...");
  seen = true;
  Text value = trim_statement_blanks(statement->value);
  if (form == CountForm::with_look_ahead) {
    const std::size_t comma = value.view().find(',');
    if (comma != std::string_view::npos) {
      value = trim_statement_blanks(Text(value.view().substr(0, comma)));
    }
  }
  const std::optional<std::int16_t> number = text_to_int(value);
  if (!number || *number < minimum) {
    line = statement->prefix + statement->name + "=" + int_to_text(minimum);
  }
  return true;
}

void update_shell_statement(const Text& switch_text, std::int16_t environment_bytes, Text& line,
                            bool& seen, RewriteOutput& output) {
  const std::optional<ConfigStatement> statement = parse_config_statement(line);
  if (!statement || !names(*statement, "SHELL")) {
    line = Text();
    return;
  }
  output.show_progress(Text("   Updating ") + switch_text + " Statement...");
  seen = true;
  std::string value(trim_statement_blanks(statement->value).view());
  const std::string environment_switch = "/" + std::string(switch_text.view());
  const std::string wanted_size(int_to_text(environment_bytes).view());
  const std::size_t at = value.find(environment_switch);
  if (at == std::string::npos) {
    value += " " + environment_switch + wanted_size;
  } else {
    const std::size_t digits_start = at + environment_switch.size();
    std::size_t digits_end = digits_start;
    while (digits_end < value.size() && is_digit(value[digits_end])) ++digits_end;
    const std::string_view digits =
        std::string_view(value).substr(digits_start, digits_end - digits_start);
    if (digits.empty() || !digits_reach(digits, environment_bytes)) {
      value.replace(digits_start, digits_end - digits_start, wanted_size);
    }
  }
  if (value.find("/P") == std::string::npos) value += "/P";
  line = statement->prefix + statement->name + "=" + Text(value);
}

void ConfigSysRewrite::take_line(const Text& line) {
  const Text trimmed = trim_statement_blanks(line);
  if (is_menu_header(trimmed)) last_menu_header_ = upper_case(trimmed);
  Text statement = upper_case(trimmed);
  bool handled = update_count_statement("FILES", files_minimum, CountForm::plain, statement,
                                        files_seen_, output_);
  if (!handled) {
    handled = update_count_statement("BUFFERS", buffers_minimum, CountForm::with_look_ahead,
                                     statement, buffers_seen_, output_);
  }
  if (!handled) {
    update_shell_statement("E:", shell_environment_bytes, statement, shell_seen_, output_);
  }
  output_.write_line(statement.empty() ? line : statement);
}

void ConfigSysRewrite::finish(const Text& comspec) {
  const bool add_shell = !shell_seen_ && !comspec.empty();
  const bool adds_any = !files_seen_ || !buffers_seen_ || add_shell;
  // In a file with menu blocks the statements would otherwise belong to its last block only.
  if (adds_any && !last_menu_header_.empty() && last_menu_header_ != Text(common_header)) {
    output_.write_line(common_header);
  }
  if (!files_seen_) {
    output_.show_progress("   Adding FILES Statement...");
    output_.write_line(Text("FILES=") + int_to_text(files_minimum));
  }
  if (!buffers_seen_) {
    output_.show_progress("   Adding BUFFERS Statement...");
    output_.write_line(Text("BUFFERS=") + int_to_text(buffers_minimum));
  }
  if (add_shell) {
    output_.show_progress("   Adding SHELL Statement...");
    output_.write_line(Text("SHELL=") + comspec + " /E:" + int_to_text(shell_environment_bytes) +
                       " /P");
  }
}

}  // namespace install
