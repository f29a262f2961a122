#include "kit/pkunzip/extract.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <unordered_set>
#include <vector>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/files.h"
#include "dos/path.h"
#include "dos/search.h"
#include "kit/pkunzip/entry_name.h"
#include "kit/pkunzip/exit_codes.h"
#include "kit/pkunzip/target_files.h"
#include "kit/pkunzip/zip_archive.h"

namespace unzip {
namespace {

// The full DOS form of PATH for messages; PATH itself when it has none.
std::string shown(const dos::Machine& machine, std::string_view path) {
  dos::Result<std::string> full = dos::full_dos_path(machine, path);
  return full ? *full : std::string(path);
}

bool is_directory(const dos::Machine& machine, std::string_view path) {
  if (path.size() == 2 && path[1] == ':') return machine.disk_root(path[0]).has_value();
  dos::Result<std::uint8_t> attributes = dos::file_attributes(machine, path);
  return attributes && (*attributes & dos::attribute::directory) != 0;
}

std::string dos_message(int code) {
  switch (code) {
    case dos::error::file_not_found:
      return "file not found";
    case dos::error::path_not_found:
      return "path not found";
    case dos::error::access_denied:
      return "access denied";
    case dos::error::invalid_drive:
      return "invalid drive";
    case dos::error::drive_not_ready:
      return "drive not ready";
    default:
      return "DOS error " + std::to_string(code);
  }
}

// The archive, opened through the machine; the DOS error code when it cannot be opened.
dos::Result<dos::File> open_archive(const dos::Machine& machine, std::string_view name) {
  return dos::open_file(machine, name, dos::Access::read);
}

int exit_code_for(ZipProblem problem) {
  switch (problem) {
    case ZipProblem::none:
      return exit_code::success;
    case ZipProblem::truncated:
      return exit_code::unexpected_end;
    case ZipProblem::out_of_memory:
      return exit_code::out_of_memory;
    case ZipProblem::encrypted:
    case ZipProblem::unsupported_method:
      return exit_code::warning;
    case ZipProblem::not_an_archive:
    case ZipProblem::damaged:
      return exit_code::damaged_archive;
  }
  return exit_code::damaged_archive;
}

// An entry that is wanted, with its place below the target.
struct Wanted {
  const ZipEntry* entry = nullptr;
  CheckedEntry checked;
  // Its file's path as resolved before anything was written, when its directory was there.
  std::optional<dos::ResolvedPath> resolved;
};

// Writes ENTRY as the file PATH in DIRECTORY; an existing file is replaced only by a complete
// entry, and a file that could not be written whole is not left behind.
ReplaceOutcome write_entry(const dos::Machine& machine, ZipArchive& archive, const ZipEntry& entry,
                           const std::string& directory, const dos::ResolvedPath& path,
                           std::string& message) {
  return replace_file(machine, directory, path, [&](dos::File& file) {
    bool full = false;
    const ZipProblem problem = archive.read_entry(
        entry,
        [&](const std::byte* data, std::size_t size) {
          dos::Result<std::size_t> written = file.write(std::span(data, size));
          full = !written || *written < size;
          return !full;
        },
        message);
    if (full) return ReplaceResult::disk_full;
    return problem == ZipProblem::none ? ReplaceResult::done : ReplaceResult::damaged;
  });
}

// DOS knows no execute permission, but the machine runs only host executables: an entry that
// was packed on Unix as a program is unpacked as one.
void keep_program_mode(const std::filesystem::path& host) {
  struct stat status {};
  if (stat(host.c_str(), &status) != 0) return;
  const mode_t readable = status.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
  (void)chmod(host.c_str(), (status.st_mode & 07777) | (readable >> 2));
}

// Why an entry is not decoded at all, as the operator is told.
std::string skipped_text(const ZipEntry& entry, ZipProblem problem) {
  if (problem == ZipProblem::encrypted) {
    return "Skipped " + entry.name + ": encrypted entries are not supported";
  }
  return "Skipped " + entry.name + ": compression method " + std::to_string(entry.method) +
         " is not supported";
}

int list_entries(const std::vector<Wanted>& wanted, const Report& report) {
  std::uint64_t total = 0;
  for (const Wanted& item : wanted) {
    std::string size = std::to_string(item.entry->size);
    if (size.size() < 10) size.insert(0, 10 - size.size(), ' ');
    report(size + "  " + item.entry->name);
    total += item.entry->size;
  }
  report(std::to_string(wanted.size()) + " entries, " + std::to_string(total) + " bytes");
  return exit_code::success;
}

int test_entries(ZipArchive& archive, const std::vector<Wanted>& wanted, const Report& report) {
  int code = exit_code::success;
  for (const Wanted& item : wanted) {
    if (const ZipProblem problem = ZipArchive::decodable(*item.entry);
        problem != ZipProblem::none) {
      report("  " + skipped_text(*item.entry, problem));
      code = std::max(code, exit_code::warning);
      continue;
    }
    std::string message;
    const ZipProblem problem = archive.read_entry(
        *item.entry, [](const std::byte*, std::size_t) { return true; }, message);
    report("  Testing: " + item.entry->name +
           (problem == ZipProblem::none ? "  OK" : "  damaged: " + message));
    if (problem != ZipProblem::none) code = exit_code::damaged_entry;
  }
  return code;
}

// Names that the archive holds more than once: the later members meet the earlier ones as
// existing files do.
void report_duplicates(const std::vector<Wanted>& wanted, const Report& report) {
  std::map<std::string_view, int> counts;
  for (const Wanted& item : wanted) ++counts[item.entry->name];
  for (const auto& [name, count] : counts) {
    if (count > 1) {
      report("Warning: the archive holds " + std::string(name) + " " + std::to_string(count) +
             " times");
    }
  }
}

// The DOS directories that an entry needs below TARGET, outermost first, as the directory mode
// asks for them.
std::vector<std::string> entry_directories(const std::string& target, const EntryPath& path,
                                           const Arguments& arguments) {
  std::vector<std::string> directories;
  if (arguments.directories != Directories::recreate) return directories;
  std::string directory = target;
  for (const std::string& name : path.directories) {
    directory = dos::join_dos_path(directory, name);
    directories.push_back(directory);
  }
  return directories;
}

// Every DOS path that extracting an entry writes: its directories, then its file.
std::vector<std::string> written_paths(const std::string& target, const EntryPath& path,
                                       const Arguments& arguments) {
  std::vector<std::string> paths = entry_directories(target, path, arguments);
  if (!path.is_directory)
    paths.push_back(dos::join_dos_path(paths.empty() ? target : paths.back(), path.file));
  return paths;
}

void report_outside(const dos::Machine& machine, const std::string& path, const Report& report) {
  report("  Refused: " + shown(machine, path) + " (a host link leads outside the target)");
}

// Makes the directories of an entry below TARGET as needed; the directory that holds it, or
// none after reporting why it could not be made (with the exit code that says so in CODE).
std::optional<std::string> entry_directory(const dos::Machine& machine,
                                           const std::filesystem::path& target_root,
                                           const std::string& target,
                                           const std::vector<std::string>& directories,
                                           std::set<std::string>& ready, const Report& report,
                                           int& code) {
  for (const std::string& directory : directories) {
    // A directory this run has judged or made stays so: only its own writes change the target.
    if (ready.contains(dos::upper_case(directory))) continue;
    if (leaves_target(machine, target_root, directory)) {
      report_outside(machine, directory, report);
      code = std::max(code, exit_code::damaged_entry);
      return std::nullopt;
    }
    if (!is_directory(machine, directory)) {
      const dos::Status made = dos::make_directory(machine, directory);
      if (!made) {
        report("  Cannot create directory " + shown(machine, directory) + ": " +
               dos_message(made.error()));
        code = std::max(code, exit_code::warning);
        return std::nullopt;
      }
      report("  Creating: " + shown(machine, directory));
    }
    ready.insert(dos::upper_case(directory));
  }
  return directories.empty() ? target : directories.back();
}

int extract_entries(const dos::Machine& machine, ZipArchive& archive, const Arguments& arguments,
                    const std::filesystem::path& target_root, const std::string& target,
                    const std::vector<Wanted>& wanted, const Report& report) {
  int code = exit_code::success;
  std::set<std::string> cleaned;            // the directories rid of a killed run's temporary files
  std::set<std::string> ready;              // the directories judged or made
  std::unordered_set<std::string> written;  // the host files this run has put in place
  for (const Wanted& item : wanted) {
    const EntryPath& path = *item.checked.path;
    if (path.is_directory && arguments.directories == Directories::flatten) continue;
    const std::optional<std::string> directory =
        entry_directory(machine, target_root, target, entry_directories(target, path, arguments),
                        ready, report, code);
    if (!directory) continue;
    // Without its directories an entry is renamed only when its own name was.
    if (arguments.directories == Directories::recreate ? path.directory_renamed || path.file_renamed
                                                       : path.file_renamed) {
      report("  Renamed: " + item.entry->name + " as " +
             (arguments.directories == Directories::recreate ? relative_dos_path(path)
                                                             : dos::upper_case(path.file)));
    }
    if (path.is_directory) continue;
    const std::string file = dos::join_dos_path(*directory, path.file);
    if (const ZipProblem problem = ZipArchive::decodable(*item.entry);
        problem != ZipProblem::none) {
      report("  " + skipped_text(*item.entry, problem));
      code = std::max(code, exit_code::warning);
      continue;
    }
    // The file's path is resolved once; what follows judges and writes that host file. Only this
    // run's own writes change what the resolution before them found.
    // The resolution before anything was written has been judged already.
    const bool judged = item.resolved && !written.contains(item.resolved->host.native());
    const dos::Result<dos::ResolvedPath> resolved =
        judged ? dos::Result<dos::ResolvedPath>(*item.resolved) : dos::resolve_path(machine, file);
    if (!resolved) {
      report("  Cannot create " + shown(machine, file) + ": " + dos_message(resolved.error()));
      code = std::max(code, exit_code::warning);
      continue;
    }
    if (!judged && file_leaves_target(target_root, *resolved)) {
      report_outside(machine, file, report);
      code = std::max(code, exit_code::damaged_entry);
      continue;
    }
    if (resolved->exists) {
      if (std::filesystem::is_directory(resolved->host)) {
        report("  Cannot write " + shown(machine, file) + ": a directory has that name");
        code = std::max(code, exit_code::warning);
        continue;
      }
      if (arguments.overwrite == Overwrite::no) {
        report("  Kept: " + shown(machine, file) + " (it exists; -o overwrites)");
        code = std::max(code, exit_code::warning);
        continue;
      }
    }
    if (cleaned.insert(dos::upper_case(*directory)).second) {
      remove_stale_temporaries(machine, *directory);
    }
    report("  Extracting: " + shown(machine, file));
    std::string message;
    const ReplaceOutcome outcome =
        write_entry(machine, archive, *item.entry, *directory, *resolved, message);
    switch (outcome.result) {
      case ReplaceResult::done:
        written.insert(resolved->host.native());
        if (item.entry->is_program) keep_program_mode(resolved->host);
        break;
      case ReplaceResult::no_temporary:
      case ReplaceResult::not_replaced:
        report("  Cannot create " + shown(machine, file) + ": " + dos_message(outcome.dos_error));
        code = std::max(code, exit_code::warning);
        break;
      case ReplaceResult::damaged:
        report("  Damaged entry " + item.entry->name + ": " + message);
        code = std::max(code, exit_code::damaged_entry);
        break;
      case ReplaceResult::disk_full:
        report("Disk full writing " + shown(machine, file));
        return exit_code::disk_full;
    }
  }
  return code;
}

}  // namespace

int run_archive_tool(const dos::Machine& machine, const Arguments& arguments,
                     const Report& report) {
  std::string archive_name = arguments.archive;
  dos::Result<dos::File> file = open_archive(machine, archive_name);
  const std::string with_extension = with_default_extension(archive_name);
  if (!file && file.error() == dos::error::file_not_found && with_extension != archive_name) {
    archive_name = with_extension;
    file = open_archive(machine, archive_name);
  }
  if (!file) {
    report("Archive " + shown(machine, archive_name) + " not opened: " + dos_message(file.error()));
    return exit_code::archive_not_found;
  }
  ZipArchive::OpenResult opened = ZipArchive::open(std::move(*file));
  if (!opened.archive) {
    report("Archive " + shown(machine, archive_name) +
           (opened.problem == ZipProblem::truncated ? " ends unexpectedly: " : " is damaged: ") +
           opened.message);
    return exit_code_for(opened.problem);
  }
  ZipArchive& archive = *opened.archive;
  if (archive.entries().empty()) {
    report("Archive: " + shown(machine, archive_name));
    report("Warning: the archive holds no files");
    return exit_code::warning;
  }
  const Selection selection = select_target(
      arguments.rest, [&machine](std::string_view path) { return is_directory(machine, path); });

  std::vector<Wanted> wanted;
  for (const ZipEntry& entry : archive.entries()) {
    const bool selected =
        selection.names.empty() || std::any_of(selection.names.begin(), selection.names.end(),
                                               [&entry](const std::string& wanted_name) {
                                                 return entry_matches(wanted_name, entry.name);
                                               });
    if (selected)
      wanted.push_back(Wanted{&entry, check_entry_name(entry.name, entry.is_link), std::nullopt});
  }
  if (wanted.empty()) {
    report("No matching files in " + shown(machine, archive_name));
    return exit_code::no_matching_files;
  }
  report("Archive: " + shown(machine, archive_name));
  if (arguments.action == Action::view) return list_entries(wanted, report);
  report_duplicates(wanted, report);
  if (arguments.action == Action::test) return test_entries(archive, wanted, report);

  // An archive with one name that would leave the target is refused as a whole.
  bool refused = false;
  for (const Wanted& item : wanted) {
    if (item.checked.refusal == Refusal::none) continue;
    report("  Refused: " + item.entry->name + " (" +
           std::string(refusal_text(item.checked.refusal)) + ")");
    refused = true;
  }
  if (refused) {
    report("Nothing extracted: the archive holds names that are not safe to write");
    return exit_code::damaged_entry;
  }
  const std::string target = selection.target.value_or("");
  if (selection.target && !is_directory(machine, *selection.target)) {
    // A target that the machine refuses (a host link out of its drive) is not a missing one.
    const dos::Result<std::uint8_t> attributes = dos::file_attributes(machine, *selection.target);
    report("Target directory " + shown(machine, *selection.target) +
           (!attributes && attributes.error() == dos::error::access_denied
                ? " not opened: access denied"
                : " not found"));
    return exit_code::bad_option;
  }
  const std::optional<std::filesystem::path> target_root = canonical_target(machine, target);
  if (!target_root) {
    report("Target directory " + shown(machine, target) + " not found");
    return exit_code::bad_option;
  }
  // Nor is one whose place is reached through a host link that leads outside the target: each
  // directory is judged once, each file then only by a link of its own name.
  std::set<std::string> judged;
  std::set<std::string> absent;  // directories not there yet: nothing below them to resolve
  for (Wanted& item : wanted) {
    const EntryPath& path = *item.checked.path;
    std::optional<std::string> outside;
    bool missing = false;
    for (const std::string& directory : entry_directories(target, path, arguments)) {
      const std::string key = dos::upper_case(directory);
      missing = absent.contains(key);
      if (missing) break;
      if (!judged.insert(key).second) continue;
      const dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine, directory);
      if (resolved && leaves_target(*target_root, *resolved)) outside = directory;
      if (outside) break;
      missing = !resolved || !resolved->exists;
      if (missing) {
        absent.insert(key);
        break;
      }
    }
    if (!outside && !missing && !path.is_directory) {
      const std::vector<std::string> paths = written_paths(target, path, arguments);
      dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine, paths.back());
      if (resolved && file_leaves_target(*target_root, *resolved)) outside = paths.back();
      if (resolved) item.resolved = std::move(*resolved);
    }
    if (!outside) continue;
    report_outside(machine, *outside, report);
    refused = true;
  }
  if (refused) {
    report("Nothing extracted: the target holds host links that lead outside it");
    return exit_code::damaged_entry;
  }
  return extract_entries(machine, archive, arguments, *target_root, target, wanted, report);
}

}  // namespace unzip
