#pragma once

#include <memory>
#include <ostream>

#include "dos/console/console_device.h"
#include "dos/result.h"

namespace dos {

// DOS_TRANSCRIPT, opened for appending; none when it is unset or empty.
Result<std::unique_ptr<std::ostream>> open_transcript();

// The key script of DOS_KEYS when it is set or when there is no terminal to read; else the
// terminal.
Result<std::unique_ptr<ConsoleDevice>> open_device();

}  // namespace dos
