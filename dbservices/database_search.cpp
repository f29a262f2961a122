/*
 * Turns a database name into the host path of its ".dbs" file, trying the machine's current DOS
 * directory first and then the DBPATH entries from left to right. The name is checked before the
 * machine is opened, so a malformed name is reported as such even when the machine cannot be
 * opened either. A hit on a DOS path goes through dos_file, which works out the drive's limits,
 * while a hit in a host directory goes through host_file and carries default limits. Failures
 * travel as a StatusReport inside the returned variant. The environment and the machine are read
 * anew on each search.
 */
#include "dbservices/database_search.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "dbservices/tokens.h"
#include "dos/files.h"
#include "dos/machine.h"
#include "dos/path.h"
#include "dos/search.h"

namespace dbservices {

namespace {

// An empty DOS_MACHINE counts as unset. The reports leave the detail empty because the database
// name is not known here; the callers build a new report with the name and keep only the status
// and the reason.
std::variant<dos::Machine, StatusReport> open_machine(const EnvironmentLookup& environment) {
  std::optional<std::string> directory = environment("DOS_MACHINE");
  if (!directory || directory->empty()) {
    std::error_code failure;
    directory = std::filesystem::current_path(failure).string();
    if (failure) return StatusReport{status::database_not_found, "", failure.message()};
  }
  dos::Result<dos::Machine> machine = dos::Machine::open(*directory);
  if (!machine) return StatusReport{status::database_not_found, "", machine.message()};
  return std::move(machine).value();
}

// With the error_code overload a missing or unreachable path is simply false instead of an
// exception. A directory is false too, even when it bears the database's name.
bool is_file(const std::filesystem::path& path) {
  std::error_code failure;
  return std::filesystem::is_regular_file(path, failure);
}

// FILE_NAME in the host DIRECTORY: the exact name first, then any case.
std::optional<std::filesystem::path> host_file(const std::filesystem::path& directory,
                                               const std::string& file_name) {
  // Testing the exact spelling first settles which file wins when two names differ only in case;
  // the loop below takes whichever match the directory happens to list first.
  if (is_file(directory / file_name)) return directory / file_name;
  std::error_code failure;
  std::filesystem::directory_iterator entries(directory, failure);
  if (failure) return std::nullopt;
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::string entry_name = entry.path().filename().string();
    if (same_name(entry_name, file_name) && is_file(entry.path())) return entry.path();
  }
  return std::nullopt;
}

// The rollback journal that SQLite keeps beside DATABASE while a statement runs.
std::filesystem::path journal_of(const std::filesystem::path& database) {
  // SQLite appends to the whole file name and does not replace the extension: "quorvane.dbs" gives
  // "quorvane.dbs-journal".
  return database.string() + "-journal";
}

// What the machine allows of the existing DOS file RESOLVED: no writes when it is read-only,
// and no growth past the free space of a drive with a [capacity], for the file and its
// journal together.
FileLimits dos_file_limits(const dos::Machine& machine, const dos::ResolvedPath& resolved) {
  FileLimits limits;
  const dos::Result<std::uint8_t> attributes = dos::file_attributes(machine, resolved.dos);
  // Attributes that cannot be read leave the file writable here.
  limits.read_only = attributes && (*attributes & dos::attribute::read_only) != 0;
  const dos::Drive* drive = machine.drive(resolved.drive);
  if (drive != nullptr && drive->capacity_bytes) {
    // free_space takes a drive number counted from 1 for A, so 'C' gives 3. A failed query counts
    // as no free space, which holds the file at its present size.
    const std::int32_t free_bytes = dos::free_space(machine, resolved.drive - 'A' + 1).value_or(0);
    // The room of the file is what it holds, with the journal that a killed run may have left
    // beside it, and what is free.
    std::uint64_t held = 0;
    // A missing journal is the usual case: file_size then reports a failure and adds nothing.
    for (const std::filesystem::path& own : {resolved.host, journal_of(resolved.host)}) {
      std::error_code failure;
      const std::uintmax_t size = std::filesystem::file_size(own, failure);
      if (!failure) held += static_cast<std::uint64_t>(size);
    }
    // The clamp has to come before the addition, since a negative count converted to unsigned
    // would become an enormous limit.
    limits.size_limit_bytes =
        held + static_cast<std::uint64_t>(std::max<std::int32_t>(free_bytes, 0));
  }
  return limits;
}

// DOS_PATH on the machine, when it names a file that exists.
std::optional<FoundDatabase> dos_file(const dos::Machine& machine, const std::string& dos_path) {
  if (machine.settings().drives.empty()) return std::nullopt;
  const dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine, dos_path);
  // The order matters: resolved may be read only after it has tested true. The device test turns
  // away DOS device names, and is_file turns away a directory that exists under this name.
  if (!resolved || !resolved->exists || resolved->device != dos::Device::none ||
      !is_file(resolved->host)) {
    return std::nullopt;
  }
  return FoundDatabase{resolved->host, dos_file_limits(machine, *resolved)};
}

}  // namespace

