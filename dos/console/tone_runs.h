#pragma once

#include <optional>

namespace dos {

// A run of speaker tones: sound() calls separated only by delays, until the speaker is
// switched off. The transcript writes it as one line, the terminal rings the bell once for it.
struct ToneRun {
  unsigned first_hz = 0;
  unsigned last_hz = 0;
  unsigned duration_ms = 0;  // the delays inside the run
  bool operator==(const ToneRun&) const = default;
};

// Groups speaker and delay calls into tone runs.
class ToneRuns {
 public:
  // True when the tone starts a new run.
  bool sound(unsigned hz);
  // The run that the speaker's switching off ends; none when no tone was sounding.
  std::optional<ToneRun> no_sound() { return end_run(); }
  // True when the delay belongs to the sounding run; false for a delay of its own.
  bool delay(unsigned milliseconds);
  // Ends a sounding run at anything but a tone or a delay (a key read, a program, the exit).
  std::optional<ToneRun> end_run();

 private:
  std::optional<ToneRun> run_;
};

}  // namespace dos
