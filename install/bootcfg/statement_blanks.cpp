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
  return trim_characters(text, statement_blanks);
}

}  // namespace install
