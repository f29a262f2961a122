#include "install/host/command_line.h"

namespace install {

namespace {

bool separates_parameters(char character) {
  return static_cast<unsigned char>(character) <= ' ';
}

}  // namespace

std::vector<std::string> split_parameters(std::string_view tail) {
  std::vector<std::string> parameters;
  std::string word;
  for (char character : tail) {
    if (!separates_parameters(character)) {
      word += character;
    } else if (!word.empty()) {
      parameters.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) parameters.push_back(std::move(word));
  return parameters;
}

}  // namespace install
