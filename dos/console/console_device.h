#pragma once

#include <optional>
#include <string_view>

#include "dos/console/key_script.h"
#include "dos/console/screen.h"

namespace dos {

// Where the console's keys come from and where its screen is shown: the operator's terminal,
// or a key script in a headless run.
class ConsoleDevice {
 public:
  ConsoleDevice() = default;
  ConsoleDevice(const ConsoleDevice&) = delete;
  ConsoleDevice& operator=(const ConsoleDevice&) = delete;
  virtual ~ConsoleDevice() = default;

  virtual void show(const Screen& screen) = 0;  // draws what changed since the last show
  // The operator's next step, waiting for it; none when there will be no more.
  virtual std::optional<OperatorInput> wait_input() = 0;
  // A step that has already arrived, without waiting.
  virtual std::optional<OperatorInput> poll_input() = 0;
  virtual void pause(unsigned milliseconds) = 0;
  virtual void bell() = 0;
  // Around a program: the operator's own terminal while it runs, then the whole screen again.
  virtual void hand_over() = 0;
  virtual void take_back() = 0;
  virtual void close() = 0;  // gives the terminal back for good
  // Tells the operator of a host key's effect without touching the DOS screen.
  virtual void set_title(std::string_view) {}
  // What an event loop waits on for input; none when input never waits (a key script).
  virtual std::optional<int> input_descriptor() const { return std::nullopt; }
};

// The headless device: keys from a key script, no display, delays that take no time.
class KeyScriptDevice : public ConsoleDevice {
 public:
  explicit KeyScriptDevice(std::vector<OperatorInput> steps) : steps_(std::move(steps)) {}

  void show(const Screen&) override {}
  std::optional<OperatorInput> wait_input() override;
  // Script keys arrive only when the program waits for one: a program that drops keys that
  // are already waiting must not eat the operator's later answers.
  std::optional<OperatorInput> poll_input() override { return std::nullopt; }
  void pause(unsigned) override {}
  void bell() override {}
  void hand_over() override {}
  void take_back() override {}
  void close() override {}

 private:
  std::vector<OperatorInput> steps_;
  std::size_t next_step_ = 0;
};

}  // namespace dos
