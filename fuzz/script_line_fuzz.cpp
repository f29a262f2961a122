// Normalises and splits install script lines as the loader does. The split must lose nothing
// of the normalised line, and the fields must be what the commands expect: upper case, no
// comment, words without blanks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_fault.h"
#include "install/control/text.h"
#include "install/script/script_line.h"

namespace {

using fuzzing::fault;

bool has_blank(const install::Text& text) {
  return text.view().find(' ') != std::string_view::npos;
}

}  // namespace

// The first two bytes are the source and destination drives, the rest one line of the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const char source_drive = static_cast<char>('A' + data[0] % 2);
  const char dest_drive = static_cast<char>('C' + data[1] % 24);
  const std::string_view file_line(reinterpret_cast<const char*>(data) + 2, size - 2);

  const install::Text normalised =
      install::normalise_script_line(install::Text(file_line), source_drive, dest_drive);
  const std::string_view text = normalised.view();
  if (text.find(';') != std::string_view::npos) fault("a comment kept", text);
  if (text.find("  ") != std::string_view::npos || (text.starts_with(' ') && text != " ")) {
    fault("blanks left", text);
  }
  for (char character : text) {
    if (character >= 'a' && character <= 'z') fault("lower case kept", text);
  }

  const std::optional<install::ScriptLine> line = install::split_script_line(normalised);
  const install::Text trimmed = install::trim_blanks(normalised);
  if (!line) {
    if (!trimmed.empty()) fault("a line with words split into none", text);
    return 0;
  }
  if (line->operation.empty()) fault("a line without its command word", text);
  if (has_blank(line->operation) || has_blank(line->source) || has_blank(line->destination)) {
    fault("a blank inside a word", text);
  }
  // The fields joined again are the line: the split loses and invents nothing.
  std::string joined(line->operation.view());
  for (const install::Text* field : {&line->source, &line->destination, &line->parameters}) {
    if (field->empty()) continue;
    joined += ' ';
    joined += field->view();
  }
  if (joined != trimmed.view()) fault("the fields are not the line", text);
  return 0;
}
