#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dos/path.h"
#include "dos/result.h"

namespace dos {

// The rules of DOS names and paths that need no disk: case, devices, wildcards, and how a
// path text is taken apart and folded.

// Upper case as DOS makes it: ASCII letters only, other bytes unchanged.
std::string upper_case(std::string_view text);
bool same_name(std::string_view first, std::string_view second);  // without regard to case

// NAME cut to DOS's 8.3 form: at most 8 characters before its first dot and 3 after it
// ("12345678AAAAABBBB.BAT" and "12345678AAAA.BATX" are both 12345678.BAT). Its characters are
// not judged here: split_dos_path judges what the cut keeps.
std::string eight_dot_three(std::string_view name);

// NUL and CON with any extension ("NUL.TXT") are devices.
Device device_named(std::string_view name);
bool has_wildcards(std::string_view name);

// A DOS path taken apart: "C:..\QV" gives drive 'C', relative, {"..", "QV"}.
struct PathParts {
  char drive = 0;                  // upper case; 0 when the path names none
  bool absolute = false;           // starts at the root
  std::vector<std::string> names;  // as written, trailing dots dropped, 8.3; "." and ".." kept
};

// Each name is cut to 8.3 (see eight_dot_three). Errors: 15 a drive that is not a letter, 3 an
// empty path or a name that DOS does not allow (characters such as "|" or "<" in what the cut
// keeps, a second dot, or a name beginning with "." other than "." and "..").
// The wildcards * and ? are allowed; callers that open files refuse them.
Result<PathParts> split_dos_path(std::string_view path);

// Walks NAMES from the directory START (its names from the root): "." stays, ".." goes up,
// and never above the root.
std::vector<std::string> fold_path(std::vector<std::string> start,
                                   const std::vector<std::string>& names);

// "C:\QV\BIN" from 'C' and {"QV", "BIN"}, upper case; "C:\" for the root.
std::string dos_path_text(char drive, const std::vector<std::string>& names);

}  // namespace dos
