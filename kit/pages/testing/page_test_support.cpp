#include "kit/pages/testing/page_test_support.h"

namespace pages::test_support {

namespace fs = std::filesystem;
using dos::test_support::built_program;
using dos::test_support::ProgramEnvironment;
using dos::test_support::run_host_program;

fs::path record_probe_run(const dos::test_support::TemporaryMachine& machine,
                          std::string_view keys) {
  const fs::path transcript = machine.directory() / "transcript.txt";
  run_host_program(built_program("panel_probe"), {},
                   ProgramEnvironment::inherited({{"DOS_MACHINE", machine.directory().string()},
                                                  {"DOS_KEYS", std::string(keys)},
                                                  {"DOS_TRANSCRIPT", transcript.string()}}));
  return transcript;
}

std::size_t count_of(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

dos::test_support::HostProgramRun run_page_program(const std::vector<std::string>& arguments) {
  return run_host_program(built_program("transcript-page"), arguments);
}

namespace {

// The text between the quotes of NAME="..." in the tag that begins at TAG.
std::string attribute_of(const std::string& page, std::size_t tag, std::string_view name) {
  const std::size_t tag_end = page.find('>', tag);
  const std::string wanted = std::string(name) + "=\"";
  const std::size_t start = page.find(wanted, tag);
  if (start == std::string::npos || start > tag_end) return {};
  const std::size_t value = start + wanted.size();
  return page.substr(value, page.find('"', value) - value);
}

}  // namespace

std::optional<PageCell> page_cell(const std::string& page, int number, int column, int row) {
  std::size_t at = page.find("id=\"run-1-screen-" + std::to_string(number) + "\"");
  if (at == std::string::npos) return std::nullopt;
  for (int passed = 0; passed < row; ++passed) {
    at = page.find("<div class=\"row\">", at + 1);
    if (at == std::string::npos) return std::nullopt;
  }
  for (int passed = 0; passed < column; ++passed) {
    at = page.find("<i", at + 1);
    if (at == std::string::npos) return std::nullopt;
  }
  const std::size_t span = page.rfind("<span ", at);  // the run that holds the cell
  const std::size_t text = page.find('>', at) + 1;
  return PageCell{page.substr(text, page.find("</i>", text) - text),
                  attribute_of(page, span, "class"), attribute_of(page, span, "data-attribute"),
                  page.compare(at, 18, "<i class=\"cursor\">") == 0};
}

}  // namespace pages::test_support
