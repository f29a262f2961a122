#include "dos/boot/config_boot.h"

#include <array>
#include <filesystem>
#include <span>

#include "dos/boot/boot_plan.h"
#include "dos/boot/startup_menu.h"
#include "dos/files.h"
#include "dos/open_files.h"
#include "dos/program.h"
#include "dos/search.h"

namespace dos::boot {

namespace {

constexpr std::string_view config_sys_path = "C:\\CONFIG.SYS";
constexpr std::uint8_t normal_attribute = 0x07;

// The bytes of CONFIG.SYS; empty when it is missing or cannot be read, as DOS then boots
// with its defaults.
std::string config_sys_bytes(const Machine& machine) {
  Result<File> file = open_file(machine, config_sys_path, Access::read);
  if (!file) return {};
  std::string bytes;
  std::array<std::byte, 4096> buffer{};
  for (;;) {
    Result<std::size_t> count = file->read(buffer);
    if (!count) return {};
    if (*count == 0) return bytes;
    bytes.append(reinterpret_cast<const char*>(buffer.data()), *count);
  }
}

// CONFIG.SYS names its files from the root of the boot drive.
std::string from_boot_drive(std::string_view path) {
  std::string full(path);
  if (full.find(':') == std::string::npos) full = (full.starts_with('\\') ? "C:" : "C:\\") + full;
  return full;
}

MachineLookups machine_lookups(const Machine& machine) {
  return MachineLookups{
      .file_exists =
          [&machine](std::string_view path) {
            Result<std::uint8_t> attributes = file_attributes(machine, from_boot_drive(path));
            return attributes && (*attributes & attribute::directory) == 0;
          },
      .program_exists =
          [&machine](std::string_view path) {
            // The host starts only files with execute permission.
            Result<ProgramFile> program = find_program(machine, from_boot_drive(path));
            std::error_code failure;
            return program && !program->batch &&
                   (std::filesystem::status(program->host, failure).permissions() &
                    std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
          },
  };
}

void show_menu(BootScreen& screen, const StartupMenu& menu, int choice,
               std::optional<int> seconds_left) {
  screen.clear(menu.attribute);
  const std::vector<std::string> lines = menu_screen_lines(menu, choice, seconds_left);
  const MenuPosition chosen = menu_item_position(choice);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (index > 0) screen.write("\r\n");
    if (index != chosen.line) {
      screen.write(lines[index]);
      continue;
    }
    screen.write(std::string_view(lines[index]).substr(0, chosen.column));
    screen.set_attribute(highlighted(menu.attribute));
    screen.write(std::string_view(lines[index]).substr(chosen.column));
    screen.set_attribute(menu.attribute);
  }
}

// The block the operator chooses; none when the keys end first. In a terminal a timeout takes
// the default when it runs out; the first key stops the count.
std::optional<std::string> chosen_block(BootScreen& screen, const StartupMenu& menu) {
  MenuAnswer answer{.choice = menu.default_choice};
  std::optional<int> seconds_left =
      screen.counts_time() ? menu.timeout_seconds : std::optional<int>{};
  while (!answer.taken) {
    show_menu(screen, menu, answer.choice, seconds_left);
    if (seconds_left) {
      if (*seconds_left == 0) break;
      if (std::optional<BiosKey> key = screen.read_key_within_second()) {
        seconds_left.reset();
        answer = answer_menu_key(menu, answer, *key);
      } else {
        --*seconds_left;
      }
    } else {
      const std::optional<BiosKey> key = screen.read_key();
      if (!key) return std::nullopt;
      answer = answer_menu_key(menu, answer, *key);
    }
  }
  screen.clear(normal_attribute);
  return menu.items[static_cast<std::size_t>(answer.choice) - 1].block;
}

// One line typed at the screen, with Backspace; Enter ends it. None when the keys end first.
std::optional<std::string> read_answer(BootScreen& screen) {
  std::string line;
  for (;;) {
    const std::optional<BiosKey> next = screen.read_key();
    if (!next) return std::nullopt;
    const BiosKey key = *next;
    if (key == keys::enter) return line;
    if (key == keys::backspace) {
      if (!line.empty()) {
        line.pop_back();
        screen.write("\b \b");
      }
    } else if (!key.extended() && key.code >= ' ') {
      line.push_back(static_cast<char>(key.code));
      screen.write(std::string_view(&line.back(), 1));
    }
  }
}

std::optional<ShellCommand> asked_shell(BootScreen& screen, const FileExists& program_exists) {
  screen.write(std::string(missing_interpreter_message) + "\r\n");
  for (;;) {
    screen.write(std::string(interpreter_question) + "\r\n");
    const std::optional<std::string> answer = read_answer(screen);
    if (!answer) return std::nullopt;
    screen.write("\r\n");
    if (std::optional<ShellCommand> shell = answered_shell(*answer, program_exists)) return shell;
  }
}

}  // namespace

Result<std::optional<ShellStart>> boot_from_config_sys(const Machine& machine, BootScreen& screen) {
  const ConfigFile file = read_config_file(config_sys_bytes(machine));
  std::optional<std::string> chosen;
  if (std::optional<StartupMenu> menu = startup_menu(file)) {
    chosen = chosen_block(screen, *menu);
    if (!chosen) return std::optional<ShellStart>{};
  }
  const MachineLookups lookups = machine_lookups(machine);
  const ConfigPlan plan = plan_config(file, chosen, lookups);
  for (const std::string& message : plan.messages) screen.write(message + "\r\n");
  const std::optional<ShellCommand> shell =
      plan.shell ? plan.shell : asked_shell(screen, lookups.program_exists);
  if (!shell) return std::optional<ShellStart>{};
  DOS_TRY(record_files_setting(machine, plan.files));
  ShellStart start{.shell = shell->program, .tail = shell->tail, .environment = {}};
  for (const Variable& variable : shell_environment(plan, *shell)) {
    start.environment.push_back(variable.name + "=" + variable.value);
  }
  start.environment.push_back(std::string("DOS_BREAK=") + (plan.break_on ? "ON" : "OFF"));
  return std::optional<ShellStart>{std::move(start)};
}

}  // namespace dos::boot
