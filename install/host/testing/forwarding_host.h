#pragma once

#include "install/host/host.h"

namespace install {

// A host that passes every call to another one. Test probes derive from it and override only
// the calls they watch or change, such as a read that fails or a key read before a program.
class ForwardingHost : public Host {
 public:
  explicit ForwardingHost(Host& inner) : inner_(inner) {}

  void write(std::string_view text) override { inner_.write(text); }
  void set_window(WindowCorners corners) override { inner_.set_window(corners); }
  WindowCorners window() const override { return inner_.window(); }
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
  std::optional<FoundFile> find_first(std::string_view pattern, std::uint8_t attributes) override {
    return inner_.find_first(pattern, attributes);
  }
  std::int32_t free_space(int drive_number) override { return inner_.free_space(drive_number); }
  int make_directory(std::string_view path) override { return inner_.make_directory(path); }
  int change_directory(std::string_view path) override { return inner_.change_directory(path); }
  std::string current_directory() override { return inner_.current_directory(); }
  OpenedFile open_file(std::string_view name, FileAccess access) override {
    return inner_.open_file(name, access);
  }
  OpenedFile create_file(std::string_view name) override { return inner_.create_file(name); }
  std::size_t read_block(int handle, std::span<std::byte> buffer) override {
    return inner_.read_block(handle, buffer);
  }
  std::optional<std::size_t> try_read_block(int handle, std::span<std::byte> buffer) override {
    return inner_.try_read_block(handle, buffer);
  }
  std::size_t write_block(int handle, std::span<const std::byte> bytes) override {
    return inner_.write_block(handle, bytes);
  }
  std::optional<std::string> read_line(int handle) override { return inner_.read_line(handle); }
  void close_file(int handle) override { inner_.close_file(handle); }
  int delete_file(std::string_view name) override { return inner_.delete_file(name); }
  bool file_present(std::string_view name) override { return inner_.file_present(name); }
  bool same_file(std::string_view first, std::string_view second) override {
    return inner_.same_file(first, second);
  }
  OpenedFile create_replacement(std::string_view target) override {
    return inner_.create_replacement(target);
  }
  int commit_replacement(int handle) override { return inner_.commit_replacement(handle); }
  void discard_replacement(int handle) override { inner_.discard_replacement(handle); }
  std::optional<HeapBlock> take_heap(std::size_t bytes) override { return inner_.take_heap(bytes); }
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
  Host& inner() { return inner_; }

 private:
  Host& inner_;
};

}  // namespace install
