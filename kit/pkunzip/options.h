#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace unzip {

enum class Action { extract, test, view };
enum class Overwrite { no, yes };
enum class Directories { flatten, recreate };

// What the command tail asks for: options first, then the archive, an optional target
// directory and the names of the entries wanted.
struct Arguments {
  Action action = Action::extract;
  Overwrite overwrite = Overwrite::no;             // -o
  Directories directories = Directories::flatten;  // -d
  std::string archive;
  std::vector<std::string> rest;  // the target and the entry names, not yet told apart
};

// A tail that cannot be used: the message says why.
struct ArgumentError {
  std::string message;
};

// Reads the tail's words. Options begin with "-" or "/" and may be run together ("-od"):
// -o overwrites, -d recreates the archive's directories, -e extracts (the default), -t tests,
// -v lists. Any other letter, or no archive name, is an error.
std::variant<Arguments, ArgumentError> parse_arguments(std::string_view tail);

// The target directory and the entry names among the words after the archive.
struct Selection {
  std::optional<std::string> target;  // none: the current directory
  std::vector<std::string> names;     // none: every entry
};

// The first word is the target when it names a drive ("X:..."), ends with "\" or names an
// existing directory (IS_DIRECTORY tells); every other word names entries.
Selection select_target(const std::vector<std::string>& rest,
                        const std::function<bool(std::string_view)>& is_directory);

// The archive's name with ".ZIP" added when its last name has no extension.
std::string with_default_extension(std::string_view archive);

}  // namespace unzip
