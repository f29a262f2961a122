#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/files.h"
#include "dos/machine.h"

namespace shell {

class Interpreter;

// An internal command: does its work with the interpreter's streams and machine and returns
// its exit status, 0 when done and 1 when it failed (IF and CALL pass on the status of what
// they ran). The table of them by name is in command_table.h.
using InternalCommand = int (*)(Interpreter& interpreter, std::string_view arguments);

// The commands that work with the interpreter itself and with the environment.
int echo_command(Interpreter& interpreter, std::string_view arguments);
int remark_command(Interpreter& interpreter, std::string_view arguments);
int set_command(Interpreter& interpreter, std::string_view arguments);
int path_command(Interpreter& interpreter, std::string_view arguments);
int prompt_command(Interpreter& interpreter, std::string_view arguments);
int clear_screen_command(Interpreter& interpreter, std::string_view arguments);
int version_command(Interpreter& interpreter, std::string_view arguments);
int volume_command(Interpreter& interpreter, std::string_view arguments);
int pause_command(Interpreter& interpreter, std::string_view arguments);
int exit_command(Interpreter& interpreter, std::string_view arguments);
int goto_command(Interpreter& interpreter, std::string_view arguments);
int shift_command(Interpreter& interpreter, std::string_view arguments);
int if_command(Interpreter& interpreter, std::string_view arguments);
int call_command(Interpreter& interpreter, std::string_view arguments);
int for_command(Interpreter& interpreter, std::string_view arguments);
int load_high_command(Interpreter& interpreter, std::string_view arguments);
int code_page_command(Interpreter& interpreter, std::string_view arguments);

// BREAK and VERIFY: the machine's two ON/OFF switches.
int break_command(Interpreter& interpreter, std::string_view arguments);
int verify_command(Interpreter& interpreter, std::string_view arguments);

// The commands that work with files and directories.
int change_directory_command(Interpreter& interpreter, std::string_view arguments);
int make_directory_command(Interpreter& interpreter, std::string_view arguments);
int remove_directory_command(Interpreter& interpreter, std::string_view arguments);
int delete_command(Interpreter& interpreter, std::string_view arguments);
int copy_command(Interpreter& interpreter, std::string_view arguments);
int rename_command(Interpreter& interpreter, std::string_view arguments);
int type_command(Interpreter& interpreter, std::string_view arguments);
int directory_command(Interpreter& interpreter, std::string_view arguments);
int move_command(Interpreter& interpreter, std::string_view arguments);

// DATE and TIME: show the machine's clock and ask for a new value.
int date_command(Interpreter& interpreter, std::string_view arguments);
int time_command(Interpreter& interpreter, std::string_view arguments);

// Ctrl-Z: where a text file ends, and what COPY writes at the end of joined text.
inline constexpr std::uint8_t end_of_file = 26;

// Copies SOURCE from where it stands to the end of TARGET: all of it, or as text, up to its
// first Ctrl-Z. Where it stops short, ERROR is the DOS code of the call that failed; a write
// cut short by a full disk is disk_write.
struct CopyResult {
  enum class Stop { done, reading, writing } stop = Stop::done;
  int error = 0;
  bool done() const { return stop == Stop::done; }
};
enum class CopyMode { binary, text };
CopyResult copy_bytes(dos::File& source, dos::File& target, CopyMode mode = CopyMode::binary);

// Whether FROM and TO are one file on the host, whatever DOS names lead to it: a drive listed
// twice, or a host link. False when either is missing or a device.
bool same_host_file(const dos::Machine& machine, std::string_view from, std::string_view to);

// The files that a source of COPY, MOVE or FOR names: with wildcards, each match with the
// source's directory (none when nothing matches); without, the name itself.
std::vector<std::string> source_files(const dos::Machine& machine, std::string_view source);
// The files of each of SOURCES in turn (COPY's "+" join, FOR's set).
std::vector<std::string> source_files(const dos::Machine& machine,
                                      const std::vector<std::string>& sources);

// IF EXIST: a file (not a directory) of that name, or one matching its wildcards; "DIR\NUL"
// exists exactly when the directory does.
bool file_exists(const dos::Machine& machine, std::string_view path);

// What VER shows and $V gives.
std::string version_text();

}  // namespace shell
