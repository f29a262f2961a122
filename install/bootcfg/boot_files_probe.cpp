// A small installer program for the boot file tests: the title screen, then the boot file
// editor for the destination drive given as the first word of the command tail, then a line
// with reboot_needed and quit on the upper panel and exit code 0. Further words give faults of
// the machine that a test cannot make otherwise:
//   kill-in-write NAME     the program kills itself inside its second write to the new file
//                          that is to replace NAME
//   refuse-open NAME N     the Nth opening of NAME for reading is refused (access denied)
//   refuse-replacement NAME  no new file can be made beside NAME (access denied)
//   read-fault NAME N      the third read of the Nth opening of NAME for reading is a read
//                          fault, which ends the program as the machine does
//   heap-taken BYTES       that much of the heap is taken before the editor starts

#include <csignal>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "install/bootcfg/boot_files.h"
#include "install/control/install_state.h"
#include "install/control/screen_save.h"
#include "install/control/screens.h"
#include "install/control/text.h"
#include "install/host/host_start.h"

namespace {

using install::FileAccess;
using install::OpenedFile;

// The machine's host, passing everything on, with the faults the command tail asks for.
class FaultyHost final : public install::Host {
 public:
  explicit FaultyHost(install::Host& inner) : inner_(inner) {}

  std::string kill_in_write;
  std::string refused_open;
  int refused_open_count = 0;
  std::string refused_replacement;
  std::string read_fault;
  int read_fault_count = 0;

  void write(std::string_view text) override { inner_.write(text); }
  void set_window(install::WindowCorners corners) override { inner_.set_window(corners); }
  install::WindowCorners window() const override { return inner_.window(); }
  void clear_window() override { inner_.clear_window(); }
  void set_cursor(int column, int row) override { inner_.set_cursor(column, row); }
  int cursor_column() const override { return inner_.cursor_column(); }
  int cursor_row() const override { return inner_.cursor_row(); }
  void set_text_attribute(std::uint8_t attribute) override { inner_.set_text_attribute(attribute); }
  std::uint8_t text_attribute() const override { return inner_.text_attribute(); }
  int video_mode() const override { return inner_.video_mode(); }
  std::span<std::uint8_t> screen_memory(std::uint16_t segment) override {
    return inner_.screen_memory(segment);
  }
  std::uint8_t read_key() override { return inner_.read_key(); }
  bool key_waiting() override { return inner_.key_waiting(); }
  void sound(unsigned hz) override { inner_.sound(hz); }
  void no_sound() override { inner_.no_sound(); }
  void delay(unsigned milliseconds) override { inner_.delay(milliseconds); }
  std::string get_environment(std::string_view name) override {
    return inner_.get_environment(name);
  }
  void run_program(std::string_view program, std::string_view tail) override {
    inner_.run_program(program, tail);
  }
  int last_host_error() const override { return inner_.last_host_error(); }
  std::uint16_t program_exit_code() const override { return inner_.program_exit_code(); }
  std::optional<install::FoundFile> find_first(std::string_view pattern,
                                               std::uint8_t attributes) override {
    return inner_.find_first(pattern, attributes);
  }
  std::int32_t free_space(int drive_number) override { return inner_.free_space(drive_number); }
  int make_directory(std::string_view path) override { return inner_.make_directory(path); }
  int change_directory(std::string_view path) override { return inner_.change_directory(path); }
  std::string current_directory() override { return inner_.current_directory(); }
  OpenedFile open_file(std::string_view name, FileAccess access) override {
    if (access == FileAccess::read && name == refused_open && --refused_open_count == 0) {
      return {-1, install::dos_error::access_denied};
    }
    const OpenedFile opened = inner_.open_file(name, access);
    if (access == FileAccess::read && name == read_fault && --read_fault_count == 0) {
      faulty_handle_ = opened.handle;
    }
    return opened;
  }
  OpenedFile create_file(std::string_view name) override { return inner_.create_file(name); }
  std::size_t read_block(int handle, std::span<std::byte> buffer) override {
    if (handle == faulty_handle_ && ++faulty_reads_ == 3) {
      inner_.io_error_stop(install::io_error::disk_read);
    }
    return inner_.read_block(handle, buffer);
  }
  std::size_t write_block(int handle, std::span<const std::byte> bytes) override {
    const std::size_t written = inner_.write_block(handle, bytes);
    if (replacements_.contains(handle) && replacements_.at(handle) == kill_in_write &&
        ++replacement_writes_ == 2) {
      std::raise(SIGKILL);
    }
    return written;
  }
  std::optional<std::string> read_line(int handle) override { return inner_.read_line(handle); }
  void close_file(int handle) override { inner_.close_file(handle); }
  int delete_file(std::string_view name) override { return inner_.delete_file(name); }
  bool file_present(std::string_view name) override { return inner_.file_present(name); }
  bool same_file(std::string_view first, std::string_view second) override {
    return inner_.same_file(first, second);
  }
  OpenedFile create_replacement(std::string_view target) override {
    if (target == refused_replacement) return {-1, install::dos_error::access_denied};
    const OpenedFile created = inner_.create_replacement(target);
    if (created.ok()) replacements_[created.handle] = std::string(target);
    return created;
  }
  int commit_replacement(int handle) override {
    replacements_.erase(handle);
    return inner_.commit_replacement(handle);
  }
  void discard_replacement(int handle) override {
    replacements_.erase(handle);
    inner_.discard_replacement(handle);
  }
  std::optional<install::HeapBlock> take_heap(std::size_t bytes) override {
    return inner_.take_heap(bytes);
  }
  std::uint8_t read_cmos(std::uint8_t register_index) override {
    return inner_.read_cmos(register_index);
  }
  int parameter_count() const override { return inner_.parameter_count(); }
  std::string parameter(int index) const override { return inner_.parameter(index); }
  void swap_spawn_init(std::string_view swap_directory, int swap_kinds, int minimum_resident,
                       int stack_setting) override {
    inner_.swap_spawn_init(swap_directory, swap_kinds, minimum_resident, stack_setting);
  }
  void swap_interrupt_vectors() override { inner_.swap_interrupt_vectors(); }
  int swap_spawn(std::string_view program, std::string_view tail, int environment) override {
    return inner_.swap_spawn(program, tail, environment);
  }

