#include "kit/pages/page_arguments.h"

#include <gtest/gtest.h>

namespace pages {
namespace {

TEST(PageArguments, FilesAndTheOneScreen) {
  const auto whole = parse_page_arguments({"t.txt"});
  ASSERT_TRUE(std::holds_alternative<PageArguments>(whole));
  EXPECT_EQ(std::get<PageArguments>(whole).transcript_file, "t.txt");
  EXPECT_FALSE(std::get<PageArguments>(whole).page_file);
  EXPECT_FALSE(std::get<PageArguments>(whole).screen);

  const auto to_output = parse_page_arguments({"t.txt", "-"});
  ASSERT_TRUE(std::holds_alternative<PageArguments>(to_output));
  EXPECT_FALSE(std::get<PageArguments>(to_output).page_file);

  const auto one = parse_page_arguments({"--screen", "4", "t.txt", "t.html", "--run", "2"});
  ASSERT_TRUE(std::holds_alternative<PageArguments>(one));
  const PageArguments& chosen = std::get<PageArguments>(one);
  EXPECT_EQ(chosen.page_file, "t.html");
  EXPECT_EQ(chosen.screen, 4);
  EXPECT_EQ(chosen.run, 2);
}

TEST(PageArguments, WhatMakesNoSense) {
  const struct {
    std::vector<std::string> arguments;
    const char* message_part;
  } cases[] = {
      {{}, "no transcript"},
      {{"--screen", "2"}, "no transcript"},
      {{"t.txt", "--screen"}, "--screen needs a number"},
      {{"--screen", "0", "t.txt"}, "a number from 1"},
      {{"--screen", "2x", "t.txt"}, "a number from 1"},
      {{"--screen", "-1", "t.txt"}, "a number from 1"},
      {{"--run", "2", "t.txt"}, "--run chooses the run of --screen"},
      {{"--colour", "t.txt"}, "unknown option --colour"},
      {{"a", "b", "c"}, "one transcript and one page at most"},
  };
  for (const auto& example : cases) {
    const auto parsed = parse_page_arguments(example.arguments);
    const auto* problem = std::get_if<std::string>(&parsed);
    ASSERT_TRUE(problem) << example.message_part;
    EXPECT_NE(problem->find(example.message_part), std::string::npos) << *problem;
  }
}

}  // namespace
}  // namespace pages
