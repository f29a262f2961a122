#include "install/sequence/resources.h"

#include "install/control/halt.h"

namespace install {

namespace {

constexpr std::uint8_t base_memory_low = 0x15;
constexpr std::uint8_t base_memory_high = 0x16;
constexpr std::uint8_t extended_memory_low = 0x17;
constexpr std::uint8_t extended_memory_high = 0x18;
constexpr std::int32_t bytes_per_kb = 1024;

// The 16-bit value of two CMOS registers, the high byte read first.
std::uint16_t cmos_word(Host& host, std::uint8_t low_register, std::uint8_t high_register) {
  const std::uint16_t high = host.read_cmos(high_register);
  const std::uint16_t low = host.read_cmos(low_register);
  return static_cast<std::uint16_t>(high * 256 + low);
}

int drive_number(char drive_letter) {
  return drive_letter - 'A' + 1;
}

}  // namespace

std::uint16_t cmos_base_memory(Host& host) {
  return cmos_word(host, base_memory_low, base_memory_high);
}

std::uint16_t cmos_extended_memory(Host& host) {
  return cmos_word(host, extended_memory_low, extended_memory_high);
}

std::int32_t memory_present_bytes(std::uint16_t base_kb, std::uint16_t extended_kb) {
  return (static_cast<std::int32_t>(extended_kb) + static_cast<std::int32_t>(base_kb)) *
         bytes_per_kb;
}

std::int32_t disk_requirement_bytes(const Text& script_path) {
  const std::string_view path = script_path.view();
  if (path.find("INSTALL.CMD") != std::string_view::npos) return 1;
  if (path.find("UPGRADE.CMD") != std::string_view::npos) return 2;
  if (path.find("EMPTYDB.CMD") != std::string_view::npos) return 3;
  return 0;
}

Text memory_message(std::int32_t present_bytes, std::int32_t required_bytes) {
  return long_to_text(present_bytes) + " RAM Available, " + long_to_text(required_bytes) +
         " Bytes required...";
}

Text disk_message(std::int32_t free_bytes, std::int32_t required_bytes) {
  return long_to_text(free_bytes) + " Disk Available, " + long_to_text(required_bytes) +
         " Bytes Free required...";
}

void check_resources(InstallState& state, Host& host, std::int32_t required_memory_bytes) {
  const std::int32_t present =
      memory_present_bytes(cmos_base_memory(host), cmos_extended_memory(host));
  if (present < required_memory_bytes) {
    halt_install(state, host, 1, memory_message(present, required_memory_bytes));
  }
  const std::int32_t required_disk = disk_requirement_bytes(state.script_path);
  const std::int32_t free = host.free_space(drive_number(state.dest_drive));
  if (free < required_disk) halt_install(state, host, 1, disk_message(free, required_disk));
}

}  // namespace install
