#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "install/control/install_state.h"
#include "kit/mkdist/disk_medium.h"

namespace mkdist {

// How many lines of CUST.DAT the installer reads; a description may give no more.
inline constexpr std::size_t customer_line_count =
    std::tuple_size_v<decltype(install::InstallState::customer_lines)>;

// One thing that a disk or an archive holds, as the description names it.
struct Item {
  enum class Kind {
    text,      // a DOS text file: its line ends become CR LF
    file,      // a host file copied byte for byte
    program,   // a built program of the suite, found in the programs folder
    folder,    // every file below a host folder (archives only), names kept
    archive,   // a ZIP archive of ENTRIES
    database,  // a database made by running SOURCES (SQL files) in order
  };
  Kind kind = Kind::file;
  std::string name;                  // on the disk, or the entry in the archive ("BIN\PE.EXE")
  std::vector<std::string> sources;  // host paths (relative to the description) or a program
  std::vector<Item> entries;         // an archive's contents
  int line = 0;                      // where the description names it
};

struct DiskDescription {
  std::string label;
  std::vector<Item> items;
  int line = 0;
  std::optional<DiskMedium> medium;  // what the disk's files must fit; none for no limit
};

// A whole distribution. The data files go into the first disk's root.
struct Description {
  std::string title;                  // DVN.DAT line 1, scrambled
  std::string detail;                 // DVN.DAT line 2, scrambled
  std::vector<std::string> customer;  // CUST.DAT, up to four lines, scrambled
  std::string version;                // VERS.DAT line 1, plain
  std::vector<DiskDescription> disks;
};

// A description that cannot be used: where, and why.
struct DescriptionError {
  int line = 0;
  std::string message;
};

// Reads the text of a description (see the README for its format).
std::variant<Description, DescriptionError> parse_description(std::string_view text);

}  // namespace mkdist
