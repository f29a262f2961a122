#pragma once

namespace unzip {

// The archive tool's exit codes, as the installer and DOS batch files expect them.
namespace exit_code {
inline constexpr int success = 0;
inline constexpr int warning = 1;          // a file kept or not written; the rest was done
inline constexpr int damaged_archive = 2;  // not an archive, or its directory is inconsistent
inline constexpr int damaged_entry = 3;    // an entry's data is bad, or its name unsafe
inline constexpr int out_of_memory = 4;
inline constexpr int archive_not_found = 9;
inline constexpr int bad_option = 10;  // also a missing archive name or a target that is not there
inline constexpr int no_matching_files = 11;
inline constexpr int disk_full = 50;
inline constexpr int unexpected_end = 51;  // the archive stops before its end
}  // namespace exit_code

}  // namespace unzip
