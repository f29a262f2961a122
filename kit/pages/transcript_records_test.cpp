#include "kit/pages/transcript_records.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dos/console/transcript.h"

namespace pages {
namespace {

// A transcript as the console writes one, with its lines numbered for the cases below:
//   1 "@ sound 50-500"; 2 screen 1 heading; 3-27 rows; 28 "=== attributes 1"; 29-53 their
//   attributes; 54 "@ key {Enter}"; 55 "@ run ..."; 56 "@ delay 300"; 57 screen 2 heading;
//   58-82 rows; 83 "=== attributes 2"; 84-108; 109 "@ exit 3".
std::string written_transcript() {
  std::ostringstream output;
  dos::Transcript transcript(&output);
  dos::Screen screen;
  screen.set_window({6, 6, 73, 12});
  screen.set_attribute(0x9E);
  screen.write("\xC9\xCD<&\"");
  transcript.tone_run({50, 500, 451});
  transcript.screen(screen, dos::ScreenMoment::key_wait);
  transcript.key(dos::keys::enter);
  transcript.program("C:\\SHOW.COM", "a<b & \"c\"");
  transcript.delay(300);
  transcript.screen(dos::Screen(), dos::ScreenMoment::exit);
  transcript.exit(3);
  return output.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

RecordedTranscript parsed(const std::string& text) {
  auto result = parse_transcript(text);
  if (const auto* error = std::get_if<TranscriptError>(&result))
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
  return std::get_if<RecordedTranscript>(&result) ? std::get<RecordedTranscript>(result)
                                                  : RecordedTranscript{};
}

TEST(TranscriptRecords, ScreensCellsAndEventsInTheirPlaces) {
  const RecordedTranscript transcript = parsed(written_transcript());
  ASSERT_EQ(transcript.runs.size(), 1u);
  const RecordedRun& run = transcript.runs[0];
  ASSERT_EQ(run.events_before.size(), 1u);
  const auto* sound = std::get_if<SoundRecord>(&run.events_before[0]);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->first_hz, 50u);
  EXPECT_EQ(sound->last_hz, 500u);

  ASSERT_EQ(run.screens.size(), 2u);
  const RecordedScreen& first = run.screens[0];
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.reason, ScreenReason::key_wait);
  EXPECT_EQ(first.cursor_column, 12);
  EXPECT_EQ(first.cursor_row, 7);
  EXPECT_EQ(first.cells[6][6].glyph, U'\u2554');  // CP437 C9, as the console wrote it
  EXPECT_EQ(first.cells[6][6].attribute, 0x9E);
  EXPECT_EQ(first.cells[6][8].glyph, U'<');
  EXPECT_EQ(first.cells[6][12].attribute, 0x07);
  EXPECT_EQ(first.cells[0][0].glyph, U' ');
  ASSERT_EQ(first.events_after.size(), 3u);
  EXPECT_EQ(std::get<KeyRecord>(first.events_after[0]).notation, "{Enter}");
  const auto& program = std::get<RunRecord>(first.events_after[1]);
  EXPECT_EQ(program.program, "C:\\SHOW.COM");
  EXPECT_EQ(program.tail, "a<b & \"c\"");
  EXPECT_EQ(std::get<DelayRecord>(first.events_after[2]).delay_ms, 300u);

