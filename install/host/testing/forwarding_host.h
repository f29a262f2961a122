#pragma once

#include "install/host/host.h"

namespace install {

// A host that passes every call to another one. Test probes and the unit tests' host derive
// from it and override only the calls they watch or change, such as a read that fails or a key
// read before a program.
class ForwardingHost : public Host {
 public:
  explicit ForwardingHost(Host& inner) : inner_(&inner) {}

  void write(std::string_view text) override { inner().write(text); }
  void set_window(WindowCorners corners) override { inner().set_window(corners); }
  WindowCorners window() const override { return inner().window(); }
  void clear_window() override { inner().clear_window(); }
  void set_cursor(int column, int row) override { inner().set_cursor(column, row); }
  int cursor_column() const override { return inner().cursor_column(); }
  int cursor_row() const override { return inner().cursor_row(); }
  void set_text_attribute(std::uint8_t attribute) override {
    inner().set_text_attribute(attribute);
  }
  std::uint8_t text_attribute() const override { return inner().text_attribute(); }
  int video_mode() const override { return inner().video_mode(); }
  std::span<std::uint8_t> screen_memory(std::uint16_t segment) override {
    return inner().screen_memory(segment);
  }
  std::uint8_t read_key() override { return inner().read_key(); }
  bool key_waiting() override { return inner().key_waiting(); }
  void sound(unsigned hz) override { inner().sound(hz); }
  void no_sound() override { inner().no_sound(); }
  void delay(unsigned milliseconds) override { inner().delay(milliseconds); }
  std::string get_environment(std::string_view name) override {
    return inner().get_environment(name);
  }
  void run_program(std::string_view program, std::string_view tail) override {
    inner().run_program(program, tail);
  }
  int last_host_error() const override { return inner().last_host_error(); }
  std::uint16_t program_exit_code() const override { return inner().program_exit_code(); }
  std::optional<FoundFile> find_first(std::string_view pattern, std::uint8_t attributes) override {
    return inner().find_first(pattern, attributes);
  }
  std::int32_t free_space(int drive_number) override { return inner().free_space(drive_number); }
  int make_directory(std::string_view path) override { return inner().make_directory(path); }
  int change_directory(std::string_view path) override { return inner().change_directory(path); }
  std::string current_directory() override { return inner().current_directory(); }
  OpenedFile open_file(std::string_view name, FileAccess access) override {
    return inner().open_file(name, access);
  }
  OpenedFile create_file(std::string_view name) override { return inner().create_file(name); }
  std::size_t read_block(int handle, std::span<std::byte> buffer) override {
    return inner().read_block(handle, buffer);
  }
  std::optional<std::size_t> try_read_block(int handle, std::span<std::byte> buffer) override {
    return inner().try_read_block(handle, buffer);
  }
  std::size_t write_block(int handle, std::span<const std::byte> bytes) override {
    return inner().write_block(handle, bytes);
  }
  std::optional<std::string> read_line(int handle) override { return inner().read_line(handle); }
  void close_file(int handle) override { inner().close_file(handle); }
  int delete_file(std::string_view name) override { return inner().delete_file(name); }
  bool file_present(std::string_view name) override { return inner().file_present(name); }
  bool same_file(std::string_view first, std::string_view second) override {
    return inner().same_file(first, second);
  }
  OpenedFile create_replacement(std::string_view target) override {
    return inner().create_replacement(target);
  }
  int commit_replacement(int handle) override { return inner().commit_replacement(handle); }
  void discard_replacement(int handle) override { inner().discard_replacement(handle); }
  std::optional<HeapBlock> take_heap(std::size_t bytes) override {
    return inner().take_heap(bytes);
  }
  std::uint8_t read_cmos(std::uint8_t register_index) override {
    return inner().read_cmos(register_index);
  }
  int parameter_count() const override { return inner().parameter_count(); }
  std::string parameter(int index) const override { return inner().parameter(index); }
  void swap_spawn_init(std::string_view swap_directory, int swap_kinds, int minimum_resident,
                       int stack_setting) override {
    inner().swap_spawn_init(swap_directory, swap_kinds, minimum_resident, stack_setting);
  }
  void swap_interrupt_vectors() override { inner().swap_interrupt_vectors(); }
  int swap_spawn(std::string_view program, std::string_view tail, int environment) override {
    return inner().swap_spawn(program, tail, environment);
  }

 protected:
  // For a host that makes the one it passes calls to itself, and gives it through inner.
  ForwardingHost() = default;
  void stop_with_io_error(int error_code) override { inner().io_error_stop(error_code); }
  void stop_with_exit_code(int exit_code) override { inner().end_program(exit_code); }
  virtual Host& inner() const { return *inner_; }

 private:
  Host* inner_ = nullptr;
};

}  // namespace install
