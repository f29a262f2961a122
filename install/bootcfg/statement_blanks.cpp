#include "install/bootcfg/statement_blanks.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace install {

namespace {

constexpr std::string_view statement_blanks = " \t";

}  // namespace

Text tabs_as_blanks(const Text& text) {
  std::string blanks(text.view());
  std::replace(blanks.begin(), blanks.end(), '\t', ' ');
  return Text(blanks);
}

Text trim_statement_blanks(const Text& text) {
  const std::string_view characters = text.view();
  const std::size_t first = characters.find_first_not_of(statement_blanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = characters.find_last_not_of(statement_blanks);
  return Text(characters.substr(first, last - first + 1));
}

}  // namespace install
