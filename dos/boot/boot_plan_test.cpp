#include "dos/boot/boot_plan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace dos::boot {
namespace {

using namespace std::string_literals;

// A machine that holds the interpreter and the drivers of C:\DOS, and nothing else.
bool on_machine(std::string_view path) {
  static const std::set<std::string, std::less<>> present{
      "C:\\COMMAND.COM", "C:\\DOS\\COMMAND.COM", "C:\\DOS\\HIMEM.SYS", "C:\\DOS\\SHARE.EXE"};
  return present.contains(upper_case(path));
}

ConfigPlan plan_of(std::string_view config, const std::optional<std::string>& chosen = {}) {
  return plan_config(read_config_file(config), chosen, MachineLookups{on_machine, on_machine});
}

struct MessagesCase {
  std::string config;
  std::vector<std::string> messages;
};

class BootPlanMessages : public testing::TestWithParam<MessagesCase> {};

TEST_P(BootPlanMessages, ShowsWhatTheBootCouldNotUse) {
  EXPECT_EQ(plan_of(GetParam().config).messages, GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Configs, BootPlanMessages,
    testing::Values(
        MessagesCase{"", {}},
        MessagesCase{"DEVICE=C:\\DOS\\HIMEM.SYS\r\nDOS=HIGH\r\nBUFFERS=15\r\nREM x\r\n"
                     "INSTALL=c:\\dos\\share.exe /L:20\r\nLASTDRIVE=Z\r\nSTACKS=9,256\r\n"
                     "FCBS=4\r\nCOUNTRY=044,,C:\\DOS\\COUNTRY.SYS\r\nSWITCHES=/F\r\n"
                     "NUMLOCK=ON\r\n",
                     {}},
        // The name as written, with its line.
        MessagesCase{"FILES=20\r\nDEVICE=c:\\dos\\emm386.exe NOEMS\r\n",
                     {"Bad or missing c:\\dos\\emm386.exe", "Error in CONFIG.SYS line 2"}},
        MessagesCase{"DEVICEHIGH /L:1 =C:\\DOS\\ANSI.SYS\r\nINSTALL=C:\\DOS\\DOSKEY.COM\r\n",
                     {"Bad or missing C:\\DOS\\ANSI.SYS", "Error in CONFIG.SYS line 1",
                      "Bad or missing C:\\DOS\\DOSKEY.COM", "Error in CONFIG.SYS line 2"}},
        MessagesCase{"\r\nFILES=20\r\nHELLO THERE\r\n",
                     {"Unrecognized command in CONFIG.SYS", "Error in CONFIG.SYS line 3"}},
        MessagesCase{"FILES=7\nFILES=256\nFILES=many\nFILES=255\nBREAK=maybe\n"
                     "SET NOVALUE\nSET =1\nSET A\0B=1\nSET C=\0\n"s,
                     {"Error in CONFIG.SYS line 1", "Error in CONFIG.SYS line 2",
                      "Error in CONFIG.SYS line 3", "Error in CONFIG.SYS line 5",
                      "Error in CONFIG.SYS line 6", "Error in CONFIG.SYS line 7",
                      "Error in CONFIG.SYS line 8", "Error in CONFIG.SYS line 9"}}));

TEST(BootPlanTest, DefaultsWithoutConfigSys) {
  const ConfigPlan plan = plan_of("");
  ASSERT_TRUE(plan.shell);
  EXPECT_EQ(plan.shell->program, "C:\\COMMAND.COM");
  EXPECT_EQ(plan.shell->tail, "/P");
  EXPECT_EQ(plan.files, 8U);
  EXPECT_FALSE(plan.break_on);
  EXPECT_TRUE(plan.variables.empty());
}

TEST(BootPlanTest, SettingsTakeTheirLastValue) {
  const ConfigPlan plan = plan_of(
      "SHELL=C:\\COMMAND.COM /P\r\nFILES=20\r\nBREAK=ON\r\nFILES=45\r\n"
      "SHELL=C:\\DOS\\COMMAND.COM C:\\DOS\\ /E:1112 /P\r\nbreak = off\r\nBREAK=on\r\n");
  ASSERT_TRUE(plan.shell);
  EXPECT_EQ(plan.shell->program, "C:\\DOS\\COMMAND.COM");
  EXPECT_EQ(plan.shell->tail, "C:\\DOS\\ /E:1112 /P");
  EXPECT_EQ(plan.shell->environment_bytes, 1120U);
  EXPECT_EQ(plan.files, 45U);
  EXPECT_TRUE(plan.break_on);
}

TEST(BootPlanTest, AMissingInterpreterLeavesNoShell) {
  EXPECT_FALSE(plan_of("SHELL=C:\\NOWHERE\\COMMAND.COM /P\r\n").shell);
  EXPECT_FALSE(plan_of("SHELL=\r\n").shell);
  const auto nowhere = [](std::string_view) { return false; };
  EXPECT_FALSE(plan_config(read_config_file(""), {}, MachineLookups{nowhere, nowhere}).shell);
  // A file that is there but is no program does not do as the interpreter; a driver need
  // only be there.
  const ConfigPlan plan =
      plan_config(read_config_file("DEVICE=C:\\COMMAND.COM\r\nSHELL=C:\\COMMAND.COM\r\n"), {},
                  MachineLookups{on_machine, nowhere});
  EXPECT_FALSE(plan.shell);
  EXPECT_TRUE(plan.messages.empty());
}

TEST(BootPlanTest, AnAnsweredInterpreterMustExistAndBootsWithP) {
  EXPECT_FALSE(answered_shell("C:\\NOWHERE.COM", on_machine));
  EXPECT_FALSE(answered_shell("", on_machine));
  const std::optional<ShellCommand> bare = answered_shell("C:\\COMMAND.COM", on_machine);
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->tail, "/P");
  const std::optional<ShellCommand> given =
      answered_shell("C:\\DOS\\COMMAND.COM C:\\DOS\\ /E:512 /P", on_machine);
  ASSERT_TRUE(given);
  EXPECT_EQ(given->comspec, "C:\\DOS\\COMMAND.COM");
  EXPECT_EQ(given->tail, "C:\\DOS\\ /E:512 /P");
}

TEST(BootPlanTest, SetVariablesInOrderThenComspec) {
  const ConfigPlan plan = plan_of(
      "set temp=C:\\TEMP\r\nSET QV=C:\\QV\r\nSET TEMP=C:\\DOS\r\nSET GONE=1\r\nSET GONE=\r\n"
      "SHELL=C:\\DOS\\COMMAND.COM C:\\DOS\\ /P\r\n");
  ASSERT_TRUE(plan.shell);
  EXPECT_EQ(shell_environment(plan, *plan.shell),
            (std::vector<Variable>{
                {"QV", "C:\\QV"}, {"TEMP", "C:\\DOS"}, {"COMSPEC", "C:\\DOS\\COMMAND.COM"}}));
}

constexpr std::string_view menu_config =
    "FILES=10\r\n"
    "[MENU]\r\n"
    "MENUITEM=Plain\r\n"
    "MENUITEM=Net, With the network\r\n"
    "FILES=99\r\n"
    "[Plain]\r\n"
    "SET MODE=PLAIN\r\n"
    "[COMMON]\r\n"
    "SET SHARED=1\r\n"
    "FILES=20\r\n"
    "[NET]\r\n"
    "INCLUDE=DRIVERS\r\n"
    "SET MODE=NET\r\n"
    "FILES=30\r\n"
    "[DRIVERS]\r\n"
    "DEVICE=C:\\DOS\\NET.SYS\r\n"
    "[COMMON]\r\n"
    "BREAK=ON\r\n";

TEST(BootPlanTest, TheChosenBlockAndEveryCommonBlockApplyInFileOrder) {
  const ConfigPlan net = plan_of(menu_config, "Net");
  EXPECT_EQ(net.variables,
            (std::vector<Variable>{{"CONFIG", "Net"}, {"SHARED", "1"}, {"MODE", "NET"}}));
  EXPECT_EQ(net.files, 30U);
  EXPECT_TRUE(net.break_on);
  // The included block's driver is checked, in its own place in the file.
  EXPECT_EQ(net.messages, (std::vector<std::string>{"Bad or missing C:\\DOS\\NET.SYS",
                                                    "Error in CONFIG.SYS line 16"}));

  const ConfigPlan plain = plan_of(menu_config, "Plain");
  EXPECT_EQ(plain.variables,
            (std::vector<Variable>{{"CONFIG", "Plain"}, {"MODE", "PLAIN"}, {"SHARED", "1"}}));
  EXPECT_EQ(plain.files, 20U);
  EXPECT_TRUE(plain.messages.empty());
}

TEST(BootPlanTest, WithoutAChoiceNamedBlocksDoNotApply) {
  const ConfigPlan plan = plan_of(menu_config);
  EXPECT_EQ(plan.variables, (std::vector<Variable>{{"SHARED", "1"}}));
  EXPECT_EQ(plan.files, 20U);
}

TEST(BootPlanTest, IncludesThatComeBackOnThemselvesEnd) {
  const ConfigPlan plan =
      plan_of("[A]\r\nINCLUDE=B\r\nSET A=1\r\n[B]\r\nINCLUDE=A\r\nSET B=1\r\n", "A");
  EXPECT_EQ(plan.variables, (std::vector<Variable>{{"CONFIG", "A"}, {"A", "1"}, {"B", "1"}}));
}

}  // namespace
}  // namespace dos::boot