  const RecordedScreen& last = run.screens[1];
  EXPECT_EQ(last.reason, ScreenReason::exit);
  ASSERT_EQ(last.events_after.size(), 1u);
  EXPECT_EQ(std::get<ExitRecord>(last.events_after[0]).exit_status, 3);
}

TEST(TranscriptRecords, EditedLineEndsAndACutOffLastLineStillParse) {
  std::string crlf;
  for (const std::string& line : lines_of(written_transcript())) crlf += line + "\r\n";
  EXPECT_EQ(parsed(crlf).runs.at(0).screens.size(), 2u);
  std::string unended = written_transcript();
  unended.pop_back();
  EXPECT_EQ(
      std::get<ExitRecord>(parsed(unended).runs.at(0).screens.at(1).events_after.at(0)).exit_status,
      3);
  EXPECT_TRUE(parsed("").runs.empty());
}

// Runs appended to one file: after an exit, and after a run that was cut off without one.
TEST(TranscriptRecords, AppendedRunsStandApart) {
  const std::string whole = written_transcript();
  const RecordedTranscript two = parsed(whole + whole);
  ASSERT_EQ(two.runs.size(), 2u);
  EXPECT_EQ(two.runs[1].events_before.size(), 1u);  // the second run's tone
  EXPECT_EQ(two.runs[1].screens.size(), 2u);

  const std::vector<std::string> lines = lines_of(whole);
  const std::vector<std::string> cut_off(lines.begin(), lines.begin() + 53);
  const RecordedTranscript after_cut = parsed(joined(cut_off) + whole);
  ASSERT_EQ(after_cut.runs.size(), 2u);
  EXPECT_EQ(after_cut.runs[0].screens.size(), 1u);
  EXPECT_EQ(after_cut.runs[1].screens.size(), 2u);
}

// A running PC's session: each program's exit follows its program-end screen and the session
// goes on; the power-off screen and its exit end it.
TEST(TranscriptRecords, ASessionsProgramExitsStayInsideTheRun) {
  std::ostringstream output;
  dos::Transcript transcript(&output);
  transcript.program("C:\\COMMAND.COM", "/P");
  transcript.screen(dos::Screen(), dos::ScreenMoment::key_wait);
  transcript.program("C:\\ASK.COM", "");
  transcript.screen(dos::Screen(), dos::ScreenMoment::program_end);
  transcript.exit(0);
  transcript.screen(dos::Screen(), dos::ScreenMoment::delay);
  transcript.screen(dos::Screen(), dos::ScreenMoment::power_off);
  transcript.exit(0);
  const RecordedTranscript session = parsed(output.str() + output.str());
  ASSERT_EQ(session.runs.size(), 2u);
  ASSERT_EQ(session.runs[0].screens.size(), 4u);
  EXPECT_EQ(session.runs[0].screens[1].reason, ScreenReason::program_end);
  EXPECT_EQ(session.runs[0].screens[2].reason, ScreenReason::delay);
  EXPECT_EQ(session.runs[0].screens[3].reason, ScreenReason::power_off);
}

struct MalformedCase {
  const char* what;
  int edited_line;                         // from 1
  std::optional<std::string> replacement;  // none: the transcript ends before this line
  int error_line;
  const char* message_part;
};

std::string spaces(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

class TranscriptRecordsMalformedTranscript : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(TranscriptRecordsMalformedTranscript, NamesTheLineAndTheFault) {
  const MalformedCase& malformed = GetParam();
  std::vector<std::string> lines = lines_of(written_transcript());
  const std::size_t index = static_cast<std::size_t>(malformed.edited_line) - 1;
  if (malformed.replacement) {
    lines[index] = *malformed.replacement;
  } else {
    lines.resize(index);
  }
  const auto result = parse_transcript(joined(lines));
  const auto* error = std::get_if<TranscriptError>(&result);
  ASSERT_TRUE(error) << malformed.what;
  EXPECT_EQ(error->line, malformed.error_line) << malformed.what;
  EXPECT_NE(error->message.find(malformed.message_part), std::string::npos)
      << malformed.what << ": " << error->message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranscriptRecordsMalformedTranscript,
    ::testing::Values(
        MalformedCase{"unknown reason", 2, "=== screen 1 waiting cursor 1,1", 2,
                      "a screen heading is"},
        MalformedCase{"no cursor", 2, "=== screen 1 key-wait", 2, "a screen heading is"},
        MalformedCase{"cursor without row", 2, "=== screen 1 exit cursor 5", 2,
                      "a screen heading is"},
        MalformedCase{"cursor right of the screen", 2, "=== screen 1 exit cursor 81,1", 2,
                      "off the screen"},
        MalformedCase{"cursor at column 0", 2, "=== screen 1 exit cursor 0,1", 2, "off the screen"},
        MalformedCase{"cursor below the screen", 2, "=== screen 1 exit cursor 1,26", 2,
                      "off the screen"},
        MalformedCase{"first screen not 1", 2, "=== screen 2 key-wait cursor 1,1", 2,
                      "screen 2 where screen 1 was expected"},
        MalformedCase{"screen number skipped", 57, "=== screen 3 exit cursor 1,1", 57,
                      "screen 3 where screen 2 was expected"},
        MalformedCase{"short row", 5, spaces(79), 5, "80 characters"},
        MalformedCase{"long row", 5, spaces(81), 5, "80 characters"},
        MalformedCase{"row not UTF-8", 5, "\xFF" + spaces(79), 5, "not UTF-8"},
        MalformedCase{"attributes of another screen", 28, "=== attributes 2", 28,
                      "\"=== attributes 1\" after the rows of screen 1"},
        MalformedCase{"attribute not hexadecimal", 30, "G7" + std::string(158, '0'), 30,
                      "hexadecimal"},
        MalformedCase{"short attribute row", 30, std::string(158, '0'), 30, "hexadecimal"},
        MalformedCase{"cut inside the rows", 11, std::nullopt, 10,
                      "screen 1 ends before its 25 rows"},
        MalformedCase{"cut before the attributes", 28, std::nullopt, 27,
                      "screen 1 ends before its attributes"},
        MalformedCase{"cut inside the attributes", 41, std::nullopt, 40,
                      "screen 1 ends before its 25 rows of attributes"},
        MalformedCase{"unknown record", 54, "@ beep 3", 54, "not a transcript record"},
        MalformedCase{"key without key", 54, "@ key", 54, "without its key"},
        MalformedCase{"run without program", 55, "@ run ", 55, "without its program"},
        MalformedCase{"sound with one frequency", 1, "@ sound 50", 1, "@ sound FIRST-LAST"},
        MalformedCase{"sound with an open end", 1, "@ sound 50-", 1, "@ sound FIRST-LAST"},
        MalformedCase{"sound with a sign", 1, "@ sound +5-6", 1, "@ sound FIRST-LAST"},
        MalformedCase{"delay in words", 56, "@ delay soon", 56, "@ delay MILLISECONDS"},
        MalformedCase{"negative delay", 56, "@ delay -5", 56, "@ delay MILLISECONDS"},
        MalformedCase{"exit without status", 109, "@ exit", 109, "@ exit STATUS"},
        MalformedCase{"empty line", 54, "", 54, "an empty line"},
        MalformedCase{"plain text", 1, "hello <there>", 1, "not a transcript record"}));

TEST(TranscriptRecords, OnlyScreenKeepsTheScreenAndWhatFollowedIt) {
  const std::string whole = written_transcript();
  const RecordedTranscript transcript = parsed(whole + whole);
  const auto first = only_screen(transcript, 1, 1);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->runs.size(), 1u);
  EXPECT_TRUE(first->runs[0].events_before.empty());
  ASSERT_EQ(first->runs[0].screens.size(), 1u);
  EXPECT_EQ(first->runs[0].screens[0].events_after.size(), 3u);
  const auto last_of_second = only_screen(transcript, 2, 2);
  ASSERT_TRUE(last_of_second);
  EXPECT_EQ(last_of_second->runs[0].screens[0].reason, ScreenReason::exit);
  EXPECT_FALSE(only_screen(transcript, 1, 3));
  EXPECT_FALSE(only_screen(transcript, 3, 1));
  EXPECT_FALSE(only_screen(transcript, 0, 1));
}

}  // namespace
}  // namespace pages
