#include "kit/pages/html_page.h"

#include <type_traits>

#include "dos/cp437.h"
#include "kit/pages/text_colours.h"

namespace pages {

namespace {

constexpr char32_t replacement_character = U'\uFFFD';
constexpr std::string_view hex_digits = "0123456789ABCDEF";

void append_escaped(std::string& html, char32_t character) {
  switch (character) {
    case U'&':
      html += "&amp;";
      return;
    case U'<':
      html += "&lt;";
      return;
    case U'>':
      html += "&gt;";
      return;
    case U'"':
      html += "&quot;";
      return;
    case U'\'':
      html += "&#39;";
      return;
    default:
      break;
  }
  const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
  dos::append_utf8(html, control ? replacement_character : character);
}

std::string attribute_hex(std::uint8_t attribute) {
  return {hex_digits[attribute >> 4], hex_digits[attribute & 0x0F]};
}

// The fixed style sheet: the screen as a grid of cells, one class per colour.
std::string style_sheet() {
  std::string css =
      "body{margin:16px;background:#1C1C1C;color:#D8D8D8;font:15px/1.4 sans-serif}"
      "a{color:#E8C070}h1{font-size:20px}h2{font-size:17px}h3{font-size:15px;margin:18px 0 6px}"
      "kbd,code{font-family:\"DejaVu Sans Mono\",monospace;color:#FFFFFF}"
      ".contents ol{columns:4 14em}.reason{color:#A0A0A0}"
      ".events{margin:8px 0;padding-left:22px;color:#C8C8C8;list-style:none}"
      ".events li::before{content:\"\\2192\\00A0\";color:#808080}"
      ".screen{display:grid;grid-template-columns:repeat(80," +
      std::to_string(cell_width_px) + "px);grid-auto-rows:" + std::to_string(cell_height_px) +
      "px;width:" + std::to_string(80 * cell_width_px) +
      "px;font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",monospace;font-size:17.2px;"
      "line-height:" +
      std::to_string(cell_height_px) +
      "px;user-select:text}"
      ".row,.screen span{display:contents}"
      ".screen i{display:block;position:relative;font-style:normal;white-space:pre;"
      "text-align:center;background-color:inherit}"
      "@keyframes blink{50%{color:transparent}}"
      ".screen i.cursor::after{content:\"\";position:absolute;left:0;right:0;bottom:2px;"
      "height:3px;background:currentColor;animation:blink .5s steps(1,end) infinite}";
  for (int number = 0; number < 16; ++number) {
    const std::string colour = css_colour(text_colour(number));
    css += ".fg";
    css += hex_digits[static_cast<std::size_t>(number)];
    css += "{color:" + colour + "}";
    css += ".bg";
    css += hex_digits[static_cast<std::size_t>(number)];
    css += "{background-color:" + colour + "}";
  }
  return css;
}

std::string reason_text(ScreenReason reason) {
  return std::string(dos::screen_moment_name(reason));
}

std::string screen_id(std::size_t run_index, int number) {
  return "run-" + std::to_string(run_index + 1) + "-screen-" + std::to_string(number);
}

void append_event(std::string& html, const EventRecord& event) {
  std::visit(
      [&html](const auto& record) {
        using Record = std::decay_t<decltype(record)>;
        if constexpr (std::is_same_v<Record, KeyRecord>) {
          html += "<li class=\"key\">key <kbd>" + escape_html(record.notation) + "</kbd></li>";
        } else if constexpr (std::is_same_v<Record, SoundRecord>) {
          html += "<li class=\"sound\">sound " + std::to_string(record.first_hz) + "\u2013" +
                  std::to_string(record.last_hz) + " Hz</li>";
        } else if constexpr (std::is_same_v<Record, DelayRecord>) {
          html += "<li class=\"delay\">delay " + std::to_string(record.delay_ms) + " ms</li>";
        } else if constexpr (std::is_same_v<Record, RunRecord>) {
          html += "<li class=\"run\">run <code>" + escape_html(record.program) + " " +
                  escape_html(record.tail) + "</code></li>";
        } else {
          html += "<li class=\"exit\">exit status " + std::to_string(record.exit_status) + "</li>";
        }
      },
      event);
}

void append_events(std::string& html, const std::vector<EventRecord>& events) {
  if (events.empty()) return;
  html += "<ol class=\"events\">";
  for (const EventRecord& event : events) append_event(html, event);
  html += "</ol>\n";
}

// A row as runs of one attribute, each a span of cells, so that the colours are written once
// per run and every glyph still keeps a cell of its own.
void append_row(std::string& html, const std::array<Cell, dos::screen_columns>& row,
                int cursor_column) {
  html += "<div class=\"row\">";
  std::size_t column = 0;
  while (column < row.size()) {
    const std::uint8_t attribute = row[column].attribute;
    const AttributeColours colours = attribute_colours(attribute);
    html += "<span class=\"fg";
    html += hex_digits[static_cast<std::size_t>(colours.foreground)];
    html += " bg";
    html += hex_digits[static_cast<std::size_t>(colours.background)];
    html += "\" data-attribute=\"" + attribute_hex(attribute) + "\">";
    for (; column < row.size() && row[column].attribute == attribute; ++column) {
      html += static_cast<int>(column) + 1 == cursor_column ? "<i class=\"cursor\">" : "<i>";
      append_escaped(html, row[column].glyph);
      html += "</i>";
    }
    html += "</span>";
  }
  html += "</div>\n";
}

void append_screen(std::string& html, std::size_t run_index, const RecordedScreen& screen) {
  const std::string number = std::to_string(screen.number);
  html += "<section class=\"screen-record\" id=\"" + screen_id(run_index, screen.number) +
          "\">\n<h3>Screen " + number + " <span class=\"reason\">" + reason_text(screen.reason) +
          ", cursor " + std::to_string(screen.cursor_column) + "," +
          std::to_string(screen.cursor_row) + "</span></h3>\n";
  html += "<div class=\"screen\" data-screen=\"" + number + "\">\n";
  for (std::size_t row = 0; row < screen.cells.size(); ++row) {
    const int cursor_column =
        static_cast<int>(row) + 1 == screen.cursor_row ? screen.cursor_column : 0;
    append_row(html, screen.cells[row], cursor_column);
  }
  html += "</div>\n";
  append_events(html, screen.events_after);
  html += "</section>\n";
}

void append_contents(std::string& html, const RecordedTranscript& transcript) {
  html += "<nav class=\"contents\">\n<h2>Screens</h2>\n";
  bool any_screen = false;
  for (const RecordedRun& run : transcript.runs) any_screen = any_screen || !run.screens.empty();
  if (!any_screen) html += "<p>The transcript holds no screens.</p>\n";
  for (std::size_t run_index = 0; run_index < transcript.runs.size(); ++run_index) {
    if (transcript.runs.size() > 1) html += "<h3>Run " + std::to_string(run_index + 1) + "</h3>";
    html += "<ol>";
    for (const RecordedScreen& screen : transcript.runs[run_index].screens) {
      html += "<li><a href=\"#" + screen_id(run_index, screen.number) + "\">Screen " +
              std::to_string(screen.number) + "</a> <span class=\"reason\">" +
              reason_text(screen.reason) + "</span></li>";
    }
    html += "</ol>\n";
  }
  html += "</nav>\n";
}

}  // namespace

std::string escape_html(std::string_view text) {
  std::string html;
  html.reserve(text.size());
  std::size_t position = 0;
  while (position < text.size()) {
    if (const auto character = dos::decode_utf8(text, position)) {
      append_escaped(html, *character);
    } else {
      append_escaped(html, replacement_character);
      ++position;
    }
  }
  return html;
}

std::string render_page(const RecordedTranscript& transcript, std::string_view title) {
  const std::string escaped_title = escape_html(title);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      escaped_title + "</title>\n<style>" + style_sheet() + "</style>\n</head>\n<body>\n<h1>" +
      escaped_title + "</h1>\n";
  append_contents(html, transcript);
  for (std::size_t run_index = 0; run_index < transcript.runs.size(); ++run_index) {
    const RecordedRun& run = transcript.runs[run_index];
    html += "<section class=\"run\" id=\"run-" + std::to_string(run_index + 1) + "\">\n";
    if (transcript.runs.size() > 1) html += "<h2>Run " + std::to_string(run_index + 1) + "</h2>\n";
    append_events(html, run.events_before);
    for (const RecordedScreen& screen : run.screens) append_screen(html, run_index, screen);
    html += "</section>\n";
  }
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace pages
