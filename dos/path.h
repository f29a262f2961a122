#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "dos/machine.h"
#include "dos/result.h"

namespace dos {

// The DOS devices, found by name in any directory and with any extension. Nothing is attached
// to the printer and serial ports or to the clock: writing to them fails, as on a PC with no
// printer or modem.
enum class Device {
  none,
  nul,      // swallows output, reads as empty
  con,      // the program's own standard streams
  printer,  // PRN, LPT1 to LPT4
  serial,   // AUX, COM1 to COM4
  clock,    // CLOCK$
};

// A DOS path resolved on the host.
struct ResolvedPath {
  char drive = 'C';
  std::string dos;             // full DOS path in upper case: "C:\QV\BIN\WARMBOOT.EXE"
  std::filesystem::path host;  // the host file or directory it names (may not exist yet)
  bool exists = false;
  bool is_link = false;  // the last name's host entry is a link (it may lead nowhere)
  Device device = Device::none;
};

// Resolves a DOS path, absolute or relative to the machine's current drive and directory.
// Existing names are found without regard to case; a missing last name is given in upper case
// (as DOS creates it), a missing directory before it is error 3. Paths never leave the drive's
// root, and a host link that leads outside it is error 5. Names beginning with "." are never
// found. Errors: 15 invalid drive, 152 empty floppy drive, 3 path not found, 5 access denied.
Result<ResolvedPath> resolve_path(const Machine& machine, std::string_view dos_path);

// The full DOS form of a path without touching the disk: drive, "\", ".." and "." applied,
// upper case, trailing dots dropped. Errors: 15 invalid drive, 3 a malformed path.
Result<std::string> full_dos_path(const Machine& machine, std::string_view dos_path);

// The DOS directory of DRIVE that is current: "C:\QV"; "C:\" at the root.
std::string current_directory(const Machine& machine, char drive);

}  // namespace dos
