#include "kit/command/prompt_text.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(PromptTextExpandPrompt, ExpandsEveryCode) {
  const PromptFacts facts{"C:\\QV", "Sat 12-21-2024", "23:38:05.00", "6.22"};
  EXPECT_EQ(expand_prompt(default_prompt, facts), "C:\\QV>");
  EXPECT_EQ(expand_prompt("$n$g", facts), "C>");
  EXPECT_EQ(expand_prompt("$L$B$Q$$", facts), "<|=$");
  EXPECT_EQ(expand_prompt("$d $t$_$v", facts), "Sat 12-21-2024 23:38:05.00\r\n6.22");
  EXPECT_EQ(expand_prompt("[$e]", facts), "[\x1b]");
  // $H rubs out the character before it on the screen: back, a blank over it, back again.
  EXPECT_EQ(expand_prompt("$p$h$g", facts), "C:\\QV\b \b>");
  // Unknown codes and a lone "$" at the end show nothing.
  EXPECT_EQ(expand_prompt("a$zb$", facts), "ab");
}

}  // namespace
}  // namespace shell
