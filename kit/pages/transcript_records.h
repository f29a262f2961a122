#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dos/console/screen.h"
#include "dos/console/transcript.h"

namespace pages {

// Why a screen was written, as the transcript says it.
using ScreenReason = dos::ScreenMoment;

// One cell as the operator saw it: its glyph as Unicode and its text attribute.
struct Cell {
  char32_t glyph = U' ';
  std::uint8_t attribute = 0x07;
};

// "@ key {Enter}": a key as it was read, or a host action such as "{swap A}".
struct KeyRecord {
  std::string notation;
};
// "@ sound 50-500": a run of speaker tones.
struct SoundRecord {
  unsigned first_hz = 0;
  unsigned last_hz = 0;
};
// "@ delay 2000": a delay that is not part of a tone run.
struct DelayRecord {
  unsigned delay_ms = 0;
};
// "@ run C:\COMMAND.COM /cdel x": a program started, with its command tail.
struct RunRecord {
  std::string program;
  std::string tail;
};
// "@ exit 0": the end of the run.
struct ExitRecord {
  int exit_status = 0;
};

using EventRecord = std::variant<KeyRecord, SoundRecord, DelayRecord, RunRecord, ExitRecord>;

// One screen and the events that followed it, up to the next screen.
struct RecordedScreen {
  int number = 0;  // as the transcript counts, from 1
  ScreenReason reason = ScreenReason::key_wait;
  int cursor_column = 1;  // from 1
  int cursor_row = 1;     // from 1
  std::array<std::array<Cell, dos::screen_columns>, dos::screen_rows> cells{};
  std::vector<EventRecord> events_after;
};

// One program's run: what happened before its first screen, then its screens. A transcript
// file holds several when runs were appended to it.
struct RecordedRun {
  std::vector<EventRecord> events_before;
  std::vector<RecordedScreen> screens;
};

struct RecordedTranscript {
  std::vector<RecordedRun> runs;
};

// Where and why a transcript does not parse; LINE counts from 1.
struct TranscriptError {
  int line = 0;
  std::string message;
};

// Takes a transcript (DOS_TRANSCRIPT) apart. Screen numbers count on by one within a run; a
// screen 1 after other screens, or anything after an exit, starts the next run.
std::variant<RecordedTranscript, TranscriptError> parse_transcript(std::string_view text);

// A transcript of screen NUMBER of run RUN (both from 1) and the events that followed it,
// without the rest; none when there is no such screen.
std::optional<RecordedTranscript> only_screen(const RecordedTranscript& transcript, int run,
                                              int number);

}  // namespace pages
