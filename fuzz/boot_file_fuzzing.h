#pragma once

// What the two boot file rewrite targets share: the boot file read and written through the
// editor's own buffered reader and writer on the test host, and the checks on what it wrote.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_fault.h"
#include "install/bootcfg/boot_text_files.h"
#include "install/control/text.h"
#include "install/host/testing/test_host.h"

namespace boot_file_fuzzing {

inline constexpr std::size_t buffer_bytes = 512;  // small, so that lines cross its end

using fuzzing::fault;

// One test host for every input of a run: a machine is made once, not for each input.
inline install::TestHost& boot_file_host() {
  static install::TestHost host;
  return host;
}

// The lines of a boot file's BYTES as the editor reads them.
inline std::vector<install::Text> read_lines(std::string_view bytes) {
  install::TestHost& host = boot_file_host();
  host.add_file("C:\\BOOT.OLD", bytes);
  const install::OpenedFile file = host.open_file("C:\\BOOT.OLD", install::FileAccess::read_write);
  std::vector<std::byte> buffer(buffer_bytes);
  install::BootFileReader reader(host, file.handle, buffer);
  std::vector<install::Text> lines;
  while (std::optional<install::Text> line = reader.next_line()) lines.push_back(std::move(*line));
  host.close_file(file.handle);
  return lines;
}

// The bytes of the file that the editor writes with LINES.
inline std::string write_lines(const std::vector<install::Text>& lines) {
  install::TestHost& host = boot_file_host();
  const install::OpenedFile file = host.create_file("C:\\BOOT.NEW");
  std::vector<std::byte> buffer(buffer_bytes);
  install::BootFileWriter writer(host, file.handle, buffer);
  for (const install::Text& line : lines) writer.write_line(line);
  writer.write_end_and_flush();
  if (writer.failed()) fault("the new file could not be written", "");
  host.close_file(file.handle);
  return host.file("C:\\BOOT.NEW").value_or("");
}

// The written file holds each line within 255 characters, ended by CR LF, then Ctrl-Z, and
// reads back as the same lines.
inline void check_written(const std::vector<install::Text>& lines) {
  const std::string bytes = write_lines(lines);
  if (!bytes.ends_with('\x1A')) fault("no end mark", bytes);
  std::string_view rest(bytes.data(), bytes.size() - 1);
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    if (end == std::string_view::npos) fault("a line without its CR LF", rest);
    if (end > install::Text::max_length) fault("a line longer than 255", rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
  if (read_lines(bytes) != lines) fault("the written file reads back otherwise", bytes);
}

// A line with each equals sign read as a blank and each run of blanks as one. A rewrite
// turns the equals signs of a PATH statement into blanks a few at a time (one for each old
// entry it looks for: "PATH=X" becomes "PATH X"), so a line of many takes runs to settle.
inline std::string with_plain_separators(const install::Text& line) {
  std::string text;
  for (char character : line.view()) {
    if (character == '=') character = ' ';
    if (character == ' ' && text.ends_with(' ')) continue;
    text += character;
  }
  return text;
}

// The first line where AGAIN differs from FIRST in more than its separators, both versions,
// for the message; empty when none does. A pair of lines of which one holds UNSTABLE_FROM
// characters or more may differ.
inline std::string first_difference(const std::vector<install::Text>& first,
                                    const std::vector<install::Text>& again,
                                    std::size_t unstable_from = install::Text::max_length + 1) {
  for (std::size_t index = 0; index < std::max(first.size(), again.size()); ++index) {
    if (index < first.size() && index < again.size()) {
      if (with_plain_separators(first[index]) == with_plain_separators(again[index])) continue;
      if (std::max(first[index].length(), again[index].length()) >= unstable_from) continue;
    }
    const std::string_view before = index < first.size() ? first[index].view() : "(none)";
    const std::string_view after = index < again.size() ? again[index].view() : "(none)";
    return "line " + std::to_string(index + 1) + ": '" + std::string(before) + "' becomes '" +
           std::string(after) + "'";
  }
  return "";
}

// A run on a file that we wrote (FIRST) adds no line, and the run after it changes nothing
// that first_difference does not let differ. REWRITE makes a run's lines from the run's before.
template <typename Rewrite>
void check_settles(const Rewrite& rewrite, const std::vector<install::Text>& first,
                   std::size_t unstable_from) {
  const std::vector<install::Text> second = rewrite(first);
  if (second.size() != first.size()) {
    fault("a second run adds lines", first_difference(first, second));
  }
  const std::vector<install::Text> third = rewrite(second);
  const std::string changed = first_difference(second, third, unstable_from);
  if (!changed.empty()) fault("every run changes the file", changed);
}

inline std::string joined(const std::vector<install::Text>& lines) {
  std::string text;
  for (const install::Text& line : lines) {
    text += line.view();
    text += '\n';
  }
  return text;
}

}  // namespace boot_file_fuzzing
