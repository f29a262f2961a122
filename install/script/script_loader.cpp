#include "install/script/script_loader.h"

#include <optional>
#include <string>

#include "install/control/halt.h"
#include "install/control/prompts.h"
#include "install/control/screens.h"
#include "install/script/script_line.h"

namespace install {

namespace {

constexpr int halt_exit_code = 1;
// Records at or below this linear address would lie over the interrupt vectors and DOS's own
// data: a heap that gives one is broken.
constexpr std::uint32_t lowest_record_address = 4096;

namespace listing_colour {
constexpr int light_green = 10;
constexpr int light_cyan = 11;
constexpr int yellow = 14;
}  // namespace listing_colour

bool echoes_loaded_lines(char debug_mode) {
  return debug_mode == '0' || debug_mode == 'A';
}

bool lists_disposed_lines(char debug_mode) {
  return debug_mode == '1' || debug_mode == 'A';
}

HeapBlock take_line_record(InstallState& state, Host& host) {
  std::optional<HeapBlock> record = host.take_heap(script_line_record_bytes);
  if (!record) halt_install(state, host, halt_exit_code, "Cannot allocate memory for script...");
  if (record->linear_address() <= lowest_record_address) {
    halt_install(state, host, halt_exit_code, "Invalid Low memory allocated for script...");
  }
  return std::move(*record);
}

void set_listing_colour(const InstallState& state, Host& host, int colour) {
  host.set_text_colours(colour, state.background_colour);
}

// One field as the listing shows it, such as " O: >>", the text and "<< ", in COLOUR.
void write_listed_field(const InstallState& state, Host& host, int colour, std::string_view label,
                        const Text& field, std::string_view after) {
  set_listing_colour(state, host, colour);
  host.write(label);
  host.write(field);
  host.write(after);
}

}  // namespace

bool lists_script_before_running(char debug_mode) {
  return debug_mode == '2' || debug_mode == 'A' || debug_mode == 'D' || debug_mode == 'X';
}

void load_script(InstallState& state, Host& host, const Text& path, InstallScript& script) {
  const OpenedFile file = host.open_file(path, FileAccess::read);
  if (!file.ok()) halt_install(state, host, halt_exit_code, "Error Reading " + path + "...");
  while (const std::optional<std::string> file_line = host.read_line(file.handle)) {
    const Text normalised =
        normalise_script_line(Text(*file_line), state.source_drive, state.dest_drive);
    if (echoes_loaded_lines(state.debug_mode)) host.write_line(normalised);
    const std::optional<ScriptLine> line = split_script_line(normalised);
    if (!line) continue;
    script.append(take_line_record(state, host), *line);
  }
  host.close_file(file.handle);
}

void dump_script(InstallState& state, Host& host, const InstallScript& script) {
  show_upper_panel(state, host);
  host.clear_window();
  set_listing_colour(state, host, listing_colour::light_cyan);
  host.write_line("   Dumping Script");
  for (std::size_t index = 0; index < script.line_count(); ++index) {
    const ScriptLine line = script.line(index);
    write_listed_field(state, host, listing_colour::light_green, " O: >>", line.operation, "<< ");
    write_listed_field(state, host, listing_colour::light_cyan, " S: >>", line.source, "<< ");
    host.end_line();
    write_listed_field(state, host, listing_colour::light_green, " D: >>", line.destination, "<<");
    write_listed_field(state, host, listing_colour::light_cyan, " P: >>", line.parameters, "<<");
    host.end_line();
    set_listing_colour(state, host, listing_colour::yellow);
    host.write(" Press a key...");
    state.last_key = static_cast<char>(host.read_key());
    if (host.key_waiting()) state.last_key = static_cast<char>(host.read_key());
    host.end_line();
    host.clear_window();
  }
  set_listing_colour(state, host, listing_colour::yellow);
  host.end_line();
  host.end_line();
  host.write("   Continue ? Y/N");
  // Every key answers; an extended key counts as itself, never as the letter of its scan code.
  KeySet any_key;
  any_key.add_range(0, 255);
  const std::uint8_t answer = read_upper_key_in(host, any_key);
  state.last_key = static_cast<char>(answer);
  host.end_line();
  if (answer == 'N') state.quit = true;
}

void dispose_script(InstallState& state, Host& host, InstallScript& script) {
  while (!script.empty()) {
    if (lists_disposed_lines(state.debug_mode)) {
      host.write("   Disposing ");
      host.write_line(script.line(script.line_count() - 1).source);
    }
    script.remove_last();
  }
}

}  // namespace install
