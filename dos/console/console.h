#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dos/machine.h"
#include "dos/program.h"
#include "dos/console/screen.h"

namespace dos {

// Where keys come from and where the screen is shown: a real terminal (ncursesw on the
// alternate screen), or a key script (DOS_KEYS) for a headless run. DOS_TRANSCRIPT, when set,
// receives screens, keys, tone runs, delays, program runs and the exit in either case.
class Console {
 public:
  // Refused (with a message on standard error) when a terminal is smaller than 80x25 or a key
  // script cannot be read: the message is in the error text and the result is null.
  struct StartResult {
    std::unique_ptr<Console> console;
    std::string error;
  };
  static StartResult start(const Machine& machine);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  virtual ~Console();

  Screen& screen() { return screen_; }
  std::uint16_t video_segment() const;

  // BIOS keyboard: one code; an extended key gives 0, then its scan code at the next read.
  // When a key script runs out, the program ends with status 125 ("no more keys").
  std::uint8_t read_key();
  bool key_waiting();

  // Speaker and delays. A sweep of tones with delays between them is one tone run.
  void sound(unsigned hz);
  void no_sound();
  void delay(unsigned milliseconds);

  // Shows the screen as it is now (the terminal is refreshed before key waits on its own).
  void refresh();

  // Runs a program with the operator's normal terminal, then redraws the screen.
  ProgramOutcome run_program(std::string_view program, std::string_view tail,
                             const StandardStreams& streams = {});

  // Writes the exit screen and "@ exit CODE" to the transcript and gives the terminal back.
  // Safe to call more than once; the destructor does it with code 0 if nobody did.
  void finish(int exit_code);

 protected:
  explicit Console(const Machine& machine);
  class Backend;
  const Machine& machine_;
  Screen screen_;
};

}  // namespace dos
