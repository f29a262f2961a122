#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pages {

inline constexpr int page_written = 0;
inline constexpr int page_failed = 1;   // unreadable or malformed transcript, no such screen
inline constexpr int page_misused = 2;  // arguments that make no sense

// The page program: reads the transcript that ARGUMENTS name, writes its page to the page file
// (whole or not at all) or to OUTPUT, and says what went wrong on ERRORS. Returns the exit status.
int run_page_program(const std::vector<std::string>& arguments, std::ostream& output,
                     std::ostream& errors);

}  // namespace pages
