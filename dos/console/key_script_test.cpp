#include "dos/console/key_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/errors.h"

namespace dos {
namespace {

struct ParseCase {
  const char* name;
  std::string text;
  std::vector<OperatorInput> steps;
};

void PrintTo(const ParseCase& parse, std::ostream* stream) {
  *stream << parse.name;
}

class KeyScriptParse : public testing::TestWithParam<ParseCase> {};

TEST_P(KeyScriptParse, Steps) {
  const Result<KeyScript> script = parse_key_script(GetParam().text);
  ASSERT_EQ(script.message(), "");
  EXPECT_EQ(script->steps, GetParam().steps);
}

constexpr HostCommand swap_a{HostAction::swap_disk, 'A'};
constexpr HostCommand eject_a{HostAction::eject_disk, 'A'};

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyScriptParse,
    testing::Values(
        ParseCase{"Empty", "", {}},
        ParseCase{"Characters", "aC y", {BiosKey{'a'}, BiosKey{'C'}, BiosKey{' '}, BiosKey{'y'}}},
        ParseCase{"Names",
                  "{Enter}{esc}{TAB}{Backspace}{Space}",
                  {keys::enter, keys::escape, keys::tab, keys::backspace, keys::space}},
        ParseCase{
            "ExtendedKeys",
            "{F1}{f10}{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
            {BiosKey{0, 0x3B}, BiosKey{0, 0x44}, keys::up, keys::down, keys::left, keys::right,
             keys::home, keys::end, keys::page_up, keys::page_down, keys::insert, keys::del}},
        ParseCase{"DoubleBraceIsABrace", "{{x}", {BiosKey{'{'}, BiosKey{'x'}, BiosKey{'}'}}},
        ParseCase{"HostCommands",
                  "A{swap A}{Eject a}{SWAP b}{Power Off}",
                  {BiosKey{'A'}, swap_a, eject_a, HostCommand{HostAction::swap_disk, 'B'},
                   HostCommand{HostAction::power_off}}},
        ParseCase{"LineEndsAreNotKeys", "y\r\n{Enter}\n", {BiosKey{'y'}, keys::enter}},
        ParseCase{"Utf8IsReadAsCp437", "\xC3\xA9\xE2\x96\x93", {BiosKey{130}, BiosKey{178}}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(KeyScript, ErrorsNameTheBadPart) {
  struct ErrorCase {
    std::string text;
    std::string error;
  };
  for (const ErrorCase& bad : {
           ErrorCase{"ab{Return}", "key script: unknown key name {Return}"},
           ErrorCase{"{swap C}", "key script: unknown key name {swap C}"},
           ErrorCase{"{}", "key script: unknown key name {}"},
           ErrorCase{"ab{Enter", "key script: \"{\" without \"}\" at character 3"},
           ErrorCase{"a\xFF", "key script: not UTF-8 at character 2"},
           ErrorCase{"\xE2\x82\xAC",
                     "key script: no such character in code page 437 at character 1"},
       }) {
    const Result<KeyScript> script = parse_key_script(bad.text);
    EXPECT_EQ(script.message(), bad.error) << bad.text;
    EXPECT_EQ(script.error(), error::invalid_data) << bad.text;
  }
}

TEST(KeyScript, HostCommandNotation) {
  EXPECT_EQ(host_command_notation(swap_a), "{swap A}");
  EXPECT_EQ(host_command_notation(eject_a), "{eject A}");
  EXPECT_EQ(host_command_notation(HostCommand{HostAction::power_off}), "{power off}");
}

class KeyScriptFile : public testing::Test {
 protected:
  void SetUp() override {
    directory_ =
        std::filesystem::temp_directory_path() / ("key-script-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }
  std::filesystem::path directory_;
};

// "@FILE": appended, because GCC 12 at -O3 warns falsely (-Wrestrict) on "@" + text.
std::string at_file(const std::filesystem::path& file) {
  std::string script = "@";
  script += file.string();
  return script;
}

TEST_F(KeyScriptFile, AtReadsTheScriptFromAFile) {
  const auto file = directory_ / "keys.txt";
  std::ofstream(file) << "n{Enter}\n";
  const Result<KeyScript> script = load_key_script(at_file(file));
  ASSERT_EQ(script.message(), "");
  EXPECT_EQ(script->steps, (std::vector<OperatorInput>{BiosKey{'n'}, keys::enter}));
}

TEST_F(KeyScriptFile, ErrorsNameTheFile) {
  const auto file = directory_ / "keys.txt";
  std::ofstream(file) << "{Nope}";
  EXPECT_EQ(load_key_script(at_file(file)).message(),
            file.string() + ": key script: unknown key name {Nope}");
  const auto missing = directory_ / "missing.txt";
  EXPECT_EQ(load_key_script(at_file(missing)).message(),
            "cannot read the key script " + missing.string() + ": No such file or directory");
  EXPECT_EQ(load_key_script(at_file(directory_)).message(),
            "cannot read the key script " + directory_.string() + ": Is a directory");
}

TEST(KeyScript, TextWithoutAtIsTheScript) {
  EXPECT_EQ(load_key_script("q")->steps, std::vector<OperatorInput>{BiosKey{'q'}});
}

}  // namespace
}  // namespace dos
