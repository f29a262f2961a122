// A small DOS program for the console's tests: it draws a title bar, the background pattern
// and a framed window, then writes the BIOS codes of the keys it reads ("key 97", "key 0 59")
// until it reads "q". First, a command tail of "tone" sounds a sweep, "delay" waits 2 s, and
// "run PROGRAM TAIL" runs a program.

#include <cstdio>
#include <memory>
#include <string>

#include "dos/console/console.h"
#include "dos/machine.h"
#include "dos/program.h"

namespace {

constexpr std::uint8_t pattern_attribute = 0x13;  // cyan on blue
constexpr std::uint8_t frame_attribute = 0x1F;    // white on blue
constexpr std::uint8_t text_attribute = 0x1E;     // yellow on blue

void put(dos::Screen& screen, int column, int row, std::uint8_t character, std::uint8_t attribute) {
  const auto offset = static_cast<std::size_t>((row * dos::screen_columns + column) * 2);
  screen.memory()[offset] = character;
  screen.memory()[offset + 1] = attribute;
}

void draw(dos::Screen& screen) {
  for (int column = 0; column < dos::screen_columns; ++column) {
    put(screen, column, 0, 196, frame_attribute);
    put(screen, column, 1, ' ', frame_attribute);
    put(screen, column, 2, 196, frame_attribute);
    for (int row = 3; row < dos::screen_rows; ++row)
      put(screen, column, row, 178, pattern_attribute);
  }
  put(screen, 0, 0, 218, frame_attribute);
  put(screen, 79, 0, 191, frame_attribute);
  put(screen, 0, 1, 179, frame_attribute);
  put(screen, 79, 1, 179, frame_attribute);
  put(screen, 0, 2, 192, frame_attribute);
  put(screen, 79, 2, 217, frame_attribute);
  for (int column = 6; column < 74; ++column) {
    put(screen, column, 5, 205, frame_attribute);
    put(screen, column, 13, 205, frame_attribute);
  }
  for (int row = 6; row < 13; ++row) {
    put(screen, 5, row, 186, frame_attribute);
    put(screen, 74, row, 186, frame_attribute);
  }
  put(screen, 5, 5, 201, frame_attribute);
  put(screen, 74, 5, 187, frame_attribute);
  put(screen, 5, 13, 200, frame_attribute);
  put(screen, 74, 13, 188, frame_attribute);
  screen.set_attribute(frame_attribute);
  screen.set_window({3, 1, 76, 1});
  screen.write("Console probe");
  screen.set_attribute(text_attribute);
  screen.set_window({6, 6, 73, 12});
  screen.clear_window();
  screen.write("Press keys; q ends.\r\n");
}

void sweep(dos::Console& console) {
  for (unsigned hz = 50; hz <= 500; ++hz) {
    console.sound(hz);
    console.delay(1);
  }
  console.no_sound();
}

}  // namespace

int main(int argc, char** argv) {
  dos::Result<dos::Machine> machine = dos::Machine::from_environment();
  if (!machine) {
    dos::report_failure(machine.failure());
    return 2;
  }
  dos::Result<std::unique_ptr<dos::Console>> started = dos::Console::start(*machine);
  if (!started) return 2;
  dos::Console& console = **started;
  dos::Screen& screen = console.screen();
  draw(screen);
  const std::string tail = dos::command_tail(argc, argv);
  if (tail == "tone") sweep(console);
  if (tail == "delay") console.delay(2000);
  if (tail.starts_with("run ")) {
    const std::string command = tail.substr(4);
    const std::size_t blank = command.find(' ');
    const std::string program = command.substr(0, blank);
    const std::string program_tail = blank == std::string::npos ? "" : command.substr(blank + 1);
    const dos::Result<std::uint16_t> exit_word = console.run_program(program, program_tail);
    screen.write("ran " + std::to_string(exit_word.error()) + " " +
                 std::to_string(exit_word.value_or(0)) + "\r\n");
  }
  for (;;) {
    const std::uint8_t code = console.read_key();
    std::string line = "key " + std::to_string(code);
    if (code == 0) line += " " + std::to_string(console.read_key());
    screen.write(line + "\r\n");
    if (code == 'q') break;
  }
  console.finish(0);
  return 0;
}
