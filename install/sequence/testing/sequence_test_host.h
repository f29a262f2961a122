#pragma once

// A headless installer host on a temporary DOS machine, for the sequence's unit tests: the keys
// come from a key script given before the host starts, and the screen is read back by rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "dos/testing/test_machine.h"
#include "install/control/install_state.h"
#include "install/host/dos_host.h"

namespace install::test_support {

class MachineHost {
 public:
  static constexpr std::string_view floppy_and_fixed =
      "[drives]\na = disks/one disks/two\nb = disks/b\nc = c\nd = d\n";

  explicit MachineHost(std::string_view machine_ini = floppy_and_fixed) : machine_(machine_ini) {}

  // Starts the host with KEYS as its key script and TAIL as its command line.
  DosHost& start(std::string keys, std::string tail = {}) {
    keys_ = std::make_unique<dos::test_support::ScopedVariable>("DOS_KEYS", keys);
    DosHost::StartResult started = DosHost::start(machine_.machine(), std::move(tail));
    EXPECT_TRUE(started.host) << started.error;
    host_ = std::move(started.host);
    return *host_;
  }

  // The 80 characters of screen ROW (from 1), as CP437 bytes.
  std::string row(int row_number) const {
    const std::span<std::uint8_t> memory = host_->screen_memory(0xB800);
    std::string text;
    for (int column = 0; column < 80; ++column) {
      text +=
          static_cast<char>(memory[static_cast<std::size_t>(((row_number - 1) * 80 + column) * 2)]);
    }
    return text;
  }

  // The rows of the upper panel's window (7 to 13), columns 7 to 74, without trailing blanks.
  std::vector<std::string> upper_panel_lines() const {
    std::vector<std::string> lines;
    for (int row_number = 7; row_number <= 13; ++row_number) {
      std::string line = row(row_number).substr(6, 68);
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
    return lines;
  }

  const dos::test_support::TemporaryMachine& machine() const { return machine_; }
  DosHost& host() { return *host_; }

 private:
  dos::test_support::ScopedVariable transcript_{"DOS_TRANSCRIPT", std::nullopt};
  std::unique_ptr<dos::test_support::ScopedVariable> keys_;
  dos::test_support::TemporaryMachine machine_;
  std::unique_ptr<DosHost> host_;
};

}  // namespace install::test_support
