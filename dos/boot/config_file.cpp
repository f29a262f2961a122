#include "dos/boot/config_file.h"

#include <algorithm>
#include <array>
#include <utility>

#include "dos/boot/config_lines.h"

namespace dos::boot {

namespace {

struct KnownKeyword {
  std::string_view name;
  Command command;
};

constexpr std::array known_keywords{
    KnownKeyword{"SHELL", Command::shell},
    KnownKeyword{"SHELLHIGH", Command::shell},
    KnownKeyword{"FILES", Command::files},
    KnownKeyword{"BREAK", Command::break_setting},
    KnownKeyword{"DEVICE", Command::device},
    KnownKeyword{"DEVICEHIGH", Command::device},
    KnownKeyword{"INSTALL", Command::install},
    KnownKeyword{"INSTALLHIGH", Command::install},
    KnownKeyword{"SET", Command::set},
    KnownKeyword{"INCLUDE", Command::include},
    KnownKeyword{"MENUITEM", Command::menu_item},
    KnownKeyword{"MENUDEFAULT", Command::menu_default},
    KnownKeyword{"MENUCOLOR", Command::menu_colour},
    KnownKeyword{"BUFFERS", Command::accepted},
    KnownKeyword{"LASTDRIVE", Command::accepted},
    KnownKeyword{"DOS", Command::accepted},
    KnownKeyword{"STACKS", Command::accepted},
    KnownKeyword{"FCBS", Command::accepted},
    KnownKeyword{"COUNTRY", Command::accepted},
    KnownKeyword{"SWITCHES", Command::accepted},
    KnownKeyword{"NUMLOCK", Command::accepted},
};

bool is_blank(char character) {
  return character == ' ';
}

Command command_of(std::string_view keyword) {
  const std::string name = upper_case(keyword);
  for (const KnownKeyword& known : known_keywords) {
    if (known.name == name) return known.command;
  }
  return Command::unrecognized;
}

// A "[NAME]" header: the name, upper case; none for any other line.
std::optional<std::string> block_header(std::string_view text) {
  if (text.empty() || text.front() != '[') return std::nullopt;
  const std::size_t close = text.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return upper_case(trimmed(text.substr(1, close - 1)));
}

bool is_remark(std::string_view text) {
  if (text.front() == ';') return true;
  if (text.size() < 3 || upper_case(text.substr(0, 3)) != "REM") return false;
  return text.size() == 3 || is_blank(text[3]);
}

// The keyword runs to the first blank, "=" or "?" (DEVICE?= asks before the line on DOS; the
// boot here never asks, so the question mark is passed over).
Statement statement_of(std::string_view text, int line_number, const std::string& block) {
  std::size_t end = 0;
  while (end < text.size() && !is_blank(text[end]) && text[end] != '=' && text[end] != '?') {
    ++end;
  }
  Statement statement{.line_number = line_number,
                      .block = block,
                      .command = command_of(text.substr(0, end)),
                      .keyword = std::string(text.substr(0, end)),
                      .value = {}};
  std::string_view rest = text.substr(end);
  if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
  rest = trimmed(rest);
  // SET's own "=" is between its name and value; for every other command the "=" separates
  // the keyword from the value, and a blank does as well.
  if (statement.command != Command::set && !rest.empty() && rest.front() == '=') {
    rest = trimmed(rest.substr(1));
  }
  statement.value = std::string(rest);
  return statement;
}

}  // namespace

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

bool ConfigFile::has_block(std::string_view name) const {
  const std::string upper = upper_case(name);
  return std::find(blocks.begin(), blocks.end(), upper) != blocks.end();
}

ConfigFile read_config_file(std::string_view bytes) {
  ConfigFile file;
  std::string block;
  for (const ConfigLine& line : split_config_lines(bytes)) {
    const std::string_view text = trimmed(line.text);
    if (text.empty()) continue;
    if (std::optional<std::string> header = block_header(text)) {
      block = std::move(*header);
      file.blocks.push_back(block);
      continue;
    }
    if (is_remark(text)) continue;
    file.statements.push_back(statement_of(text, line.number, block));
  }
  return file;
}

}  // namespace dos::boot
