#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dos/machine.h"
#include "dos/result.h"

namespace dos {

// A DOS program found on a drive: a host executable (ELF or "#!" script).
struct ProgramFile {
  std::string dos;  // "C:\COMMAND.COM"
  std::filesystem::path host;
  bool batch = false;  // a .BAT file, run by the command interpreter (COMSPEC)
};

// Finds PROGRAM by its DOS path, trying .COM, .EXE and .BAT in that order when it has no
// extension. Errors: 2 not found, 3 path not found, 15 invalid drive, 152 drive not ready.
Result<ProgramFile> find_program(const Machine& machine, std::string_view program);

// Host files for a child's standard streams (NUL is /dev/null); none: inherited.
struct StandardStreams {
  std::optional<std::filesystem::path> input;
  std::optional<std::filesystem::path> output;
  bool append_output = false;
};

// Starts PROGRAM with its command tail as the one argument (none when the tail is empty) and
// waits for it. Its exit word tells how it ended: the exit status in the low byte, 0 (normal)
// or 1 (ended by a signal) in the high byte; the DOS error code when it could not be started. The
// child sees the machine through DOS_MACHINE, and does not inherit DOS_KEYS or DOS_TRANSCRIPT.
// It starts in the host folder of the current directory of the current drive, where its
// relative names belong (error 3 when that directory is gone).
// Nothing passes through a host shell. The caller hands the terminal over (Console::run_program
// does).
Result<std::uint16_t> run_program(const Machine& machine, std::string_view program,
                                  std::string_view tail, const StandardStreams& streams = {});

// The command tail of the running program: its arguments joined with blanks.
std::string command_tail(int argc, char** argv);
// Whether TAIL is "/?" alone (blanks around it aside): the program is asked for its help.
bool asks_for_help(std::string_view tail);

}  // namespace dos
