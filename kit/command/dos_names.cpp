#include "kit/command/dos_names.h"

#include "dos/dos_names.h"

namespace shell {
namespace {

std::string apply_to_part(std::string_view pattern, std::string_view source) {
  std::string result;
  for (std::size_t index = 0; index < pattern.size(); ++index) {
    if (pattern[index] == '*') {
      if (index < source.size()) result += source.substr(index);
      return result;
    }
    if (pattern[index] == '?') {
      if (index < source.size()) result += source[index];
    } else {
      result += pattern[index];
    }
  }
  return result;
}

}  // namespace

bool is_all_files_pattern(std::string_view name) {
  const dos::NameFields parts = dos::name_fields(name);
  return parts.base == "*" && (!parts.has_dot || parts.extension.empty() || parts.extension == "*");
}

std::string apply_wildcard_name(std::string_view pattern, std::string_view name) {
  const dos::NameFields pattern_parts = dos::name_fields(pattern);
  const dos::NameFields name_parts = dos::name_fields(name);
  std::string result = apply_to_part(pattern_parts.base, name_parts.base);
  const std::string extension = apply_to_part(pattern_parts.extension, name_parts.extension);
  if (!extension.empty()) result += "." + extension;
  return result;
}

std::vector<std::string> program_candidates(std::string_view name, std::string_view path_list) {
  if (dos::has_extension(name) && !dos::has_runnable_extension(name)) return {};
  std::vector<std::string> candidates{std::string(name)};
  if (!dos::split_last_name(name).directory.empty()) return candidates;
  while (!path_list.empty()) {
    const std::size_t separator = path_list.find(';');
    const std::string_view entry = path_list.substr(0, separator);
    path_list =
        separator == std::string_view::npos ? std::string_view() : path_list.substr(separator + 1);
    std::string_view directory = entry;
    while (!directory.empty() && directory.front() == ' ') directory.remove_prefix(1);
    while (!directory.empty() && directory.back() == ' ') directory.remove_suffix(1);
    if (!directory.empty()) candidates.push_back(dos::join_dos_path(directory, name));
  }
  return candidates;
}

}  // namespace shell
