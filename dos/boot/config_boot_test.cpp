#include "dos/boot/config_boot.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "dos/testing/test_machine.h"

namespace dos::boot {
namespace {

using test_support::TemporaryMachine;

// A screen that records what the boot writes, answers with the keys given, and counts the
// seconds a timeout waits.
class RecordingScreen : public BootScreen {
 public:
  explicit RecordingScreen(std::vector<BiosKey> keys, bool counts_time = false)
      : keys_(keys.begin(), keys.end()), counts_time_(counts_time) {}

  void write(std::string_view text) override {
    text_ += text;
    if (attribute_ != attributes.back()) highlighted += text;
  }
  void clear(std::uint8_t attribute) override {
    text_ += "<clear>";
    attributes.push_back(attribute);
    attribute_ = attribute;
  }
  void set_attribute(std::uint8_t attribute) override { attribute_ = attribute; }
  std::optional<BiosKey> read_key() override {
    if (keys_.empty()) return std::nullopt;
    BiosKey key = keys_.front();
    keys_.pop_front();
    return key;
  }
  std::optional<BiosKey> read_key_within_second() override {
    ++seconds_waited;
    if (keys_.empty()) return std::nullopt;
    return read_key();
  }
  bool counts_time() const override { return counts_time_; }

  const std::string& text() const { return text_; }
  // What is on the screen since it was last cleared.
  std::string last_screen() const { return text_.substr(text_.rfind("<clear>") + 7); }
  int seconds_waited = 0;
  std::vector<std::uint8_t> attributes{0x07};  // the screen's at each clear, after the first
  std::string highlighted;                     // what was written in another attribute

 private:
  std::deque<BiosKey> keys_;
  bool counts_time_;
  std::uint8_t attribute_ = 0x07;
  std::string text_;
};

std::vector<BiosKey> typed(std::string_view text) {
  std::vector<BiosKey> keys;
  for (char character : text) {
    keys.push_back(character == '\r' ? keys::enter : BiosKey{static_cast<std::uint8_t>(character)});
  }
  return keys;
}

// A machine with C:\COMMAND.COM, C:\DOS\COMMAND.COM, C:\DOS\HIMEM.SYS and the CONFIG.SYS given.
class ConfigBootTest : public testing::Test {
 protected:
  ConfigBootTest() : temporary_(TemporaryMachine::one_fixed_drive, {"c/DOS"}) {
    for (const char* file : {"c/COMMAND.COM", "c/DOS/COMMAND.COM", "c/DOS/HIMEM.SYS"}) {
      temporary_.write_program(file, "#!/bin/sh\n");
    }
  }

  ShellStart boot(std::string_view config_sys, RecordingScreen& screen) {
    if (!config_sys.empty()) temporary_.write_file("c/CONFIG.SYS", config_sys);
    Result<std::optional<ShellStart>> start = boot_from_config_sys(machine_, screen);
    EXPECT_TRUE(start) << start.message();
    EXPECT_TRUE(start && *start) << "the boot waits for a key after: " << screen.text();
    return start && *start ? **start : ShellStart{};
  }

