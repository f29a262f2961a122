#include "dos/testing/test_transcript.h"

#include <sstream>

#include "dos/testing/test_machine.h"

namespace dos::test_support {

namespace {

constexpr int transcript_rows = 25;
constexpr std::string_view frame_side = "\u2551";  // the double vertical line

bool is_continuation_byte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

int column_of(std::string_view row, std::string_view text) {
  const std::size_t at = row.find(text);
  if (at == std::string_view::npos) return 0;
  int column = 1;
  for (std::size_t index = 0; index < at; ++index) {
    if (!is_continuation_byte(row[index])) ++column;
  }
  return column;
}

bool TranscriptScreen::at_key_wait() const {
  return heading.find(" key-wait ") != std::string::npos;
}

bool TranscriptScreen::shows(std::string_view text) const {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

int TranscriptScreen::row_with(std::string_view text, int column) const {
  for (std::size_t index = 0; index < rows.size(); ++index) {
    if (column_of(rows[index], text) == column) return static_cast<int>(index) + 1;
  }
  return 0;
}

std::string TranscriptScreen::attribute_at(int column, int row) const {
  if (row < 1 || column < 1 || static_cast<std::size_t>(row) > attributes.size()) return {};
  const std::string& line = attributes[static_cast<std::size_t>(row - 1)];
  const auto at = static_cast<std::size_t>(column - 1) * 2;
  return at + 2 <= line.size() ? line.substr(at, 2) : std::string();
}

std::vector<std::string> TranscriptScreen::framed_rows(int first_row, int last_row) const {
  std::vector<std::string> framed;
  for (int row = first_row; row <= last_row && row <= static_cast<int>(rows.size()); ++row) {
    const std::string& text = rows[static_cast<std::size_t>(row - 1)];
    const std::size_t left = text.find(frame_side);
    const std::size_t right = text.rfind(frame_side);
    if (left == std::string::npos || right <= left) {
      framed.emplace_back();
      continue;
    }
    std::string inside = text.substr(left + frame_side.size(), right - left - frame_side.size());
    inside.erase(inside.find_last_not_of(' ') + 1);
    framed.push_back(std::move(inside));
  }
  return framed;
}

bool Transcript::shows(std::string_view text) const {
  return first_showing(text) < screens.size();
}

std::size_t Transcript::first_showing(std::string_view text, std::size_t from) const {
  for (std::size_t index = from; index < screens.size(); ++index) {
    if (screens[index].shows(text)) return index;
  }
  return screens.size();
}

std::vector<std::string> Transcript::events_starting(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const std::string& event : events) {
    if (event.starts_with(prefix)) found.push_back(event);
  }
  return found;
}

Transcript read_transcript(std::string_view text) {
  Transcript transcript;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with("=== screen ")) {
      TranscriptScreen screen;
      screen.heading = line;
      for (int row = 0; row < transcript_rows && std::getline(lines, line); ++row) {
        screen.rows.push_back(line);
      }
      std::getline(lines, line);  // "=== attributes N"
      for (int row = 0; row < transcript_rows && std::getline(lines, line); ++row) {
        screen.attributes.push_back(line);
      }
      transcript.screens.push_back(std::move(screen));
    } else if (line.starts_with("@ ")) {
      transcript.events.push_back(line);
    }
  }
  return transcript;
}

Transcript read_transcript_file(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return {};
  return read_transcript(read_host_file(file));
}

VariableChanges headless(VariableChanges variables, std::string_view keys,
                         const std::filesystem::path& transcript) {
  std::error_code error;
  std::filesystem::remove(transcript, error);
  variables["DOS_KEYS"] = std::string(keys);
  variables["DOS_TRANSCRIPT"] = transcript.string();
  return variables;
}

TranscribedRun with_transcript(ProgramRun finished, const std::filesystem::path& transcript) {
  TranscribedRun run;
  static_cast<ProgramRun&>(run) = std::move(finished);
  run.transcript = read_transcript_file(transcript);
  return run;
}

}  // namespace dos::test_support
