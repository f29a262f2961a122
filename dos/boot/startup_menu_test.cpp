#include "dos/boot/startup_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dos::boot {
namespace {

std::optional<StartupMenu> menu_of(std::string_view config) {
  return startup_menu(read_config_file(config));
}

TEST(StartupMenuTest, ItemsDefaultTimeoutAndColour) {
  const std::optional<StartupMenu> menu = menu_of(
      "[menu]\r\nMENUITEM=PLAIN\r\nMENUITEM=net, With the network\r\nMENUITEM=MISSING,Gone\r\n"
      "MENUDEFAULT=NET,15\r\nMENUCOLOR=14,1\r\n[PLAIN]\r\n[NET]\r\n");
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->items.size(), 2U);  // an item whose block is missing is not offered
  EXPECT_EQ(menu->items[0].block, "PLAIN");
  EXPECT_EQ(menu->items[0].text, "PLAIN");
  EXPECT_EQ(menu->items[1].block, "net");
  EXPECT_EQ(menu->items[1].text, "With the network");
  EXPECT_EQ(menu->default_choice, 2);
  EXPECT_EQ(menu->timeout_seconds, 15);
  EXPECT_EQ(menu->attribute, 0x1E);
}

TEST(StartupMenuTest, DefaultsAndLimits) {
  std::string config = "[MENU]\r\nMENUDEFAULT=NONE,500\r\nMENUCOLOR=99\r\n";
  for (char block = 'A'; block <= 'K'; ++block) {
    config += std::string("MENUITEM=") + block + "\r\n[" + block + "]\r\n[MENU]\r\n";
  }
  const std::optional<StartupMenu> menu = menu_of(config);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->items.size(), 9U);
  EXPECT_EQ(menu->default_choice, 1);
  EXPECT_EQ(menu->timeout_seconds, 90);
  EXPECT_EQ(menu->attribute, 0x07);
}

TEST(StartupMenuTest, NoMenuToShow) {
  EXPECT_FALSE(menu_of("FILES=20\r\n[COMMON]\r\n"));
  EXPECT_FALSE(menu_of("[MENU]\r\nMENUITEM=NOBLOCK\r\n"));
  // Menu statements count only in the [MENU] block.
  EXPECT_FALSE(menu_of("MENUITEM=A\r\n[MENU]\r\n[A]\r\n"));
}

TEST(StartupMenuTest, ScreenLines) {
  const std::optional<StartupMenu> menu =
      menu_of("[MENU]\r\nMENUITEM=A,First\r\nMENUITEM=B,Second\r\n[A]\r\n[B]\r\n");
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu_screen_lines(*menu, 2, std::nullopt),
            (std::vector<std::string>{"", "  Startup Menu", "  ============", "", "  1. First",
                                      "  2. Second", "", "  Enter a choice: 2"}));
  const std::string counting = menu_screen_lines(*menu, 1, 5).back();
  EXPECT_EQ(counting.substr(0, 19), "  Enter a choice: 1");
  EXPECT_EQ(counting.substr(counting.size() - 18), "Time remaining: 05");
}

TEST(StartupMenuTest, TheChosenItemInTheOtherColours) {
  EXPECT_EQ(highlighted(0x07), 0x70);
  EXPECT_EQ(highlighted(0x1F), 0x79);  // bright white on blue: bright blue on white
  EXPECT_EQ(highlighted(0x70), 0x07);
  const std::vector<std::string> lines = menu_screen_lines(
      *menu_of("[MENU]\r\nMENUITEM=A,First\r\nMENUITEM=B,Second\r\n[A]\r\n[B]\r\n"), 1, {});
  const MenuPosition second = menu_item_position(2);
  EXPECT_EQ(lines.at(second.line).substr(second.column), "2. Second");
}

TEST(StartupMenuTest, AnsweredByNumberUpDownAndEnter) {
  const std::optional<StartupMenu> menu =
      menu_of("[MENU]\r\nMENUITEM=A\r\nMENUITEM=B\r\nMENUITEM=C\r\n[A]\r\n[B]\r\n[C]\r\n");
  ASSERT_TRUE(menu);
  struct Step {
    BiosKey key;
    int choice;
    bool taken;
  };
  const Step steps[] = {
      {BiosKey{'3'}, 3, false}, {BiosKey{'4'}, 3, false}, {BiosKey{'0'}, 3, false},
      {keys::down, 1, false},   {keys::up, 3, false},     {keys::up, 2, false},
      {BiosKey{'x'}, 2, false}, {keys::f1, 2, false},     {keys::enter, 2, true}};
  MenuAnswer answer{.choice = menu->default_choice};
  for (const Step& step : steps) {
    answer = answer_menu_key(*menu, answer, step.key);
    EXPECT_EQ(answer.choice, step.choice) << key_notation(step.key);
    EXPECT_EQ(answer.taken, step.taken) << key_notation(step.key);
  }
}

}  // namespace
}  // namespace dos::boot
