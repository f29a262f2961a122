#pragma once

#include <array>
#include <optional>
#include <span>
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
// not judged here: kept_name judges what the cut keeps.
std::string eight_dot_three(std::string_view name);

// One name of a path as the machine keeps it: trailing dots dropped ("NAME." is NAME), then cut
// to 8.3; "." and ".." stay as they are. None when what the cut keeps is not allowed (characters
// such as "|" or "<", a second dot) or the name begins with "." otherwise, so that a character
// beyond the cut does not count. The wildcards * and ? pass.
std::optional<std::string> kept_name(std::string_view name);

// Whether a host file's NAME is a DOS name as it stands (in any case), so that a DOS path can
// reach it: not longer than 8.3, without characters DOS refuses or wildcards, not beginning with
// ".". The others are no entries of a DOS directory.
bool is_dos_name(std::string_view name);

// The device that NAME stands for, with any extension ("NUL.TXT", "lpt1.dat"): CON, NUL, AUX,
// PRN, COM1 to COM4, LPT1 to LPT4 and CLOCK$. These names are never files.
Device device_named(std::string_view name);
// The name of that device as DOS spells it in its messages ("LPT1" for "lpt1.dat"); empty
// when NAME is no device.
std::string_view device_name(std::string_view name);
bool has_wildcards(std::string_view name);

// A DOS path taken apart: "C:..\QV" gives drive 'C', relative, {"..", "QV"}.
struct PathParts {
  char drive = 0;                  // upper case; 0 when the path names none
  bool absolute = false;           // starts at the root
  std::vector<std::string> names;  // as written, trailing dots dropped, 8.3; "." and ".." kept
};

// Each name is taken as kept_name keeps it. Errors: 15 a drive that is not a letter, 3 an empty
// path or a name that kept_name does not allow.
// The wildcards * and ? are allowed; callers that open files refuse them.
Result<PathParts> split_dos_path(std::string_view path);

// Walks NAMES from the directory START (its names from the root): "." stays, ".." goes up,
// and never above the root.
std::vector<std::string> fold_path(std::vector<std::string> start,
                                   const std::vector<std::string>& names);

// DOS holds the directory part of a path, from the root's "\" to its last directory, in 64
// characters: beyond, a path is not found (3). A file name of up to 12 more may follow it.
inline constexpr std::size_t longest_directory_part = 64;
// The length of the directory part that DIRECTORIES make: "\QV\BIN" is 7, the root "\" 1.
std::size_t directory_part_length(std::span<const std::string> directories);

// "C:\QV\BIN" from 'C' and {"QV", "BIN"}, upper case; "C:\" for the root.
std::string dos_path_text(char drive, const std::vector<std::string>& names);

// A DOS path text cut before its last name, as written: "C:\QV\" and "TBLSCAN*.*"; "C:" and
// "*.*"; "" and "A". The cut is after the last "\" or "/", else after a drive "X:".
struct DirectoryAndName {
  std::string directory;  // with its trailing separator or ":" when there is one
  std::string name;
};
DirectoryAndName split_last_name(std::string_view path);

// DIRECTORY and NAME joined with one "\" where needed: "C:\QV" + "A" is "C:\QV\A", "C:\" + "A"
// is "C:\A", "C:" + "A" is "C:A" (the current directory of C), "" + "A" is "A".
std::string join_dos_path(std::string_view directory, std::string_view name);

// A name's two fields as DOS keeps them: "TBLSCAN.DAT" is TBLSCAN and DAT, cut at the last dot.
// They look into NAME, which must outlive them.
struct NameFields {
  std::string_view base;
  std::string_view extension;  // without its dot
  bool has_dot = false;        // "A." has an empty extension, "A" none
};
NameFields name_fields(std::string_view name);

// The extensions of the files that DOS runs, in the order in which it tries them for a
// program named without one.
inline constexpr std::array<std::string_view, 3> runnable_extensions = {".COM", ".EXE", ".BAT"};
// Whether the last name of PATH has an extension, even an empty one ("A.").
bool has_extension(std::string_view path);
// Whether the extension of the last name of PATH is one of them, in any case.
bool has_runnable_extension(std::string_view path);
// Whether the extension of the last name of PATH is .BAT, in any case.
bool is_batch_name(std::string_view path);

}  // namespace dos
