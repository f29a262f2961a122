#include "dos/testing/test_machine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dos::test_support {

TemporaryDirectory::TemporaryDirectory(std::string_view purpose) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp");
  pattern += '/';
  pattern += purpose;
  pattern += "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  path_ = name.data();
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string read_host_file(const std::filesystem::path& file) {
  std::ifstream input(file, std::ios::binary);
  std::ostringstream contents;
  contents << input.rdbuf();
  return contents.str();
}

TemporaryMachine::TemporaryMachine(std::string_view machine_ini) : directory_("dos-machine") {
  if (machine_ini.empty()) return;
  write_file("machine.ini", machine_ini);
  Result<MachineSettings> settings = load_machine_settings(directory());
  if (settings) {
    for (const auto& [letter, drive] : settings->drives) {
      for (const std::filesystem::path& disk : drive.disks) {
        std::filesystem::create_directories(disk);
      }
    }
  }
}

TemporaryMachine::TemporaryMachine(std::string_view machine_ini,
                                   std::initializer_list<std::string_view> directories)
    : TemporaryMachine(machine_ini) {
  for (std::string_view relative : directories) std::filesystem::create_directories(path(relative));
}

Machine TemporaryMachine::machine() const {
  Result<Machine> opened = Machine::open(directory());
  if (!opened) {
    std::fprintf(stderr, "test machine: %s\n", opened.message().c_str());
    std::abort();
  }
  return std::move(opened).value();
}

std::filesystem::path TemporaryMachine::path(std::string_view relative) const {
  return directory() / std::string(relative);
}

void TemporaryMachine::write_file(std::string_view relative, std::string_view contents) const {
  const std::filesystem::path file = path(relative);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream output(file, std::ios::binary | std::ios::trunc);
  output.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

std::string TemporaryMachine::read_file(std::string_view relative) const {
  return read_host_file(path(relative));
}

bool TemporaryMachine::exists(std::string_view relative) const {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path(relative), ignored));
}

void TemporaryMachine::write_program(std::string_view relative, std::string_view contents) const {
  write_file(relative, contents);
  chmod(path(relative).c_str(), 0755);
}

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  if (const char* previous = std::getenv(name_.c_str())) previous_ = previous;
  if (value) {
    setenv(name_.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedVariable::~ScopedVariable() {
  if (previous_) {
    setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

}  // namespace dos::test_support
