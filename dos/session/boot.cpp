#include "dos/session/boot.h"

#include <poll.h>

#include <chrono>

namespace dos {

namespace {

constexpr auto second = std::chrono::milliseconds(1000);

// The session's screen and keys as the boot sees them, before any program has started.
class SessionBootScreen final : public boot::BootScreen {
 public:
  SessionBootScreen(Screen& screen, ConsoleSession& console) : screen_(screen), console_(console) {}

  void write(std::string_view text) override { write_console_output(screen_, text); }

  void clear(std::uint8_t attribute) override {
    screen_.set_attribute(attribute);
    screen_.clear_window();
  }

  void set_attribute(std::uint8_t attribute) override { screen_.set_attribute(attribute); }

  std::optional<BiosKey> read_key() override {
    const std::optional<std::uint8_t> code = console_.read_key();
    if (!code) return std::nullopt;
    if (*code != 0) return BiosKey{*code};
    const std::optional<std::uint8_t> scan = console_.read_key();
    if (!scan) return std::nullopt;
    return BiosKey{0, *scan};
  }

  std::optional<BiosKey> read_key_within_second() override {
    const auto deadline = std::chrono::steady_clock::now() + second;
    const std::optional<int> keyboard = console_.input_descriptor();
    for (;;) {
      if (console_.key_waiting()) return read_key();
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !keyboard || console_.power_pressed()) return std::nullopt;
      pollfd wait{*keyboard, POLLIN, 0};
      ::poll(&wait, 1, static_cast<int>(left.count()));
    }
  }

  // A key script has no descriptor to wait on: it takes no time, and a timeout never runs out.
  bool counts_time() const override { return console_.input_descriptor().has_value(); }

 private:
  Screen& screen_;
  ConsoleSession& console_;
};

}  // namespace

Result<std::optional<BootPlan>> boot_plan(const Machine& machine, Screen& screen,
                                          ConsoleSession& console) {
  SessionBootScreen boot_screen(screen, console);
  Result<std::optional<BootPlan>> plan = boot::boot_from_config_sys(machine, boot_screen);
  if (!plan) {
    return Failure{plan.error(), "cannot boot: the state of the machine in " +
                                     machine.directory().string() + " cannot be written"};
  }
  return plan;
}

}  // namespace dos
