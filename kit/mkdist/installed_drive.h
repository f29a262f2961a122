#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mkdist {

// What an installation has put on the destination drive so far, as the checker follows its
// scripts: directories and files by their names from the root, upper case. It starts empty,
// as on a machine that never had the product.
class InstalledDrive {
 public:
  bool has_directory(const std::vector<std::string>& names) const;
  // DOS makes a directory only inside one that stands; false when it makes none.
  bool make_directory(const std::vector<std::string>& names);
  void add_file(const std::vector<std::string>& names);
  void remove_file(const std::vector<std::string>& names);
  bool has_file(const std::vector<std::string>& names) const;
  // Whether the command interpreter finds the program NAMES: as written when it has an
  // extension, else with .COM, .EXE or .BAT.
  bool has_program(const std::vector<std::string>& names) const;

 private:
  std::set<std::string> directories_{""};
  std::set<std::string> files_;
};

// The names of the files that an Uncompress line writes below its target: ENTRIES of the
// archive, with their directories when RECREATE (-d), else only their last names. Directory
// entries end with "/".
struct UnpackedNames {
  std::vector<std::vector<std::string>> directories;
  std::vector<std::vector<std::string>> files;
};
UnpackedNames unpacked_names(const std::vector<std::string>& entries, bool recreate);

// The programs that the configuration block the installer adds to AUTOEXEC.BAT runs at every
// boot ("PSTARTSQ"): its lines that are no DOS command of the interpreter's own.
std::vector<std::string> configuration_block_programs();

}  // namespace mkdist
