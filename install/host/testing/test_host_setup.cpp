// What a test gives the test host: keys, drives and files, the machine's settings, faults and
// program outcomes; and the machine itself, started at the first call of the host.

#include "install/host/testing/test_host.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <variant>

#include "dos/console/key_script.h"

namespace install {

namespace {

[[noreturn]] void stop_test(const std::string& message) {
  std::fprintf(stderr, "test host: %s\n", message.c_str());
  std::abort();
}

// The host directory of a drive's disk, under the machine directory.
std::string disk_directory(char letter) {
  return std::string(1, static_cast<char>(letter - 'A' + 'a'));
}

// "C:\QV\X.DAT" as the host file c/QV/X.DAT under the machine directory.
std::string relative_path(std::string_view name) {
  if (name.size() < 2 || name[1] != ':') stop_test("not a full DOS name: " + std::string(name));
  std::string path = disk_directory(static_cast<char>(std::toupper(name[0])));
  for (char character : name.substr(2)) path += character == '\\' ? '/' : character;
  return path;
}

}  // namespace

void TestHost::press(std::string_view key_codes) {
  for (char code : key_codes) keys_.push_back(static_cast<std::uint8_t>(code));
}

void TestHost::press_extended(std::uint8_t scan_code) {
  keys_.push_back(0);
  keys_.push_back(scan_code);
}

void TestHost::press_script(std::string_view key_script) {
  const dos::Result<dos::KeyScript> script = dos::parse_key_script(key_script);
  if (!script) stop_test("key script: " + script.message());
  for (const dos::OperatorInput& step : script->steps) {
    const auto* key = std::get_if<dos::BiosKey>(&step);
    if (key == nullptr) stop_test("key script: host commands are the machine's, not a test's");
    if (key->extended()) {
      press_extended(key->scan);
    } else {
      keys_.push_back(key->code);
    }
  }
}

void TestHost::add_drive(char letter, std::optional<std::string> label) {
  const char drive = static_cast<char>(std::toupper(letter));
  std::filesystem::create_directories(machine_.path(disk_directory(drive)));
  const std::string label_file = disk_directory(drive) + "/.label";
  std::filesystem::remove(machine_.path(label_file));
  if (label) machine_.write_file(label_file, *label + "\n");
  drives_[drive].label = std::move(label);
  change_machine();
}

void TestHost::eject_disk(char letter) {
  machine_.machine().eject_disk(letter);
}

void TestHost::set_capacity(char letter, std::size_t bytes) {
  drives_.at(letter).capacity_bytes = bytes;
  change_machine();
}

void TestHost::add_directory(std::string_view name) {
  std::filesystem::create_directories(machine_.path(relative_path(name)));
}

void TestHost::add_file(std::string_view name, std::string_view bytes, ReadOnly read_only) {
  const std::filesystem::path file = machine_.path(relative_path(name));
  if (std::filesystem::exists(file)) {
    std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  std::filesystem::create_directories(file.parent_path());
  machine_.write_file(relative_path(name), bytes);
  if (read_only == ReadOnly::yes) {
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  }
}

void TestHost::fail_reads(std::string_view name) {
  failing_reads_.emplace_back(name);
}

void TestHost::queue_program_outcome(int error, std::uint16_t exit_word) {
  program_outcomes_.push_back({error, exit_word});
}

void TestHost::change_machine() {
  std::string ini = "[drives]\n";
  for (const auto& [letter, drive] : drives_) {
    ini += std::string(1, letter) + " = " + disk_directory(letter) + "\n";
  }
  ini += "[machine]\nbase_memory_kb = " + std::to_string(base_memory_kb) +
         "\nextended_memory_kb = " + std::to_string(extended_memory_kb) +
         "\nvideo_mode = " + std::to_string(mode) + "\n[capacity]\n";
  for (const auto& [letter, drive] : drives_) {
    if (drive.capacity_bytes) {
      ini += std::string(1, letter) + " = " + std::to_string(*drive.capacity_bytes) + "\n";
    }
  }
  machine_.write_file("machine.ini", ini);
  host_.reset();
  open_handles_.clear();
  replacements_.clear();
}

Host& TestHost::inner() const {
  if (!host_) {
    auto& self = const_cast<TestHost&>(*this);
    self.change_machine();
    std::string tail;
    for (const std::string& word : parameters) tail += (tail.empty() ? "" : " ") + word;
    DosHost::StartResult started = DosHost::start(machine_.machine(), tail);
    if (!started.host) stop_test("the machine does not start: " + started.error);
    host_ = std::move(started.host);
  }
  return *host_;
}

}  // namespace install
