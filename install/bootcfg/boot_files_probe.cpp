// A small installer program for the boot file tests: the title screen, then the boot file
// editor for the destination drive given as the first word of the command tail, then a line
// with reboot_needed and quit on the upper panel and exit code 0. Further words give faults of
// the machine that a test cannot make otherwise:
//   kill-in-write NAME     the program kills itself inside its second write to the new file
//                          that is to replace NAME
//   refuse-open NAME N     the Nth opening of NAME for reading is refused (access denied)
//   refuse-replacement NAME  no new file can be made beside NAME (access denied)
//   read-fault NAME N      the third read of the Nth opening of NAME for reading fails
//   heap-taken BYTES       that much of the heap is taken before the editor starts

#include <csignal>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "install/bootcfg/autoexec_rewrite.h"
#include "install/bootcfg/boot_files.h"
#include "install/control/install_state.h"
#include "install/control/screen_save.h"
#include "install/control/screens.h"
#include "install/control/text.h"
#include "install/host/host_start.h"
#include "install/host/testing/forwarding_host.h"

namespace {

using install::FileAccess;

using install::OpenedFile;

// The machine's host, passing everything on, with the faults the command tail asks for.
class FaultyHost final : public install::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  std::string kill_in_write;
  std::string refused_open;
  int refused_open_count = 0;
  std::string refused_replacement;
  std::string read_fault;
  int read_fault_count = 0;
  OpenedFile open_file(std::string_view name, FileAccess access) override {
    if (access == FileAccess::read && name == refused_open && --refused_open_count == 0) {
      return {-1, install::dos_error::access_denied};
    }
    const OpenedFile opened = inner().open_file(name, access);
    if (access == FileAccess::read && name == read_fault && --read_fault_count == 0) {
      faulty_handle_ = opened.handle;
    }
    return opened;
  }
  std::optional<std::size_t> try_read_block(int handle, std::span<std::byte> buffer) override {
    if (handle == faulty_handle_ && ++faulty_reads_ == 3) return std::nullopt;
    return inner().try_read_block(handle, buffer);
  }
  std::size_t write_block(int handle, std::span<const std::byte> bytes) override {
    const std::size_t written = inner().write_block(handle, bytes);
    if (replacements_.contains(handle) && replacements_.at(handle) == kill_in_write &&
        ++replacement_writes_ == 2) {
      std::raise(SIGKILL);
    }
    return written;
  }
  OpenedFile create_replacement(std::string_view target) override {
    if (target == refused_replacement) return {-1, install::dos_error::access_denied};
    const OpenedFile created = inner().create_replacement(target);
    if (created.ok()) replacements_[created.handle] = std::string(target);
    return created;
  }
  int commit_replacement(int handle) override {
    replacements_.erase(handle);
    return inner().commit_replacement(handle);
  }
  void discard_replacement(int handle) override {
    replacements_.erase(handle);
    inner().discard_replacement(handle);
  }

 private:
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
  state.path_additions = install::path_additions_for(state.dest_drive);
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
