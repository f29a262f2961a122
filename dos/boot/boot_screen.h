#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dos/console/keys.h"

namespace dos::boot {

// What the boot needs of the running PC before any program runs: the DOS screen and the keys.
class BootScreen {
 public:
  virtual ~BootScreen() = default;

  virtual void write(std::string_view text) = 0;           // DOS teletype output at the cursor
  virtual void clear(std::uint8_t attribute) = 0;          // the whole screen, cursor home
  virtual void set_attribute(std::uint8_t attribute) = 0;  // of the text written from now on
  // The next key; none when no more will come (the power key, the end of a key script).
  virtual std::optional<BiosKey> read_key() = 0;
  // A key pressed within a second, or none when the second has passed. Only asked when
  // counts_time() says a timeout counts here.
  virtual std::optional<BiosKey> read_key_within_second() = 0;
  // Whether a menu's timeout counts down: in a terminal it does; a key script takes no time.
  virtual bool counts_time() const = 0;
};

}  // namespace dos::boot
