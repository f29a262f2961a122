#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// What is wrong with a command's arguments, in the words DOS says it.
enum class ArgumentProblem { none, required_parameter, too_many_parameters, invalid_switch };

// COPY's arguments taken apart. "+" joins sources, with or without blanks around it ("a+b c",
// "a + b c"); without a target the joined sources are added to the first one ("a+b").
struct CopyArguments {
  std::vector<std::string> sources;  // one, or those that "+" joins
  std::string target;                // empty when none is given
  bool binary = false;               // /B: joined files are taken whole, not as text
  ArgumentProblem problem = ArgumentProblem::none;
  std::string invalid_switch;  // the switch that is not COPY's, upper case
};
CopyArguments read_copy_arguments(std::string_view arguments);

// MOVE's arguments taken apart: blanks part the parameters, and a comma-separated list of
// sources ("a,b c" or "a, b c") is one parameter. Exactly two parameters: the sources and the
// target.
struct MoveArguments {
  std::vector<std::string> sources;
  std::string target;
  bool replace_without_asking = false;  // /Y (a later /-Y asks again)
  ArgumentProblem problem = ArgumentProblem::none;
  std::string invalid_switch;
};
MoveArguments read_move_arguments(std::string_view arguments);

}  // namespace shell
