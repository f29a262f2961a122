#include "dos/console/console_session.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace dos {
namespace {

// A key script device that also counts what a terminal would have done.
class RecordingDevice : public KeyScriptDevice {
 public:
  RecordingDevice(std::vector<OperatorInput> steps, int& bells, unsigned& paused_ms)
      : KeyScriptDevice(std::move(steps)), bells_(bells), paused_ms_(paused_ms) {}
  void bell() override { ++bells_; }
  void pause(unsigned milliseconds) override { paused_ms_ += milliseconds; }

 private:
  int& bells_;
  unsigned& paused_ms_;
};

// The record lines of a transcript: its headers and events, without the screens' rows.
std::vector<std::string> record_lines(const std::string& transcript) {
  std::vector<std::string> lines;
  std::istringstream stream(transcript);
  for (std::string line; std::getline(stream, line);) {
    if (line.starts_with("===") || line.starts_with("@")) lines.push_back(line);
  }
  return lines;
}

class ConsoleSessionHeadless : public testing::Test {
 protected:
  ConsoleSession& start(std::vector<OperatorInput> steps) {
    session_.emplace(screen_,
                     std::make_unique<RecordingDevice>(std::move(steps), bells_, paused_ms_),
                     &transcript_, [this](HostCommand command) {
                       commands_.push_back(command);
                       return std::string();
                     });
    return *session_;
  }
  void sweep() {
    for (unsigned hz = 50; hz <= 500; ++hz) {
      session_->sound(hz);
      session_->delay(1);
    }
    session_->no_sound();
  }

  Screen screen_;
  std::ostringstream transcript_;
  std::vector<HostCommand> commands_;
  int bells_ = 0;
  unsigned paused_ms_ = 0;
  std::optional<ConsoleSession> session_;
};

TEST_F(ConsoleSessionHeadless, TranscriptOfARun) {
  ConsoleSession& session = start(
      {BiosKey{'y'}, keys::function_key(1), HostCommand{HostAction::swap_disk, 'A'}, keys::enter});
  screen_.write("Hello");
  EXPECT_EQ(session.read_key(), 'y');
  EXPECT_EQ(session.read_key(), 0);
  EXPECT_TRUE(session.key_waiting());
  EXPECT_EQ(session.read_key(), 0x3B);
  EXPECT_FALSE(session.key_waiting());  // script keys come only when the program waits
  sweep();
  session.delay(2000);
  screen_.write("\r\nSwap");
  EXPECT_EQ(session.read_key(), 13);
  session.begin_program("C:\\COMMAND.COM", "/cver");
  session.end_program(0);
  EXPECT_EQ(session.read_key(), std::nullopt);
  session.finish(125);
  session.finish(0);

  EXPECT_EQ(record_lines(transcript_.str()), (std::vector<std::string>{
                                                 "=== screen 1 key-wait cursor 6,1",
                                                 "=== attributes 1",
                                                 "@ key y",
                                                 "=== screen 2 key-wait cursor 6,1",
                                                 "=== attributes 2",
                                                 "@ key {F1}",
                                                 "@ sound 50-500",
                                                 "=== screen 3 delay cursor 6,1",
                                                 "=== attributes 3",
                                                 "@ delay 2000",
                                                 "=== screen 4 key-wait cursor 5,2",
                                                 "=== attributes 4",
                                                 "@ key {swap A}",
                                                 "@ key {Enter}",
                                                 "@ run C:\\COMMAND.COM /cver",
                                                 "=== screen 5 key-wait cursor 5,2",
                                                 "=== attributes 5",
                                                 "=== screen 6 exit cursor 5,2",
                                                 "=== attributes 6",
                                                 "@ exit 125",
                                             }));
  EXPECT_EQ(commands_, (std::vector<HostCommand>{HostCommand{HostAction::swap_disk, 'A'}}));
  EXPECT_EQ(bells_, 1);  // once for the whole sweep
  EXPECT_EQ(paused_ms_, 451U + 2000U);
}

TEST_F(ConsoleSessionHeadless, ScreenRowsAreWrittenAsUnicode) {
  ConsoleSession& session = start({});
  screen_.write("\xB2\xB2 \x01");
  session.finish(0);
  const std::string transcript = transcript_.str();
  EXPECT_NE(transcript.find("\n\u2593\u2593 \u263A" + std::string(76, ' ') + "\n"),
            std::string::npos);
}

TEST_F(ConsoleSessionHeadless, ToneRunsAndDelaysApart) {
  ConsoleSession& session = start({BiosKey{'x'}});
  session.delay(10);  // before any tone: a delay of its own
  session.sound(440);
  session.delay(100);
  session.sound(880);
  EXPECT_EQ(session.read_key(), 'x');  // a key read ends the sounding run
  session.sound(300);
  session.no_sound();
  session.no_sound();
  session.delay(5);
  session.finish(0);
  const std::vector<std::string> lines = record_lines(transcript_.str());
  // A delay of its own records the screen; one inside a tone run does not.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "=== screen 1 delay cursor 1,1",
                       "=== attributes 1",
                       "@ delay 10",
                       "@ sound 440-880",
                       "=== screen 2 key-wait cursor 1,1",
                       "=== attributes 2",
                       "@ key x",
                       "@ sound 300-300",
                       "=== screen 3 delay cursor 1,1",
                       "=== attributes 3",
                       "@ delay 5",
                       "=== screen 4 exit cursor 1,1",
                       "=== attributes 4",
                       "@ exit 0",
                   }));
  EXPECT_EQ(bells_, 2);
}

TEST_F(ConsoleSessionHeadless, BellCharacterRingsAtTheNextRefresh) {
  ConsoleSession& session = start({});
  screen_.write("\a");
  session.refresh();
  session.refresh();
  EXPECT_EQ(bells_, 1);
}

TEST_F(ConsoleSessionHeadless, NothingAfterTheFinish) {
  ConsoleSession& session = start({BiosKey{'a'}});
  session.finish(3);
  EXPECT_EQ(session.read_key(), std::nullopt);
  EXPECT_FALSE(session.key_waiting());
  session.delay(100);
  session.finish(4);
  EXPECT_EQ(record_lines(transcript_.str()).back(), "@ exit 3");
  EXPECT_EQ(paused_ms_, 0U);
}

}  // namespace
}  // namespace dos
