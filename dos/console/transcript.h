#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "dos/console/key_script.h"
#include "dos/console/keys.h"
#include "dos/console/screen.h"
#include "dos/console/tone_runs.h"

namespace dos {

// Why a screen is written: the program waits for a key or a delay, a program of a running PC
// ends, the PC is powered off, or the program ends.
enum class ScreenMoment { key_wait, delay, program_end, power_off, exit };

// The moment's word in a screen record ("key-wait").
std::string_view screen_moment_name(ScreenMoment moment);

// One screen record: "=== screen N key-wait cursor COL,ROW" (COL,ROW the absolute cursor,
// from 1), 25 lines of the characters as UTF-8, "=== attributes N", 25 lines of hexadecimal
// attributes, two digits per cell.
std::string format_screen(const Screen& screen, int number, ScreenMoment moment);

// The record of a run that tests and people read afterwards (DOS_TRANSCRIPT): screens, keys,
// tone runs, delays, programs and the exit, each flushed as it happens so that a run that is
// killed leaves what it did. With no stream it writes nothing.
class Transcript {
 public:
  explicit Transcript(std::ostream* output) : output_(output) {}

  void screen(const Screen& screen, ScreenMoment moment);
  void key(BiosKey key);                                          // "@ key {Enter}"
  void host_command(HostCommand command);                         // "@ key {swap A}"
  void tone_run(const ToneRun& run);                              // "@ sound 50-500"
  void delay(unsigned milliseconds);                              // "@ delay 2000"
  void program(std::string_view program, std::string_view tail);  // "@ run PROGRAM TAIL"
  void exit(int exit_code);                                       // "@ exit 0"

 private:
  void write(std::string_view record);
  std::ostream* output_;
  int screens_written_ = 0;
};

}  // namespace dos
