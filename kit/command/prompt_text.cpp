#include "kit/command/prompt_text.h"

#include <cctype>

namespace shell {

std::string expand_prompt(std::string_view prompt, const PromptFacts& facts) {
  std::string result;
  for (std::size_t position = 0; position < prompt.size(); ++position) {
    if (prompt[position] != '$') {
      result += prompt[position];
      continue;
    }
    if (++position >= prompt.size()) break;
    switch (std::toupper(static_cast<unsigned char>(prompt[position]))) {
      case 'P':
        result += facts.directory;
        break;
      case 'N':
        result += facts.directory.substr(0, 1);
        break;
      case 'G':
        result += '>';
        break;
      case 'L':
        result += '<';
        break;
      case 'B':
        result += '|';
        break;
      case 'Q':
        result += '=';
        break;
      case 'D':
        result += facts.date;
        break;
      case 'T':
        result += facts.time;
        break;
      case 'V':
        result += facts.version;
        break;
      case '_':
        result += "\r\n";
        break;
      case 'E':
        result += '\x1b';
        break;
      case 'H':  // erases the character before it
        result += "\b \b";
        break;
      case '$':
        result += '$';
        break;
      default:
        break;
    }
  }
  return result;
}

}  // namespace shell
