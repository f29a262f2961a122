#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unzip {

// Why an entry's name cannot be written under the target directory.
enum class Refusal {
  none,
  absolute,  // begins at a root ("/x", "\x")
  drive,     // names a drive ("C:x")
  parent,    // has a ".." that would climb out
  link,      // the entry is a link, which could lead anywhere
  empty,     // no name at all
};

// An entry's place below the target: its directories and its file name (empty for a
// directory entry), each a name the machine takes as it stands or cuts to 8.3 itself.
struct EntryPath {
  std::vector<std::string> directories;
  std::string file;
  bool is_directory = false;
  // A name was no DOS name and was made one: one of the directories, or the file's own.
  bool directory_renamed = false;
  bool file_renamed = false;
};

struct CheckedEntry {
  std::optional<EntryPath> path;  // none when refused
  Refusal refusal = Refusal::none;
};

// Judges the name of an archive entry ("/" or "\" between names) before anything is written:
// only names that stay below the target directory pass. A name that DOS cannot hold is made one
// (see dos_name_for).
CheckedEntry check_entry_name(std::string_view name, bool is_link);

// NAME made a DOS name: leading dots and characters DOS refuses become "_" (so do dots after
// the first and the wildcards), then it is cut to 8.3 in upper case; a device name (CON,
// NUL.TXT) is given a leading "_". ".gitignore" becomes _GITIGNO.
std::string dos_name_for(std::string_view name);

// The entry's place below the target as a relative DOS path: "PROJ\_GITIGNO".
std::string relative_dos_path(const EntryPath& path);

// Whether an entry is one that a name of the command line asks for. A WANTED_NAME without
// "\" is matched, wildcards and all and without regard to case, against the entry's file
// name; one with "\" against its whole path, name by name.
bool entry_matches(std::string_view wanted_name, std::string_view entry_name);

// The reason as it is shown to the operator.
std::string_view refusal_text(Refusal refusal);

}  // namespace unzip
