#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pages {

// What the page program was asked to do: transcript-page [--screen N [--run R]] TRANSCRIPT
// [PAGE]. Without PAGE (or with "-") the page goes to the standard output.
struct PageArguments {
  std::string transcript_file;
  std::optional<std::string> page_file;
  std::optional<int> screen;  // only this screen, counted as the transcript counts
  int run = 1;                // the run of that screen, for a transcript of several runs
};

inline constexpr const char* page_usage =
    "usage: transcript-page [--screen N [--run R]] TRANSCRIPT [PAGE]";

// The arguments after the program's name, or what is wrong with them.
std::variant<PageArguments, std::string> parse_page_arguments(
    const std::vector<std::string>& arguments);

}  // namespace pages
