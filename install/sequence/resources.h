#pragma once

#include <cstdint>

#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// What the installed system needs of base plus extended memory: 1664 KB.
inline constexpr std::int32_t installed_memory_bytes = 1703936;

// The memory sizes in KB that the machine's CMOS RAM records: base memory (registers 15h and
// 16h) and extended memory above 1 MB (17h and 18h), low byte first.
std::uint16_t cmos_base_memory(Host& host);
std::uint16_t cmos_extended_memory(Host& host);

// Bytes of base plus extended memory; the KB counts are added as 32-bit numbers, so no sum
// wraps.
std::int32_t memory_present_bytes(std::uint16_t base_kb, std::uint16_t extended_kb);
// The free space the destination must have, in bytes, told by the name of the script to run.
// The numbers are tokens: they refuse only a full disk or a drive DOS does not know.
std::int32_t disk_requirement_bytes(const Text& script_path);

Text memory_message(std::int32_t present_bytes, std::int32_t required_bytes);
Text disk_message(std::int32_t free_bytes, std::int32_t required_bytes);

// Returns only when the machine has REQUIRED_MEMORY_BYTES of memory and the destination drive
// the free space the chosen script needs; otherwise ends the program through the halting
// routine. The memory check comes first.
void check_resources(InstallState& state, Host& host, std::int32_t required_memory_bytes);

}  // namespace install
