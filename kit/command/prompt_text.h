#pragma once

#include <string>
#include <string_view>

namespace shell {

// What the prompt's $ codes can show, gathered by the caller.
struct PromptFacts {
  std::string directory;  // "C:\QV", for $P
  std::string date;       // "Sat 12-21-2024", for $D
  std::string time;       // "23:38:05.00", for $T
  std::string version;    // for $V
};

// The prompt used when PROMPT is not set: the current drive and directory, then ">".
inline constexpr std::string_view default_prompt = "$P$G";

// Expands the $ codes of a PROMPT text: $P $N $G $L $B $Q $D $T $V $_ $E $H $$. Unknown codes
// show nothing.
std::string expand_prompt(std::string_view prompt, const PromptFacts& facts);

}  // namespace shell