 protected:
  void stop_with_io_error(int error_code) override { inner_.io_error_stop(error_code); }
  void stop_with_exit_code(int exit_code) override { inner_.end_program(exit_code); }

 private:
  install::Host& inner_;
  std::map<int, std::string> replacements_;  // the targets of the open replacements
  int replacement_writes_ = 0;
  int faulty_handle_ = -1;
  int faulty_reads_ = 0;
};

[[noreturn]] void run_probe(install::Host& machine_host) {
  FaultyHost host(machine_host);
  std::vector<install::HeapBlock> taken;
  for (int word = 2; word <= host.parameter_count(); ++word) {
    const std::string option = host.parameter(word);
    if (option == "kill-in-write") host.kill_in_write = host.parameter(word + 1);
    if (option == "refuse-open") {
      host.refused_open = host.parameter(word + 1);
      host.refused_open_count = std::stoi(host.parameter(word + 2));
    }
    if (option == "read-fault") {
      host.read_fault = host.parameter(word + 1);
      host.read_fault_count = std::stoi(host.parameter(word + 2));
    }
    if (option == "refuse-replacement") host.refused_replacement = host.parameter(word + 1);
    if (option == "heap-taken") {
      if (auto block = host.take_heap(std::stoul(host.parameter(word + 1)))) {
        taken.push_back(std::move(*block));
      }
    }
  }
  install::InstallState state;
  state.saved_screen = install::save_screen(host);
  install::init_install_state(state, host);
  state.dest_drive = host.parameter(1).empty() ? 'C' : host.parameter(1)[0];
  const install::Text drive(state.dest_drive);
  state.path_additions = install::Text(";") + drive + ":\\QV\\BIN;" + drive + ":\\QV\\APPS;" +
                         drive + ":\\INFORMIX\\BIN";
  state.install_incomplete = false;
  state.quit = true;  // as the script's Quit command leaves it
  install::show_banner(state, host);
  install::configure_boot_files(state, host);
  host.write_line(std::string("   reboot_needed ") + (state.reboot_needed ? "1" : "0") + " quit " +
                  (state.quit ? "1" : "0"));
  host.end_program(0);
}

}  // namespace

int main(int argc, char** argv) {
  install::HostStart started = install::start_host(argc, argv);
  if (!started.host) return 1;
  run_probe(*started.host);
}
