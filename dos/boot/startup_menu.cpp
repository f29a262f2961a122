#include "dos/boot/startup_menu.h"

#include <algorithm>
#include <charconv>

namespace dos::boot {

namespace {

constexpr std::size_t most_items = 9;
constexpr int longest_timeout_seconds = 90;
constexpr std::size_t longest_item_text = 70;
constexpr std::size_t first_item_line = 4;
constexpr std::size_t item_indent = 2;

// A whole number in TEXT (blanks around it allowed); none for anything else.
std::optional<int> number_in(std::string_view text) {
  text = trimmed(text);
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return number;
}

// "first,second": the part before the first comma and the rest (none without a comma).
std::pair<std::string_view, std::optional<std::string_view>> split_at_comma(
    std::string_view value) {
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos) return {trimmed(value), std::nullopt};
  return {trimmed(value.substr(0, comma)), trimmed(value.substr(comma + 1))};
}

std::string two_digits(int number) {
  return std::string{static_cast<char>('0' + number / 10 % 10),
                     static_cast<char>('0' + number % 10)};
}

}  // namespace

std::optional<StartupMenu> startup_menu(const ConfigFile& file) {
  if (!file.has_block("MENU")) return std::nullopt;
  StartupMenu menu;
  std::optional<std::string> default_block;
  for (const Statement& statement : file.statements) {
    if (statement.block != "MENU") continue;
    const auto [first, second] = split_at_comma(statement.value);
    if (statement.command == Command::menu_item) {
      if (first.empty() || !file.has_block(first) || menu.items.size() == most_items) continue;
      std::string text(second && !second->empty() ? *second : first);
      if (text.size() > longest_item_text) text.resize(longest_item_text);
      menu.items.push_back(MenuItem{.block = std::string(first), .text = std::move(text)});
    } else if (statement.command == Command::menu_default) {
      default_block = upper_case(first);
      menu.timeout_seconds = std::nullopt;
      if (second) {
        if (std::optional<int> seconds = number_in(*second)) {
          menu.timeout_seconds = std::clamp(*seconds, 0, longest_timeout_seconds);
        }
      }
    } else if (statement.command == Command::menu_colour) {
      const std::optional<int> text_colour = number_in(first);
      const std::optional<int> background = second ? number_in(*second) : std::optional<int>{0};
      if (text_colour && background && *text_colour >= 0 && *text_colour <= 15 &&
          *background >= 0 && *background <= 15) {
        menu.attribute = static_cast<std::uint8_t>(*background << 4 | *text_colour);
      }
    }
  }
  if (menu.items.empty()) return std::nullopt;
  for (std::size_t index = 0; default_block && index < menu.items.size(); ++index) {
    if (upper_case(menu.items[index].block) == *default_block) {
      menu.default_choice = static_cast<int>(index) + 1;
    }
  }
  return menu;
}

std::vector<std::string> menu_screen_lines(const StartupMenu& menu, int choice,
                                           std::optional<int> seconds_left) {
  std::vector<std::string> lines{"", "  Startup Menu", "  ============", ""};
  for (std::size_t index = 0; index < menu.items.size(); ++index) {
    lines.push_back(std::string(item_indent, ' ') + std::to_string(index + 1) + ". " +
                    menu.items[index].text);
  }
  lines.emplace_back();
  std::string prompt = "  Enter a choice: " + std::to_string(choice);
  if (seconds_left) {
    prompt.resize(std::max<std::size_t>(prompt.size() + 4, 52), ' ');
    prompt += "Time remaining: " + two_digits(*seconds_left);
  }
  lines.push_back(std::move(prompt));
  return lines;
}

MenuPosition menu_item_position(int item) {
  return MenuPosition{.line = first_item_line + static_cast<std::size_t>(item) - 1,
                      .column = item_indent};
}

std::uint8_t highlighted(std::uint8_t attribute) {
  return static_cast<std::uint8_t>((attribute & 0x07) << 4 | (attribute >> 4 & 0x07) |
                                   (attribute & 0x08));
}

MenuAnswer answer_menu_key(const StartupMenu& menu, MenuAnswer answer, BiosKey key) {
  const int count = static_cast<int>(menu.items.size());
  if (key == keys::enter) {
    answer.taken = true;
  } else if (key == keys::up) {
    answer.choice = answer.choice > 1 ? answer.choice - 1 : count;
  } else if (key == keys::down) {
    answer.choice = answer.choice < count ? answer.choice + 1 : 1;
  } else if (!key.extended() && key.code >= '1' && key.code < '1' + count) {
    answer.choice = key.code - '0';
  }
  return answer;
}

}  // namespace dos::boot
