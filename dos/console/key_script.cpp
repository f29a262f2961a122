#include "dos/console/key_script.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/small_file.h"

namespace dos {

namespace {

// Hours of typing; a longer file is no key script.
constexpr std::size_t key_file_limit = 16 * 1024 * 1024;

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& character : lower)
    character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  return lower;
}

// "swap A", "eject b": a host command on a floppy drive; "power off".
std::optional<HostCommand> host_command_from_name(std::string_view name) {
  const std::string lower = lower_case(name);
  if (lower == "power off") return HostCommand{HostAction::power_off};
  for (auto [word, action] : {std::pair{std::string_view("swap "), HostAction::swap_disk},
                              std::pair{std::string_view("eject "), HostAction::eject_disk}}) {
    if (lower.size() == word.size() + 1 && lower.starts_with(word)) {
      const char drive = lower.back();
      if (drive == 'a' || drive == 'b')
        return HostCommand{action, static_cast<char>(std::toupper(drive))};
    }
  }
  return std::nullopt;
}

Failure unusable(std::string message) {
  return Failure{error::invalid_data, std::move(message)};
}

Failure error_at(std::string_view what, std::size_t position) {
  return unusable(std::string(what) + " at character " + std::to_string(position + 1));
}

}  // namespace

std::string host_command_notation(HostCommand command) {
  if (command.action == HostAction::power_off) return "{power off}";
  const char* word = command.action == HostAction::swap_disk ? "swap" : "eject";
  return std::string("{") + word + " " + command.drive + "}";
}

Result<KeyScript> parse_key_script(std::string_view text) {
  KeyScript script;
  std::size_t position = 0;
  while (position < text.size()) {
    const char character = text[position];
    if (character == '\r' || character == '\n') {
      ++position;
      continue;
    }
    if (character == '{') {
      if (position + 1 < text.size() && text[position + 1] == '{') {
        script.steps.emplace_back(BiosKey{'{'});
        position += 2;
        continue;
      }
      const std::size_t close = text.find('}', position);
      if (close == std::string_view::npos) {
        return error_at("key script: \"{\" without \"}\"", position);
      }
      const std::string_view name = text.substr(position + 1, close - position - 1);
      if (auto key = key_from_name(name)) {
        script.steps.emplace_back(*key);
      } else if (auto command = host_command_from_name(name)) {
        script.steps.emplace_back(*command);
      } else {
        return unusable("key script: unknown key name {" + std::string(name) + "}");
      }
      position = close + 1;
      continue;
    }
    const std::size_t start = position;
    const std::optional<char32_t> decoded = decode_utf8(text, position);
    if (!decoded) {
      return error_at("key script: not UTF-8", start);
    }
    const std::optional<std::uint8_t> code = unicode_to_cp437(*decoded);
    if (!code || *code == 0) {
      return error_at("key script: no such character in code page 437", start);
    }
    script.steps.emplace_back(BiosKey{*code});
  }
  return script;
}

Result<KeyScript> load_key_script(std::string_view dos_keys) {
  if (!dos_keys.starts_with('@')) return parse_key_script(dos_keys);
  const std::string file_name(dos_keys.substr(1));
  const Result<std::string> text = read_small_file(file_name, key_file_limit, Overlong::refuse);
  if (!text) return unusable("cannot read the key script " + file_name + ": " + text.message());
  Result<KeyScript> script = parse_key_script(*text);
  if (!script) return unusable(file_name + ": " + script.message());
  return script;
}

}  // namespace dos
