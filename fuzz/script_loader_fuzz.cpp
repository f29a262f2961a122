// Loads install script files into heap records on the test host, echoing each line as debug
// letter 0 does. Every loaded line must fit the 255 characters of the line it came from, and
// freeing the script must give every record back to the heap.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_fault.h"
#include "install/control/install_state.h"
#include "install/host/testing/test_host.h"
#include "install/script/script_loader.h"

namespace {

constexpr std::size_t heap_bytes = 73728;  // the installer's heap budget

using fuzzing::fault;

void check_line(const install::ScriptLine& line) {
  std::size_t length = line.operation.length();
  for (const install::Text* field : {&line.source, &line.destination, &line.parameters}) {
    if (!field->empty()) length += 1 + field->length();
  }
  if (length > install::Text::max_length) fault("a loaded line longer than 255", line.operation);
  if (line.operation.empty()) fault("a loaded line without its command word", line.source);
  for (const install::Text* field :
       {&line.operation, &line.source, &line.destination, &line.parameters}) {
    for (char character : field->view()) {
      if (character == ';' || (character >= 'a' && character <= 'z')) {
        fault("a field as the file wrote it", field->view());
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One machine for the inputs of a run; a halt leaves the script open, so the next input
  // after one gets a new machine.
  static std::unique_ptr<install::TestHost> machine_host;
  if (!machine_host) {
    machine_host = std::make_unique<install::TestHost>();
    machine_host->set_heap_capacity(heap_bytes);
    machine_host->add_drive('A');
  }
  install::TestHost& host = *machine_host;
  host.events.clear();
  host.key_wait_screens.clear();
  bool halted = false;
  host.add_file("A:\\INSTALL.CMD", std::string_view(reinterpret_cast<const char*>(data), size));
  install::InstallState state;
  state.source_drive = 'A';
  state.dest_drive = 'C';
  state.debug_mode = '0';
  install::InstallScript script;
  try {
    install::load_script(state, host, "A:\\INSTALL.CMD", script);
  } catch (const install::ProgramEnded&) {
    halted = true;
    // The heap could not hold the next line: the installer halts, as it should.
    if (host.heap_in_use() + install::script_line_record_bytes <= heap_bytes) {
      fault("halted with room on the heap", std::to_string(host.heap_in_use()));
    }
  }
  for (std::size_t index = 0; index < script.line_count(); ++index) check_line(script.line(index));
  install::dispose_script(state, host, script);
  if (host.heap_in_use() != 0)
    fault("records left on the heap", std::to_string(host.heap_in_use()));
  if (halted) machine_host.reset();
  return 0;
}
