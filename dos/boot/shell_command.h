#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dos::boot {

// The command interpreter a boot starts, as SHELL= names it.
struct ShellCommand {
  std::string program;               // the DOS path as written
  std::string tail;                  // its arguments as written: "C:\DOS\ /E:1112 /P"
  std::string comspec;               // what COMSPEC names
  unsigned environment_bytes = 256;  // /E:n as the interpreter takes it
};

// The shell of a SHELL= value: its first word is the program; the first argument that is no
// switch is the directory the interpreter reloads from, which COMSPEC then names it in. None
// when VALUE names no program.
std::optional<ShellCommand> shell_command(std::string_view value);

// The shell a boot starts without SHELL=.
ShellCommand default_shell_command();

// The environment size that /E:n asks for: n rounded up to a multiple of 16 and held to 160
// to 32768 bytes; 256 without /E: or with an n that is no number.
unsigned environment_bytes(std::string_view tail);

}  // namespace dos::boot
