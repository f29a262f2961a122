#include "kit/pkunzip/target_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/path.h"
#include "dos/search.h"

namespace unzip {
namespace {

constexpr unsigned temporary_names_tried = 100;

bool is_below(const std::filesystem::path& root, const std::filesystem::path& host) {
  const std::filesystem::path relative = host.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

std::string temporary_name(unsigned number) {
  std::string digits = std::to_string(number % 100000);
  digits.insert(0, 5 - digits.size(), '0');
  return "~PK" + digits + ".TMP";
}

// Whether anything, even a dangling host link, has the host name of PATH.
bool name_taken(const dos::ResolvedPath& resolved) {
  std::error_code failure;
  return resolved.exists ||
         std::filesystem::exists(std::filesystem::symlink_status(resolved.host, failure));
}

}  // namespace

std::optional<std::filesystem::path> canonical_target(const dos::Machine& machine,
                                                      std::string_view target) {
  const dos::Result<dos::ResolvedPath> resolved =
      dos::resolve_path(machine, target.empty() ? "." : target);
  if (!resolved || resolved->device != dos::Device::none) return std::nullopt;
  std::error_code failure;
  std::filesystem::path canonical = std::filesystem::canonical(resolved->host, failure);
  if (failure) return std::nullopt;
  return canonical;
}

bool leaves_target(const dos::Machine& machine, const std::filesystem::path& target_root,
                   std::string_view path) {
  const dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine, path);
  if (!resolved || resolved->device != dos::Device::none) return false;
  std::error_code failure;
  const bool is_link =
      std::filesystem::is_symlink(std::filesystem::symlink_status(resolved->host, failure));
  // A link is followed to its end; one that leads nowhere cannot be shown to stay inside.
  const std::filesystem::path host =
      is_link ? std::filesystem::canonical(resolved->host, failure)
              : std::filesystem::weakly_canonical(resolved->host, failure);
  return failure || !is_below(target_root, host);
}

ReplaceOutcome replace_file(const dos::Machine& machine, const std::string& directory,
                            const std::string& path, const FileFiller& fill) {
  // A read-only file is refused before anything is written, as its creation would be.
  const dos::Result<std::uint8_t> attributes = dos::file_attributes(machine, path);
  if (attributes && (*attributes & dos::attribute::read_only) != 0) {
    return ReplaceOutcome{ReplaceResult::not_replaced, dos::error::access_denied};
  }
  const unsigned seed = static_cast<unsigned>(getpid());
  std::string temporary;
  dos::Result<dos::File> file = dos::Failure{dos::error::file_not_found};
  for (unsigned attempt = 0; attempt < temporary_names_tried && !file; ++attempt) {
    temporary = dos::join_dos_path(directory, temporary_name(seed + attempt));
    const dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine, temporary);
    if (!resolved) return ReplaceOutcome{ReplaceResult::no_temporary, resolved.error()};
    if (name_taken(*resolved)) continue;
    file = dos::create_file(machine, temporary);
    if (!file) return ReplaceOutcome{ReplaceResult::no_temporary, file.error()};
  }
  if (!file) return ReplaceOutcome{ReplaceResult::no_temporary, dos::error::access_denied};

  ReplaceResult filled = fill(*file);
  const dos::Status closed = file->close();
  if (filled == ReplaceResult::done && !closed) filled = ReplaceResult::disk_full;
  // The temporary file is removed on every failure; a failing removal adds nothing to report.
  if (filled != ReplaceResult::done) {
    static_cast<void>(dos::delete_file(machine, temporary));
    return ReplaceOutcome{filled, dos::error::none};
  }
  // The machine's rename refuses an existing target and would give a new name in upper case,
  // so the finished file takes the place of the old one with the host's rename: at once, under
  // the old file's own name, and replacing a link there rather than writing through it.
  const dos::Result<dos::ResolvedPath> source = dos::resolve_path(machine, temporary);
  const dos::Result<dos::ResolvedPath> target = dos::resolve_path(machine, path);
  if (!source || !target) {
    static_cast<void>(dos::delete_file(machine, temporary));
    return ReplaceOutcome{ReplaceResult::not_replaced, !target ? target.error() : source.error()};
  }
  if (std::rename(source->host.c_str(), target->host.c_str()) != 0) {
    const int error = dos::error_from_errno(errno);
    static_cast<void>(dos::delete_file(machine, temporary));
    return ReplaceOutcome{ReplaceResult::not_replaced, error};
  }
  return ReplaceOutcome{ReplaceResult::done, dos::error::none};
}

}  // namespace unzip
