// Reads CONFIG.SYS texts as a boot does, with the startup menu answered by each of its items in
// turn. Beyond crashes: FILES= and the environment size stay in their ranges, every message
// that names a line names one of the file's, the menu offers at most nine choices of blocks
// the file has, and the chosen block is what CONFIG holds (unless the file sets CONFIG itself).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/boot/boot_plan.h"
#include "dos/boot/config_lines.h"
#include "dos/boot/startup_menu.h"
#include "fuzz_fault.h"

namespace {

using fuzzing::fault;

// Half the names are there, so that both answers of the lookup are taken.
bool half_the_names(std::string_view path) {
  return path.size() % 2 == 0;
}

void check_plan(const dos::boot::ConfigPlan& plan, std::string_view text, std::size_t line_count) {
  if (plan.files < 8 || plan.files > 255) fault("FILES out of range", text);
  if (plan.shell) {
    const unsigned bytes = plan.shell->environment_bytes;
    if (bytes < 160 || bytes > 32768 || bytes % 16 != 0) fault("environment size", text);
    if (plan.shell->program.empty()) fault("a shell without a program", text);
  }
  constexpr std::string_view line_message = "Error in CONFIG.SYS line ";
  for (const std::string& message : plan.messages) {
    if (message.empty()) fault("an empty message", text);
    if (!message.starts_with(line_message)) continue;
    const std::size_t line = std::stoul(message.substr(line_message.size()));
    if (line == 0 || line > line_count) fault("a line the file does not have", text, message);
  }
}

// Whether a SET statement of FILE sets CONFIG itself, as the file may.
bool sets_config(const dos::boot::ConfigFile& file) {
  for (const dos::boot::Statement& statement : file.statements) {
    if (statement.command != dos::boot::Command::set) continue;
    const std::string_view name =
        std::string_view(statement.value).substr(0, statement.value.find('='));
    if (dos::boot::upper_case(dos::boot::trimmed(name)) == "CONFIG") return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t line_count = dos::boot::split_config_lines(text).size();
  const dos::boot::MachineLookups lookups{half_the_names, half_the_names};
  const dos::boot::ConfigFile file = dos::boot::read_config_file(text);
  const std::optional<dos::boot::StartupMenu> menu = dos::boot::startup_menu(file);
  if (!menu) {
    check_plan(dos::boot::plan_config(file, std::nullopt, lookups), text, line_count);
    return 0;
  }
  if (menu->items.empty() || menu->items.size() > 9) fault("menu size", text);
  if (menu->default_choice < 1 || menu->default_choice > static_cast<int>(menu->items.size())) {
    fault("default choice", text);
  }
  for (const dos::boot::MenuItem& item : menu->items) {
    if (!file.has_block(item.block)) fault("an item without its block", text, item.block);
    const dos::boot::ConfigPlan plan = dos::boot::plan_config(file, item.block, lookups);
    check_plan(plan, text, line_count);
    if (!sets_config(file) && (plan.variables.empty() || plan.variables.front().name != "CONFIG" ||
                               plan.variables.front().value != item.block)) {
      fault("CONFIG is not the chosen block", text, item.block);
    }
  }
  return 0;
}
