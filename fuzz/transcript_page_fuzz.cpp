// Reads transcripts as transcript-page does and renders the page of what parses. Screens count
// on from 1 within each run, cursors stay on the screen, each screen can be chosen alone, and
// the page of any transcript is made without a fault.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_fault.h"
#include "kit/pages/html_page.h"
#include "kit/pages/transcript_records.h"

namespace {

using fuzzing::fault;
using fuzzing::line_count;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = pages::parse_transcript(text);
  if (const auto* error = std::get_if<pages::TranscriptError>(&parsed)) {
    if (error->line < 1 || error->line > line_count(text)) {
      fault("an error at a line that is not there", text, std::to_string(error->line));
    }
    if (error->message.empty()) fault("an error without a message", text);
    return 0;
  }
  const pages::RecordedTranscript& transcript = std::get<pages::RecordedTranscript>(parsed);
  for (std::size_t run = 0; run < transcript.runs.size(); ++run) {
    const pages::RecordedRun& recorded = transcript.runs[run];
    for (std::size_t index = 0; index < recorded.screens.size(); ++index) {
      const pages::RecordedScreen& screen = recorded.screens[index];
      if (screen.number != static_cast<int>(index + 1)) fault("screens out of count", text);
      if (screen.cursor_column < 1 || screen.cursor_column > dos::screen_columns ||
          screen.cursor_row < 1 || screen.cursor_row > dos::screen_rows) {
        fault("a cursor off the screen", text);
      }
      const auto alone = pages::only_screen(transcript, static_cast<int>(run + 1), screen.number);
      if (!alone || alone->runs.size() != 1 || alone->runs[0].screens.size() != 1) {
        fault("a screen that cannot be chosen alone", text);
      }
    }
  }
  if (pages::render_page(transcript, "fuzzed").empty()) fault("an empty page", text);
  return 0;
}
