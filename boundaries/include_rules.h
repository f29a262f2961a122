#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules a file's #include lines must keep: which outside library a system header belongs
// to, and the layers of the house (which folders may reach the host, the terminal, the database
// engine or the machine). Pure functions of paths and texts; boundary_check applies them.
namespace boundaries {

struct Include {
  int line = 0;        // from 1
  std::string header;  // as written between the quotes or the angle brackets
  bool angled = false;
};

// The lines of TEXT without their line ends: line N at index N - 1.
std::vector<std::string_view> lines_of(std::string_view text);

// The #include lines of a source text.
std::vector<Include> includes_in(std::string_view text);

// The build's name of the outside library that HEADER belongs to (for <sqlite3.h>
// "PkgConfig::SQLITE3"); none for the standard and the C library.
std::optional<std::string_view> outside_library_of(std::string_view header);

// Whether HEADER is one of the host's own system interfaces (POSIX, not the C library).
bool is_host_header(std::string_view header);

// What a file is for, told by its path relative to the source root: tests (*_test.cpp, bench/,
// fuzz/), test support (in a testing/ folder), or the product itself.
enum class FileRole { product, test, test_support };
FileRole role_of(std::string_view path);

// Why a file at PATH (relative to the source root) with ROLE may not include INCLUDE, of
// INCLUDED_ROLE for a file of the tree, by the layers of the house; none when it may. Tests and
// test support may reach anything their target links.
std::optional<std::string> layer_breach(std::string_view path, FileRole role,
                                        const Include& include, FileRole included_role);

// The lines of TEXT, a product file at PATH, that give a DOS line length (126 to 128) a name of
// its own: such a limit lives in formats/line_limits.h only, so that no two checks of a line
// can disagree on it. Line numbers from 1.
std::vector<int> stray_line_limits(std::string_view path, std::string_view text);

}  // namespace boundaries