  TemporaryMachine temporary_;
  Machine machine_ = temporary_.machine();
};

TEST_F(ConfigBootTest, WithoutConfigSysDosDefaults) {
  RecordingScreen screen({});
  const ShellStart start = boot("", screen);
  EXPECT_EQ(start.shell, "C:\\COMMAND.COM");
  EXPECT_EQ(start.tail, "/P");
  EXPECT_EQ(start.environment,
            (std::vector<std::string>{"COMSPEC=C:\\COMMAND.COM", "DOS_BREAK=OFF"}));
  EXPECT_EQ(screen.text(), "");
  EXPECT_EQ(machine_.state().files, 8U);
}

TEST_F(ConfigBootTest, ShowsWhatItCannotUseAndGoesOn) {
  RecordingScreen screen({});
  const ShellStart start = boot(
      "DEVICE=C:\\DOS\\HIMEM.SYS\r\ndevice=c:\\dos\\emm386.exe ram\r\nFILES=45\r\n"
      "DEVICE=\\DOS\\HIMEM.SYS\r\nDEVICE=DOS\r\nBOGUS=1\r\nBREAK=ON\r\n"
      "SET QV=C:\\QV\r\nSHELL=C:\\DOS\\COMMAND.COM C:\\DOS\\ /E:1112 /P\r\n",
      screen);
  EXPECT_EQ(screen.text(),
            "Bad or missing c:\\dos\\emm386.exe\r\nError in CONFIG.SYS line 2\r\n"
            "Bad or missing DOS\r\nError in CONFIG.SYS line 5\r\n"
            "Unrecognized command in CONFIG.SYS\r\nError in CONFIG.SYS line 6\r\n");
  EXPECT_EQ(start.shell, "C:\\DOS\\COMMAND.COM");
  EXPECT_EQ(start.tail, "C:\\DOS\\ /E:1112 /P");
  EXPECT_EQ(start.environment, (std::vector<std::string>{
                                   "QV=C:\\QV", "COMSPEC=C:\\DOS\\COMMAND.COM", "DOS_BREAK=ON"}));
  EXPECT_EQ(machine_.state().files, 45U);
}

TEST_F(ConfigBootTest, AsksForTheInterpreterUntilOneIsThere) {
  RecordingScreen screen(typed("C:\\NONE.COM\rC:\\DOS\\COMMAMD\b\bND.COM C:\\DOS\\\r"));
  // A file that is there but cannot be started is no interpreter.
  temporary_.write_file("c/DOS/SHELL.COM", "not a program");
  const ShellStart start = boot("SHELL=C:\\DOS\\SHELL.COM /P\r\n", screen);
  const std::string question =
      "Enter correct name of Command Interpreter (eg, C:\\COMMAND.COM)\r\n";
  EXPECT_EQ(screen.text(), "Bad or missing Command Interpreter\r\n" + question +
                               "C:\\NONE.COM\r\n" + question +
                               "C:\\DOS\\COMMAMD\b \b\b \bND.COM C:\\DOS\\\r\n");
  EXPECT_EQ(start.shell, "C:\\DOS\\COMMAND.COM");
  EXPECT_EQ(start.tail, "C:\\DOS\\");
  EXPECT_EQ(start.environment.front(), "COMSPEC=C:\\DOS\\COMMAND.COM");
}

constexpr std::string_view menu_config_sys =
    "[MENU]\r\nMENUITEM=PLAIN,Plain DOS\r\nMENUITEM=Network,DOS with the network\r\n"
    "MENUDEFAULT=PLAIN,5\r\nMENUCOLOR=15,1\r\n"
    "[PLAIN]\r\nFILES=20\r\n[NETWORK]\r\nFILES=40\r\nDEVICE=C:\\NET\\NET.SYS\r\n"
    "[COMMON]\r\nSET TEMP=C:\\DOS\r\n";

TEST_F(ConfigBootTest, AMenuAnsweredByNumberAppliesItsBlockAndSetsConfig) {
  RecordingScreen screen(typed("2\r"));
  const ShellStart start = boot(menu_config_sys, screen);
  EXPECT_EQ(start.environment,
            (std::vector<std::string>{"CONFIG=Network", "TEMP=C:\\DOS", "COMSPEC=C:\\COMMAND.COM",
                                      "DOS_BREAK=OFF"}));
  EXPECT_EQ(machine_.state().files, 40U);
  EXPECT_NE(screen.text().find("  1. Plain DOS\r\n  2. DOS with the network\r\n\r\n"
                               "  Enter a choice: 2<clear>"),
            std::string::npos)
      << screen.text();
  // The menu in its colours, the boot's messages on a normal screen; a key script takes no
  // time, so no countdown is shown.
  EXPECT_EQ(screen.attributes.back(), 0x07);
  EXPECT_EQ(screen.attributes[1], 0x1F);
  // The choice shown stands out: the default first, then the item the key chose.
  EXPECT_EQ(screen.highlighted, "1. Plain DOS2. DOS with the network");
  EXPECT_EQ(screen.text().find("Time remaining"), std::string::npos);
  EXPECT_EQ(screen.last_screen(),
            "Bad or missing C:\\NET\\NET.SYS\r\nError in CONFIG.SYS line 10\r\n");
}

TEST_F(ConfigBootTest, ATimeoutTakesTheDefaultInATerminal) {
  RecordingScreen screen({}, /*counts_time=*/true);
  const ShellStart start = boot(menu_config_sys, screen);
  EXPECT_EQ(screen.seconds_waited, 5);
  EXPECT_NE(screen.text().find("Time remaining: 01"), std::string::npos);
  EXPECT_EQ(start.environment.front(), "CONFIG=PLAIN");
  EXPECT_EQ(machine_.state().files, 20U);
}

TEST_F(ConfigBootTest, KeysThatEndBeforeTheAnswerEndTheBoot) {
  temporary_.write_file("c/CONFIG.SYS", menu_config_sys);
  RecordingScreen at_menu(typed("2"));
  Result<std::optional<ShellStart>> start = boot_from_config_sys(machine_, at_menu);
  ASSERT_TRUE(start);
  EXPECT_FALSE(*start);
  temporary_.write_file("c/CONFIG.SYS", "FILES=30\r\nSHELL=C:\\NONE.COM\r\n");
  RecordingScreen at_question(typed("C:\\COMMAND.COM"));
  start = boot_from_config_sys(machine_, at_question);
  ASSERT_TRUE(start);
  EXPECT_FALSE(*start);
  EXPECT_EQ(machine_.state().files, 0U);  // nothing recorded of a boot that did not finish
}

TEST_F(ConfigBootTest, AKeyStopsTheCountdown) {
  RecordingScreen screen({keys::down, keys::enter}, /*counts_time=*/true);
  const ShellStart start = boot(menu_config_sys, screen);
  EXPECT_EQ(screen.seconds_waited, 1);
  EXPECT_EQ(start.environment.front(), "CONFIG=Network");
}

}  // namespace
}  // namespace dos::boot
