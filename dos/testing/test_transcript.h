#pragma once

// A headless run's transcript (DOS_TRANSCRIPT) as the tests read it: every screen as rows of
// Unicode text with their attributes, and the other records in order.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dos/testing/test_run.h"

namespace dos::test_support {

// One screen record.
struct TranscriptScreen {
  std::string heading;                  // "=== screen 3 key-wait cursor 58,8"
  std::vector<std::string> rows;        // 25 rows of UTF-8 text
  std::vector<std::string> attributes;  // 25 rows of two hexadecimal digits a cell

  bool at_key_wait() const;
  bool shows(std::string_view text) const;
  // The row (from 1) that holds TEXT from COLUMN (from 1, in characters); 0 when none does.
  int row_with(std::string_view text, int column) const;
  // The attribute of the cell at COLUMN and ROW (from 1), as "1E"; empty outside the screen.
  std::string attribute_at(int column, int row) const;
  // Rows FIRST_ROW to LAST_ROW (from 1), each cut to the text between its first and its last
  // double vertical frame line and without blanks at its end; empty for a row without a frame.
  std::vector<std::string> framed_rows(int first_row, int last_row) const;
};

struct Transcript {
  std::vector<TranscriptScreen> screens;
  std::vector<std::string> events;  // "@ key {Enter}", "@ run C:\COMMAND.COM /cdir", ...

  bool shows(std::string_view text) const;  // on any screen
  // The first screen from index FROM on that shows TEXT; the screen count when none does.
  std::size_t first_showing(std::string_view text, std::size_t from = 0) const;
  std::vector<std::string> events_starting(std::string_view prefix) const;
};

Transcript read_transcript(std::string_view text);
// The transcript in FILE; an empty one when there is no such file.
Transcript read_transcript_file(const std::filesystem::path& file);

// A program run with the transcript that it wrote: the one record of a headless run that the
// end-to-end tests read.
struct TranscribedRun : ProgramRun {
  Transcript transcript;
};

// VARIABLES for a headless run that reads KEYS and writes its transcript to TRANSCRIPT; the
// file of an earlier run there is removed, so that the transcript read after is this run's.
VariableChanges headless(VariableChanges variables, std::string_view keys,
                         const std::filesystem::path& transcript);
// FINISHED with the transcript that it wrote to TRANSCRIPT.
TranscribedRun with_transcript(ProgramRun finished, const std::filesystem::path& transcript);

// Where TEXT starts in a row of UTF-8 text, counted in characters from 1; 0 when absent.
int column_of(std::string_view row, std::string_view text);

}  // namespace dos::test_support
