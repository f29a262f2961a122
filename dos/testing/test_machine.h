#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "dos/machine.h"

namespace dos::test_support {

// A fresh directory under the host's temporary directory (TMPDIR, else /tmp), removed with
// everything in it when it is dropped. PURPOSE begins its name, to tell leftovers apart.
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(std::string_view purpose = "suite-test");
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory();

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The whole of a host file as bytes; empty when it is missing.
std::string read_host_file(const std::filesystem::path& file);

// A DOS machine in a fresh temporary directory, for tests: machine.ini as given, the disk
// directories it names made, and everything removed again when it is dropped.
class TemporaryMachine {
 public:
  static constexpr std::string_view one_fixed_drive = "[drives]\nc = c\n";
  static constexpr std::string_view fixed_and_floppy = "[drives]\na = disks/one disks/two\nc = c\n";

  // An empty MACHINE_INI text writes no machine.ini at all.
  explicit TemporaryMachine(std::string_view machine_ini = one_fixed_drive);
  // The same with DIRECTORIES made too, named relative to the machine directory ("c/QV").
  TemporaryMachine(std::string_view machine_ini,
                   std::initializer_list<std::string_view> directories);
  TemporaryMachine(const TemporaryMachine&) = delete;
  TemporaryMachine& operator=(const TemporaryMachine&) = delete;

  const std::filesystem::path& directory() const { return directory_.path(); }
  // The machine as a program opens it; a machine.ini that cannot be read stops the test
  // program with its message, since every test after it would be meaningless.
  Machine machine() const;

  // Host files under the machine directory, named relative to it ("c/QV/VERS.DAT").
  std::filesystem::path path(std::string_view relative) const;
  void write_file(std::string_view relative, std::string_view contents) const;
  std::string read_file(std::string_view relative) const;  // empty when missing
  bool exists(std::string_view relative) const;
  // An executable file, such as a "#!/bin/sh" script that stands for a DOS program.
  void write_program(std::string_view relative, std::string_view contents) const;

 private:
  TemporaryDirectory directory_;
};

// Sets an environment variable (or unsets it, for no value) until the end of the scope.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value);
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable();

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace dos::test_support
