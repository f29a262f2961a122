#include "kit/command/operands.h"

#include <algorithm>
#include <initializer_list>

#include "dos/dos_names.h"
#include "kit/command/command_line.h"

namespace shell {
namespace {

// One word of a command's arguments and what stood before it.
struct Token {
  std::string text;
  bool after_comma = false;  // a "," was among the delimiters before it
  bool is_switch = false;
};

// The words of ARGUMENTS as split_words parts them, each knowing whether a comma came before.
std::vector<Token> tokens_of(std::string_view arguments) {
  std::vector<Token> tokens;
  Token current;
  bool comma = false;
  const auto finish = [&] {
    if (current.text.empty()) return;
    current.is_switch = current.text.front() == '/';
    tokens.push_back(std::move(current));
    current = Token{};
  };
  for (char character : arguments) {
    if (is_delimiter(character)) {
      finish();
      comma = comma || character == ',';
      continue;
    }
    if (character == '/') finish();
    if (current.text.empty()) {
      current.after_comma = comma;
      comma = false;
    }
    current.text += character;
  }
  finish();
  return tokens;
}

// The first switch of TOKENS that is not in ALLOWED, upper case; empty when all are.
std::string first_unknown_switch(const std::vector<Token>& tokens,
                                 std::initializer_list<std::string_view> allowed) {
  for (const Token& token : tokens) {
    if (!token.is_switch) continue;
    const std::string given = dos::upper_case(token.text);
    if (std::find(allowed.begin(), allowed.end(), given) == allowed.end()) return given;
  }
  return {};
}

bool has_switch(const std::vector<Token>& tokens, std::string_view wanted) {
  return std::any_of(tokens.begin(), tokens.end(), [&](const Token& token) {
    return token.is_switch && dos::upper_case(token.text) == wanted;
  });
}

// The operands of COPY: the words again as one text, with the blanks around each "+" taken
// out; then blanks part the operands and "+" the sources in each.
std::vector<std::vector<std::string>> copy_operands(const std::vector<Token>& tokens) {
  std::string text;
  for (const Token& token : tokens) {
    if (token.is_switch) continue;
    if (!text.empty() && text.back() != '+' && token.text.front() != '+') text += ' ';
    text += token.text;
  }
  std::vector<std::vector<std::string>> operands;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t end = std::min(text.find(' ', position), text.size());
    std::vector<std::string> parts;
    std::size_t start = position;
    while (start <= end) {
      const std::size_t plus = std::min(text.find('+', start), end);
      if (plus > start) parts.emplace_back(text.substr(start, plus - start));
      start = plus + 1;
    }
    if (!parts.empty()) operands.push_back(std::move(parts));
    position = end + 1;
  }
  return operands;
}

}  // namespace

CopyArguments read_copy_arguments(std::string_view arguments) {
  CopyArguments result;
  const std::vector<Token> tokens = tokens_of(arguments);
  result.invalid_switch = first_unknown_switch(tokens, {"/A", "/B", "/V", "/Y", "/-Y"});
  if (!result.invalid_switch.empty()) {
    result.problem = ArgumentProblem::invalid_switch;
    return result;
  }
  result.binary = has_switch(tokens, "/B");
  std::vector<std::vector<std::string>> operands = copy_operands(tokens);
  if (operands.empty()) {
    result.problem = ArgumentProblem::required_parameter;
  } else if (operands.size() > 2 || (operands.size() == 2 && operands[1].size() > 1)) {
    result.problem = ArgumentProblem::too_many_parameters;
  } else {
    result.sources = std::move(operands[0]);
    if (operands.size() == 2) result.target = std::move(operands[1][0]);
  }
  return result;
}

MoveArguments read_move_arguments(std::string_view arguments) {
  MoveArguments result;
  const std::vector<Token> tokens = tokens_of(arguments);
  result.invalid_switch = first_unknown_switch(tokens, {"/Y", "/-Y"});
  if (!result.invalid_switch.empty()) {
    result.problem = ArgumentProblem::invalid_switch;
    return result;
  }
  std::vector<std::vector<std::string>> parameters;
  for (const Token& token : tokens) {
    if (token.is_switch) {
      const std::string given = dos::upper_case(token.text);
      result.replace_without_asking = given == "/Y";
      continue;
    }
    if (token.after_comma && !parameters.empty()) {
      parameters.back().push_back(token.text);
    } else {
      parameters.push_back({token.text});
    }
  }
  if (parameters.size() < 2) {
    result.problem = ArgumentProblem::required_parameter;
  } else if (parameters.size() > 2 || parameters[1].size() > 1) {
    result.problem = ArgumentProblem::too_many_parameters;
  } else {
    result.sources = std::move(parameters[0]);
    result.target = std::move(parameters[1][0]);
  }
  return result;
}

}  // namespace shell
