#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Whether a DEL of NAME must ask first: its name part is "*" and its extension missing or "*".
bool is_all_files_pattern(std::string_view name);

// The name that a wildcard target of COPY or REN gives to NAME: "?" takes the character at
// its place, "*" the rest of that part, other characters stand: "*.BAK" turns A.TXT into
// A.BAK.
std::string apply_wildcard_name(std::string_view pattern, std::string_view name);

// The DOS paths at which a command NAME is looked for, in order: as given, then in each
// directory of PATH_LIST (";" between them) when NAME has neither a drive nor a directory.
// Empty when NAME has an extension that DOS cannot run (only .COM, .EXE and .BAT run).
std::vector<std::string> program_candidates(std::string_view name, std::string_view path_list);

}  // namespace shell
