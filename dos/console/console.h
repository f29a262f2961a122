#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "dos/console/console_service.h"
#include "dos/console/screen.h"
#include "dos/machine.h"
#include "dos/program.h"
#include "dos/result.h"

namespace dos {


// Where keys come from and where the screen is shown: a real terminal (ncursesw on the
// alternate screen), or a key script (DOS_KEYS) for a headless run. DOS_TRANSCRIPT, when set,
// receives screens, keys, tone runs, delays, program runs and the exit in either case. Inside
// a running PC (DOS_SESSION) all of that is the PC's, and the screen is the session's.
class Console {
 public:
  // Refused (error 13) when a terminal is smaller than 80x25, a key script cannot be read or
  // the transcript cannot be opened: start has written the message to standard error, and
  // the failure's message holds it too. MACHINE must outlive the console: host keys and
  // programs act on it.
  static Result<std::unique_ptr<Console>> start(const Machine& machine);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  virtual ~Console();

  Screen& screen() { return screen_; }
  std::uint16_t video_segment() const;

  // BIOS keyboard: one code; an extended key gives 0, then its scan code at the next read.
  // When a key script runs out, the program ends with status 125 ("no more keys").
  std::uint8_t read_key();
  // Whether a code can be read at once. Script keys come only when the program waits for a
  // key, so headless only an extended key's second byte is waiting.
  bool key_waiting();

  // Speaker and delays. A sweep of tones with delays between them is one tone run.
  void sound(unsigned hz);
  void no_sound();
  void delay(unsigned milliseconds);

  // Shows the screen as it is now (the terminal is refreshed before key waits on its own).
  void refresh();

  // Runs a program with the operator's normal terminal, then redraws the screen; in a running
  // PC the program shows its output on the session's screen. Its exit word, as
  // dos::run_program gives it.
  Result<std::uint16_t> run_program(std::string_view program, std::string_view tail,
                                    const StandardStreams& streams = {});

  // Writes the exit screen and "@ exit CODE" to the transcript and gives the terminal back.
  // Safe to call more than once; the destructor does it with code 0 if nobody did.
  void finish(int exit_code);

 private:
  explicit Console(const Machine& machine) : machine_(machine) {}

  const Machine& machine_;
  Screen screen_;
  std::unique_ptr<std::ostream> transcript_;
  std::unique_ptr<ConsoleService> service_;
};

// Clears the screen of the running PC this program runs in (DOS_SESSION), for a program that
// has no console of its own: what it writes reaches that screen as DOS text, where a terminal's
// clear sequence would show as glyphs. False outside a running PC or when the PC cannot be
// reached.
bool clear_session_screen();

}  // namespace dos
