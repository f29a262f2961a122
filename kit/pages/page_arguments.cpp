#include "kit/pages/page_arguments.h"

#include <charconv>

namespace pages {

namespace {

std::optional<int> positive_number(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

}  // namespace

std::variant<PageArguments, std::string> parse_page_arguments(
    const std::vector<std::string>& arguments) {
  PageArguments parsed;
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    parsed.help = true;
    return parsed;
  }
  bool run_given = false;
  std::vector<std::string> files;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    if (argument == "--screen" || argument == "--run") {
      if (index + 1 == arguments.size()) return argument + " needs a number";
      const auto number = positive_number(arguments[++index]);
      if (!number) return argument + " takes a number from 1, not \"" + arguments[index] + "\"";
      if (argument == "--screen") {
        parsed.screen = number;
      } else {
        parsed.run = *number;
        run_given = true;
      }
    } else if (argument.starts_with("--")) {
      return "unknown option " + argument;
    } else {
      files.push_back(argument);
    }
  }
  if (files.empty()) return std::string("no transcript given");
  if (files.size() > 2) return "one transcript and one page at most, not " + files[2];
  if (run_given && !parsed.screen) return std::string("--run chooses the run of --screen");
  parsed.transcript_file = files[0];
  if (files.size() == 2 && files[1] != "-") parsed.page_file = files[1];
  return parsed;
}

}  // namespace pages
