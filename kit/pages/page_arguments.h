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
  bool help = false;          // --help: the usage, and nothing else
};

inline constexpr const char* page_usage =
    "usage: transcript-page [--screen N [--run R]] TRANSCRIPT [PAGE]\n"
    "       transcript-page --help";

inline constexpr const char* page_help =
    "Writes the page of TRANSCRIPT (a DOS_TRANSCRIPT file) that shows every screen in its\n"
    "colours with the keys between, to the file PAGE (a new file, never the transcript) or,\n"
    "without PAGE or with \"-\", to the standard output. --screen N shows only screen N,\n"
    "--run R of the R-th run in a transcript of several runs.\n"
    "Exit status: 0 written, 1 the transcript or the page failed, 2 wrong arguments.";

// The arguments after the program's name, or what is wrong with them.
std::variant<PageArguments, std::string> parse_page_arguments(
    const std::vector<std::string>& arguments);

}  // namespace pages
