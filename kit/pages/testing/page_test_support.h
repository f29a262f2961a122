#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace pages::test_support {

// The keys of the probe's runs: a character, a function key, the three characters that HTML
// must escape, Esc, and the answer.
inline constexpr std::string_view probe_keys = "x{F1}<&\"{Esc}b";

// Runs the panel probe headless on MACHINE with KEYS and returns its transcript's file.
std::filesystem::path record_probe_run(const dos::test_support::TemporaryMachine& machine,
                                       std::string_view keys = probe_keys);

// How many times PART occurs in TEXT, overlapping occurrences counted too.
std::size_t count_of(const std::string& text, std::string_view part);

// Runs the built transcript-page with ARGUMENTS.
dos::test_support::HostProgramRun run_page_program(const std::vector<std::string>& arguments);

// One cell of a page as the page writes it: its text (escaped), the classes and attribute of
// its run, and whether the cursor is in it.
struct PageCell {
  std::string text;
  std::string classes;
  std::string attribute;
  bool cursor = false;
};

// Cell COLUMN,ROW (from 1) of screen NUMBER of the first run on PAGE; none when absent.
std::optional<PageCell> page_cell(const std::string& page, int number, int column, int row);

}  // namespace pages::test_support
