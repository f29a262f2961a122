#include "dos/console/transcript.h"

#include "dos/cp437.h"

namespace dos {

namespace {

constexpr std::string_view hex_digits = "0123456789ABCDEF";

// CP437 bytes as UTF-8, control characters as their glyphs, so that a line end inside a
// command tail cannot start a record of its own.
void append_cp437_text(std::string& text, std::string_view bytes) {
  for (const char byte : bytes)
    append_utf8(text, cp437_to_unicode(static_cast<std::uint8_t>(byte)));
}

}  // namespace

std::string_view screen_moment_name(ScreenMoment moment) {
  switch (moment) {
    case ScreenMoment::key_wait:
      return "key-wait";
    case ScreenMoment::delay:
      return "delay";
    case ScreenMoment::program_end:
      return "program-end";
    case ScreenMoment::power_off:
      return "power-off";
    case ScreenMoment::exit:
      break;
  }
  return "exit";
}

std::string format_screen(const Screen& screen, int number, ScreenMoment moment) {
  const std::string count = std::to_string(number);
  std::string text = "=== screen " + count + " " + std::string(screen_moment_name(moment)) +
                     " cursor " +
                     std::to_string(screen.absolute_cursor_column() + 1) + "," +
                     std::to_string(screen.absolute_cursor_row() + 1) + "\n";
  for (int row = 0; row < screen_rows; ++row) {
    for (int column = 0; column < screen_columns; ++column)
      append_utf8(text, cp437_to_unicode(screen.character_at(column, row)));
    text += '\n';
  }
  text += "=== attributes " + count + "\n";
  for (int row = 0; row < screen_rows; ++row) {
    for (int column = 0; column < screen_columns; ++column) {
      const std::uint8_t attribute = screen.attribute_at(column, row);
      text += hex_digits[attribute >> 4];
      text += hex_digits[attribute & 0x0F];
    }
    text += '\n';
  }
  return text;
}

void Transcript::screen(const Screen& screen, ScreenMoment moment) {
  if (output_ == nullptr) return;
  write(format_screen(screen, ++screens_written_, moment));
}

void Transcript::key(BiosKey key) {
  write("@ key " + key_notation(key) + "\n");
}

void Transcript::host_command(HostCommand command) {
  write("@ key " + host_command_notation(command) + "\n");
}

void Transcript::tone_run(const ToneRun& run) {
  write("@ sound " + std::to_string(run.first_hz) + "-" + std::to_string(run.last_hz) + "\n");
}

void Transcript::delay(unsigned milliseconds) {
  write("@ delay " + std::to_string(milliseconds) + "\n");
}

void Transcript::program(std::string_view program, std::string_view tail) {
  std::string record = "@ run ";
  append_cp437_text(record, program);
  record += ' ';
  append_cp437_text(record, tail);
  record += '\n';
  write(record);
}

void Transcript::exit(int exit_code) {
  write("@ exit " + std::to_string(exit_code) + "\n");
}

void Transcript::write(std::string_view record) {
  if (output_ == nullptr) return;
  output_->write(record.data(), static_cast<std::streamsize>(record.size()));
  output_->flush();
}

}  // namespace dos
