#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace install {

// The parameters of a command tail as DOS programs count them: the words between blanks and
// control characters (codes 0 to 32).
std::vector<std::string> split_parameters(std::string_view tail);

}  // namespace install
