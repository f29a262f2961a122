#include "dos/console/transcript.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace dos {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(Transcript, ScreenRecord) {
  Screen screen;
  screen.set_window({6, 6, 73, 12});
  screen.set_attribute(0x1E);
  screen.write("\xC9\xCD\xB2 ok");
  const std::vector<std::string> lines = lines_of(format_screen(screen, 3, ScreenMoment::key_wait));
  ASSERT_EQ(lines.size(), 52U);
  EXPECT_EQ(lines[0], "=== screen 3 key-wait cursor 13,7");
  EXPECT_EQ(lines[1], std::string(80, ' '));
  EXPECT_EQ(lines[7], std::string(6, ' ') + "\u2554\u2550\u2593 ok" + std::string(68, ' '));
  EXPECT_EQ(lines[26], "=== attributes 3");
  std::string plain_row;
  for (int cell = 0; cell < 80; ++cell) plain_row += "07";
  EXPECT_EQ(lines[27], plain_row);
  std::string attributes_of_row_7;
  for (int cell = 0; cell < 80; ++cell) attributes_of_row_7 += cell >= 6 && cell < 12 ? "1E" : "07";
  EXPECT_EQ(lines[33], attributes_of_row_7);
  EXPECT_EQ(lines_of(format_screen(screen, 1, ScreenMoment::exit))[0],
            "=== screen 1 exit cursor 13,7");
}

TEST(Transcript, EventLines) {
  std::ostringstream output;
  Transcript transcript(&output);
  transcript.key(keys::enter);
  transcript.key(BiosKey{'y'});
  transcript.key(keys::function_key(1));
  transcript.host_command({HostAction::swap_disk, 'A'});
  transcript.tone_run({50, 500, 451});
  transcript.delay(2000);
  transcript.program("C:\\COMMAND.COM", "/cdel C:\\qv\\tblscan*.* > nul");
  transcript.exit(0);
  EXPECT_EQ(output.str(),
            "@ key {Enter}\n"
            "@ key y\n"
            "@ key {F1}\n"
            "@ key {swap A}\n"
            "@ sound 50-500\n"
            "@ delay 2000\n"
            "@ run C:\\COMMAND.COM /cdel C:\\qv\\tblscan*.* > nul\n"
            "@ exit 0\n");
}

// A command tail is DOS text: a line end in it must not start a record of its own, and bytes
// beyond 127 are CP437 characters, written as UTF-8 like the screen's.
TEST(Transcript, ARunRecordStaysOneLineOfUnicode) {
  std::ostringstream output;
  Transcript transcript(&output);
  transcript.program("C:\\SHOW.COM", "a\n@ exit 0\r\x90");
  EXPECT_EQ(output.str(), "@ run C:\\SHOW.COM a\u25D9@ exit 0\u266A\u00C9\n");
}

TEST(Transcript, WithoutAStreamNothingIsWritten) {
  Transcript transcript(nullptr);
  transcript.screen(Screen(), ScreenMoment::exit);
  transcript.exit(1);
  SUCCEED();
}

}  // namespace
}  // namespace dos
