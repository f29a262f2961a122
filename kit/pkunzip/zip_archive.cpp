#include "kit/pkunzip/zip_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <optional>
#include <string>
#include <string_view>

#include "kit/pkunzip/zip_unix_mode.h"

namespace unzip {
namespace {

constexpr std::size_t block_bytes = 32768;
constexpr std::string_view local_header_signature = "PK\x03\x04";

ZipProblem problem_of(int zip_error_code, const std::vector<std::byte>& bytes) {
  switch (zip_error_code) {
    case ZIP_ER_MEMORY:
      return ZipProblem::out_of_memory;
    case ZIP_ER_NOZIP: {
      // Entries without the central directory that ends every archive: it was cut short.
      const bool has_entries =
          bytes.size() >= local_header_signature.size() &&
          std::string_view(reinterpret_cast<const char*>(bytes.data()),
                           local_header_signature.size()) == local_header_signature;
      return has_entries ? ZipProblem::truncated : ZipProblem::not_an_archive;
    }
    case ZIP_ER_EOF:
      return ZipProblem::truncated;
    default:
      return ZipProblem::damaged;
  }
}

bool is_link_entry(zip_t* handle, zip_uint64_t index) {
  const std::optional<mode_t> mode = unix_mode(handle, index);
  return mode && (*mode & S_IFMT) == S_IFLNK;
}

bool is_program_entry(zip_t* handle, zip_uint64_t index) {
  const std::optional<mode_t> mode = unix_mode(handle, index);
  return mode && (*mode & S_IFMT) == S_IFREG && (*mode & S_IXUSR) != 0;
}

// What is damaged, for an archive that libzip would not open: its own text where that says
// it, and in place of those that name no part of an archive.
std::string open_failure_text(int zip_error_code, zip_error_t& error) {
  switch (zip_error_code) {
    case ZIP_ER_NOENT:  // a size or offset marked as held in a 64-bit field that is not there
    case ZIP_ER_INCONS:
      return "its central directory does not match its entries";
    default:
      return zip_error_strerror(&error);
  }
}

}  // namespace

ZipArchive::OpenResult ZipArchive::open(std::vector<std::byte> bytes) {
  OpenResult result;
  // An empty buffer opens as an archive of no entries, but no archive is 0 bytes long: this is
  // what a copy that failed or an archive that was never written leaves.
  if (bytes.empty()) {
    result.problem = ZipProblem::not_an_archive;
    result.message = "the file is empty";
    return result;
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* handle = nullptr;
  if (source != nullptr) {
    handle = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (handle == nullptr) zip_source_free(source);
  }
  if (handle == nullptr) {
    result.problem = problem_of(zip_error_code_zip(&error), bytes);
    result.message = open_failure_text(zip_error_code_zip(&error), error);
    zip_error_fini(&error);
    return result;
  }
  zip_error_fini(&error);
  result.archive.reset(new ZipArchive(std::move(bytes), handle));
  const zip_int64_t count = zip_get_num_entries(handle, 0);
  for (zip_int64_t index = 0; index < count; ++index) {
    const zip_uint64_t position = static_cast<zip_uint64_t>(index);
    zip_stat_t status;
    zip_stat_init(&status);
    const char* name = zip_get_name(handle, position, ZIP_FL_ENC_RAW);
    if (name == nullptr || zip_stat_index(handle, position, ZIP_FL_ENC_RAW, &status) != 0) {
      result.archive.reset();
      result.problem = ZipProblem::damaged;
      result.message = zip_strerror(handle);
      return result;
    }
    ZipEntry entry;
    entry.index = position;
    entry.name = name;
    entry.size = (status.valid & ZIP_STAT_SIZE) != 0 ? status.size : 0;
    entry.is_link = is_link_entry(handle, position);
    entry.is_program = is_program_entry(handle, position);
    result.archive->entries_.push_back(std::move(entry));
  }
  return result;
}

ZipArchive::ZipArchive(std::vector<std::byte> bytes, zip* handle)
    : bytes_(std::move(bytes)), handle_(handle) {}

ZipArchive::~ZipArchive() {
  if (handle_ != nullptr) zip_discard(handle_);
}

ZipProblem ZipArchive::read_entry(const ZipEntry& entry,
                                  const std::function<bool(const std::byte*, std::size_t)>& sink,
                                  std::string& message) const {
  zip_file_t* file = zip_fopen_index(handle_, entry.index, 0);
  if (file == nullptr) {
    message = zip_strerror(handle_);
    return ZipProblem::damaged;
  }
  std::vector<std::byte> block(block_bytes);
  ZipProblem problem = ZipProblem::none;
  while (true) {
    const zip_int64_t count = zip_fread(file, block.data(), block.size());
    if (count < 0) {
      message = zip_file_strerror(file);
      problem = ZipProblem::damaged;
      break;
    }
    if (count == 0) break;
    if (!sink(block.data(), static_cast<std::size_t>(count))) break;
  }
  zip_fclose(file);
  return problem;
}

}  // namespace unzip
