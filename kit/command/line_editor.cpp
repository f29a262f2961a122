#include "kit/command/line_editor.h"

#include <utility>

namespace shell {
namespace {

constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t enter = 13;
constexpr std::uint8_t escape = 27;

}  // namespace

LineEditor::LineEditor(std::string template_line, int start_column)
    : template_(std::move(template_line)), start_column_(start_column) {}

std::string LineEditor::append(std::string_view characters) {
  std::string echo;
  for (char character : characters) {
    if (line_.size() >= max_length) return echo + '\a';
    line_ += character;
    echo += character;
  }
  return echo;
}

std::string LineEditor::press(EditKey key) {
  if (finished_) return {};
  if (key.code == 0) {
    switch (key.scan) {
      case scan::f1:
      case scan::right:
        if (template_position_ >= template_.size()) return {};
        return append(std::string_view(template_).substr(template_position_++, 1));
      case scan::f3: {
        if (template_position_ >= template_.size()) return {};
        const std::string rest = template_.substr(template_position_);
        template_position_ = template_.size();
        return append(rest);
      }
      case scan::del:
        if (template_position_ < template_.size()) ++template_position_;
        return {};
      case scan::insert:
        inserting_ = !inserting_;
        return {};
      case scan::left:
        return press(EditKey{backspace, 0});
      default:
        return {};
    }
  }
  switch (key.code) {
    case enter:
      finished_ = true;
      return "\r\n";
    case backspace:
      if (line_.empty()) return {};
      line_.pop_back();
      if (template_position_ > 0) --template_position_;
      return "\b \b";
    case escape:
      line_.clear();
      template_position_ = 0;
      inserting_ = false;
      return "\\\r\n" + std::string(static_cast<std::size_t>(start_column_), ' ');
    case '\t':
      key.code = ' ';
      break;
    default:
      if (key.code < 32) return {};
  }
  const std::size_t length_before = line_.size();
  std::string echo = append(std::string(1, static_cast<char>(key.code)));
  if (!inserting_ && line_.size() > length_before && template_position_ < template_.size()) {
    ++template_position_;
  }
  return echo;
}

}  // namespace shell
