#include "kit/pages/transcript_records.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "dos/cp437.h"

namespace pages {

namespace {

constexpr std::string_view screen_heading = "=== screen ";
constexpr std::string_view attributes_heading = "=== attributes ";
constexpr std::string_view event_start = "@ ";
constexpr std::size_t quoted_length = 40;

// The lines of a text, each without its line end ("\n", or "\r\n" from an edited copy).
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  std::optional<std::string_view> next() {
    if (position_ >= text_.size()) return std::nullopt;
    std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(position_, end - position_);
    if (line.ends_with('\r')) line.remove_suffix(1);
    position_ = end + 1;
    ++line_number_;
    return line;
  }
  // The number of the line that next() gave last; the one before the first when none.
  int line_number() const { return line_number_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  int line_number_ = 0;
};

// A line shown in a message: cut, so that a binary file does not flood the terminal.
std::string quoted(std::string_view line) {
  std::size_t length = std::min(line.size(), quoted_length);
  while (length > 0 && length < line.size() &&
         (static_cast<unsigned char>(line[length]) & 0xC0) == 0x80)
    --length;  // not inside a character
  std::string text = "\"";
  text += line.substr(0, length);
  if (length < line.size()) text += "...";
  return text + "\"";
}

template <class Number>
std::optional<Number> parse_number(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct ScreenHeading {
  int number = 0;
  ScreenReason reason = ScreenReason::key_wait;
  int cursor_column = 0;
  int cursor_row = 0;
};

// "N REASON cursor COL,ROW" after "=== screen ", REASON as the transcript writes it.
std::optional<ScreenHeading> parse_screen_heading(std::string_view rest) {
  ScreenHeading heading;
  const std::size_t number_end = rest.find(' ');
  if (number_end == std::string_view::npos) return std::nullopt;
  const auto number = parse_number<int>(rest.substr(0, number_end));
  if (!number || *number < 1) return std::nullopt;
  heading.number = *number;
  rest.remove_prefix(number_end + 1);
  bool known_reason = false;
  for (const ScreenReason reason : {ScreenReason::key_wait, ScreenReason::delay,
                                    ScreenReason::program_end, ScreenReason::power_off,
                                    ScreenReason::exit}) {
    const std::string word = std::string(dos::screen_moment_name(reason)) + " cursor ";
    if (!rest.starts_with(word)) continue;
    heading.reason = reason;
    rest.remove_prefix(word.size());
    known_reason = true;
    break;
  }
  if (!known_reason) return std::nullopt;
  const std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto column = parse_number<int>(rest.substr(0, comma));
  const auto row = parse_number<int>(rest.substr(comma + 1));
  if (!column || !row) return std::nullopt;
  heading.cursor_column = *column;
  heading.cursor_row = *row;
  return heading;
}

// The event of a line that begins with "@ ", or what is wrong with it.
std::variant<EventRecord, std::string> parse_event(std::string_view line) {
  const std::string_view rest = line.substr(event_start.size());
  const std::size_t word_end = rest.find(' ');
  const std::string_view word = rest.substr(0, word_end);
  const std::string_view value =
      word_end == std::string_view::npos ? std::string_view() : rest.substr(word_end + 1);
  if (word == "key") {
    if (value.empty()) return std::string("a key record without its key");
    return KeyRecord{std::string(value)};
  }
  if (word == "sound") {
    const std::size_t dash = value.find('-');
    const auto first = parse_number<unsigned>(value.substr(0, dash));
    const auto last = dash == std::string_view::npos
                          ? std::nullopt
                          : parse_number<unsigned>(value.substr(dash + 1));
    if (!first || !last) return "a sound record is \"@ sound FIRST-LAST\", not " + quoted(line);
    return SoundRecord{*first, *last};
  }
  if (word == "delay") {
    const auto delay_ms = parse_number<unsigned>(value);
    if (!delay_ms) return "a delay record is \"@ delay MILLISECONDS\", not " + quoted(line);
    return DelayRecord{*delay_ms};
  }
  if (word == "run") {
    // The program's name holds no blank; the tail is the rest, possibly empty.
    const std::size_t program_end = value.find(' ');
    if (value.empty() || program_end == 0) return std::string("a run record without its program");
    if (program_end == std::string_view::npos) return RunRecord{std::string(value), {}};
    return RunRecord{std::string(value.substr(0, program_end)),
                     std::string(value.substr(program_end + 1))};
  }
  if (word == "exit") {
    const auto status = parse_number<int>(value);
    if (!status) return "an exit record is \"@ exit STATUS\", not " + quoted(line);
    return ExitRecord{*status};
  }
  return "not a transcript record: " + quoted(line);
}

// The glyphs of one screen row: exactly one line's worth of Unicode characters.
std::optional<std::string> read_glyph_row(std::string_view line,
                                          std::array<Cell, dos::screen_columns>& cells) {
  const auto wrong = [line] {
    return "a screen row of " + std::to_string(dos::screen_columns) + " characters, not " +
           quoted(line);
  };
  std::size_t position = 0;
  std::size_t column = 0;
  while (position < line.size()) {
    if (column == cells.size()) return wrong();
    const std::optional<char32_t> glyph = dos::decode_utf8(line, position);
    if (!glyph) return std::string("a screen row that is not UTF-8");
    cells[column++].glyph = *glyph;
  }
  if (column != cells.size()) return wrong();
  return std::nullopt;
}

int hex_digit_value(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

std::optional<std::string> read_attribute_row(std::string_view line,
                                              std::array<Cell, dos::screen_columns>& cells) {
  const auto wrong = [line] {
    return "an attribute row of " + std::to_string(2 * dos::screen_columns) +
           " hexadecimal digits, not " + quoted(line);
  };
  if (line.size() != 2 * static_cast<std::size_t>(dos::screen_columns)) return wrong();
  for (std::size_t column = 0; column < cells.size(); ++column) {
    const int high = hex_digit_value(line[2 * column]);
    const int low = hex_digit_value(line[2 * column + 1]);
    if (high < 0 || low < 0) return wrong();
    cells[column].attribute = static_cast<std::uint8_t>(high * 16 + low);
  }
  return std::nullopt;
}

class TranscriptParser {
 public:
  explicit TranscriptParser(std::string_view text) : lines_(text) {}

  std::variant<RecordedTranscript, TranscriptError> parse() {
    while (const auto line = lines_.next()) {
      std::optional<std::string> problem;
      if (line->starts_with(screen_heading)) {
        problem = read_screen(line->substr(screen_heading.size()));
      } else if (line->starts_with(event_start)) {
        problem = add_event(*line);
      } else if (line->empty()) {
        problem = "an empty line, where a record was expected";
      } else {
        problem = "not a transcript record: " + quoted(*line);
      }
      if (problem) return TranscriptError{lines_.line_number(), *problem};
    }
    return std::move(transcript_);
  }

 private:
  RecordedRun& current_run() {
    if (transcript_.runs.empty() || run_ended_) transcript_.runs.emplace_back();
    run_ended_ = false;
    return transcript_.runs.back();
  }

  std::optional<std::string> add_event(std::string_view line) {
    auto parsed = parse_event(line);
    if (auto* problem = std::get_if<std::string>(&parsed)) return *problem;
    EventRecord& event = std::get<EventRecord>(parsed);
    RecordedRun& run = current_run();
    // In a running PC's transcript a program's exit follows its program-end screen and the
    // session goes on; any other exit ends the run.
    const bool ends_run = std::holds_alternative<ExitRecord>(event) &&
                          (run.screens.empty() ||
                           run.screens.back().reason != ScreenReason::program_end);
    (run.screens.empty() ? run.events_before : run.screens.back().events_after)
        .push_back(std::move(event));
    run_ended_ = ends_run;
    return std::nullopt;
  }

  std::optional<std::string> read_screen(std::string_view heading_text) {
    const auto heading = parse_screen_heading(heading_text);
    if (!heading)
      return "a screen heading is \"=== screen N key-wait|delay|program-end|power-off|exit cursor "
             "COL,ROW\", not " +
             quoted(std::string(screen_heading) + std::string(heading_text));
    if (heading->cursor_column < 1 || heading->cursor_column > dos::screen_columns ||
        heading->cursor_row < 1 || heading->cursor_row > dos::screen_rows)
      return "the cursor of screen " + std::to_string(heading->number) + " is off the screen";
    if (heading->number == 1 && !transcript_.runs.empty() &&
        !transcript_.runs.back().screens.empty())
      run_ended_ = true;  // a run that was cut off before its exit, then the next one
    RecordedRun& run = current_run();
    const int expected = run.screens.empty() ? 1 : run.screens.back().number + 1;
    if (heading->number != expected)
      return "screen " + std::to_string(heading->number) + " where screen " +
             std::to_string(expected) + " was expected";

    RecordedScreen screen;
    screen.number = heading->number;
    screen.reason = heading->reason;
    screen.cursor_column = heading->cursor_column;
    screen.cursor_row = heading->cursor_row;
    const std::string name = "screen " + std::to_string(screen.number);
    for (auto& row : screen.cells) {
      const auto line = lines_.next();
      if (!line) return name + " ends before its " + std::to_string(dos::screen_rows) + " rows";
      if (auto problem = read_glyph_row(*line, row)) return problem;
    }
    const std::string attributes_line =
        std::string(attributes_heading) + std::to_string(screen.number);
    const auto attributes = lines_.next();
    if (!attributes) return name + " ends before its attributes";
    if (*attributes != attributes_line)
      return "\"" + attributes_line + "\" after the rows of " + name + ", not " +
             quoted(*attributes);
    for (auto& row : screen.cells) {
      const auto line = lines_.next();
      if (!line)
        return name + " ends before its " + std::to_string(dos::screen_rows) +
               " rows of attributes";
      if (auto problem = read_attribute_row(*line, row)) return problem;
    }
    run.screens.push_back(std::move(screen));
    return std::nullopt;
  }

  LineReader lines_;
  RecordedTranscript transcript_;
  bool run_ended_ = false;
};

}  // namespace

std::variant<RecordedTranscript, TranscriptError> parse_transcript(std::string_view text) {
  return TranscriptParser(text).parse();
}

std::optional<RecordedTranscript> only_screen(const RecordedTranscript& transcript, int run,
                                              int number) {
  if (run < 1 || static_cast<std::size_t>(run) > transcript.runs.size()) return std::nullopt;
  for (const RecordedScreen& screen : transcript.runs[static_cast<std::size_t>(run) - 1].screens) {
    if (screen.number == number) return RecordedTranscript{{RecordedRun{{}, {screen}}}};
  }
  return std::nullopt;
}

}  // namespace pages
