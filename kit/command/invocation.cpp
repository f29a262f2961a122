#include "kit/command/invocation.h"

#include <algorithm>
#include <cctype>

#include "kit/command/command_line.h"

namespace shell {
namespace {

char upper(char character) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
}

constexpr std::size_t environment_granule = 16;

// The size that "/E:" followed by DIGITS asks for; none when DIGITS are not a number.
std::optional<std::size_t> environment_size(std::string_view digits) {
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  std::size_t size = 0;
  for (char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
    size = size * 10 + static_cast<std::size_t>(digit - '0');
  }
  size = std::clamp(size, min_environment_bytes, max_environment_bytes);
  return (size + environment_granule - 1) / environment_granule * environment_granule;
}

}  // namespace

Invocation parse_invocation(std::string_view tail) {
  Invocation invocation;
  std::size_t position = 0;
  while (position < tail.size()) {
    if (is_blank(tail[position])) {
      ++position;
      continue;
    }
    std::size_t word_end = position;
    while (word_end < tail.size() && !is_blank(tail[word_end]) &&
           (word_end == position || tail[word_end] != '/')) {
      ++word_end;
    }
    std::string_view word = tail.substr(position, word_end - position);
    if (word.front() != '/') {
      position = word_end;  // the interpreter's own directory: nothing to do with it here
      continue;
    }
    const char letter = word.size() > 1 ? upper(word[1]) : '\0';
    if (letter == 'C' || letter == 'K') {
      invocation.command = std::string(tail.substr(position + 2));
      invocation.stay = letter == 'K';
      return invocation;
    }
    if (letter == 'P' && word.size() == 2) {
      invocation.boot = true;
    } else if (letter == 'E' && word.size() > 2 && word[2] == ':') {
      if (const std::optional<std::size_t> size = environment_size(word.substr(3))) {
        invocation.environment_bytes = *size;
      } else {
        invocation.invalid_switches.emplace_back(word);
      }
    } else {
      invocation.invalid_switches.emplace_back(word);
    }
    position = word_end;
  }
  return invocation;
}

}  // namespace shell