std::optional<std::string> process_environment(std::string_view name) {
  // A string_view need not end in a null character, which getenv requires, hence the temporary
  // string. A variable set to nothing comes back as an empty text, not as none.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool is_database_name(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  for (std::size_t index = 0; index < name.size(); ++index) {
    // isalpha and isdigit are undefined for negative values, which a plain char above 127 can
    // have.
    const unsigned char character = static_cast<unsigned char>(name[index]);
    const bool letter = std::isalpha(character) != 0 || character == '_';
    if (!letter && (index == 0 || std::isdigit(character) == 0)) return false;
  }
  return true;
}

std::vector<std::string> dbpath_entries(std::string_view dbpath) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  // The last entry ends at the text's end, which sets start to size + 1 and stops the loop. An
  // empty text makes one pass and yields nothing. No returned entry is empty, and locate_database
  // relies on that when it calls front() and back().
  while (start <= dbpath.size()) {
    std::size_t end = dbpath.find(';', start);
    if (end == std::string_view::npos) end = dbpath.size();
    std::string_view entry = dbpath.substr(start, end - start);
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    if (!entry.empty()) entries.emplace_back(entry);
    start = end + 1;
  }
  return entries;
}

std::variant<FoundDatabase, StatusReport> locate_database(std::string_view name,
                                                          const EnvironmentLookup& environment) {
  if (!is_database_name(name)) return StatusReport{status::bad_database_name, std::string(name)};
  auto machine = open_machine(environment);
  if (auto* failure = std::get_if<StatusReport>(&machine)) {
    return StatusReport{failure->status, std::string(name), failure->reason};
  }
  const dos::Machine& dos_machine = std::get<dos::Machine>(machine);
  const std::string file_name = std::string(name) + ".dbs";
  if (auto found = dos_file(dos_machine, file_name)) return *std::move(found);
  // The entries own their text, so they outlive the temporary DBPATH value they were cut from.
  for (const std::string& entry : dbpath_entries(environment("DBPATH").value_or(""))) {
    // A DOS entry gets a backslash unless it ends in one: "C:\QV" becomes "C:\QV\quorvane.dbs",
    // "D:\" stays as it is, and a bare "C:" means the root of C, not its current directory.
    if (entry.front() == '/') {
      if (auto found = host_file(entry, file_name)) return FoundDatabase{*std::move(found), {}};
    } else if (auto found =
                   dos_file(dos_machine, entry + (entry.back() == '\\' ? "" : "\\") + file_name)) {
      return *std::move(found);
    }
  }
  return StatusReport{status::database_not_found, std::string(name),
                      dos_machine.settings().drives.empty() ? "the machine has no drives" : ""};
}

std::variant<std::filesystem::path, StatusReport> find_database(
    std::string_view name, const EnvironmentLookup& environment) {
  auto located = locate_database(name, environment);
  if (auto* failure = std::get_if<StatusReport>(&located)) return *failure;
  // The limits are dropped here; a caller that is going to write needs locate_database to learn
  // them.
  return std::get<FoundDatabase>(std::move(located)).file;
}

std::variant<std::filesystem::path, StatusReport> new_database_place(
    std::string_view name, const EnvironmentLookup& environment) {
  if (!is_database_name(name)) return StatusReport{status::bad_database_name, std::string(name)};
  auto machine = open_machine(environment);
  if (auto* failure = std::get_if<StatusReport>(&machine)) {
    return StatusReport{failure->status, std::string(name), failure->reason};
  }
  const dos::Result<dos::ResolvedPath> resolved =
      dos::resolve_path(std::get<dos::Machine>(machine), std::string(name) + ".dbs");
  if (!resolved || resolved->device != dos::Device::none) {
    return StatusReport{status::database_not_found, std::string(name),
                        "the machine has no current DOS directory"};
  }
  // Whether a file already exists at this place is not looked at, and nothing is created; DBPATH
  // plays no part.
  return resolved->host;
}

}  // namespace dbservices
