#include "kit/pkunzip/zip_archive.h"

#include <libdeflate.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <span>
#include <vector>
#include <string>
#include <string_view>
#include <variant>

#include "formats/zip_unix_mode.h"
#include "kit/pkunzip/central_directory.h"
#include "kit/pkunzip/legacy_methods.h"

namespace unzip {

namespace {

// Gives BUFFER exactly SIZE bytes. A buffer that must grow lets its old bytes go first and
// takes no more than it needs: a vector's own growth would hold the old block and the new one
// at once, and up to twice SIZE, which is what bounds the tool's peak memory.
void resize_exactly(std::vector<std::byte>& buffer, std::size_t size) {
  if (size > buffer.capacity()) {
    buffer = std::vector<std::byte>();
    buffer.reserve(size);
  }
  buffer.resize(size);
}

}  // namespace

// The archive's file as libzip reads it: only the bytes from the archive's start to its end,
// whatever the file holds around them.
struct ZipArchive::Source {
  static constexpr std::size_t ahead_bytes = 65536;

  explicit Source(dos::File file_) : file(std::move(file_)) { zip_error_init(&error); }
  ~Source() { zip_error_fini(&error); }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // Fills BUFFER from the file's offset AT as far as the file goes; the bytes read, none on a
  // read fault. Small reads are served from one block read ahead: the headers and data of small
  // entries lie one after another, and each would otherwise cost a seek and a read.
  std::optional<std::size_t> read_at(std::uint64_t at, std::span<std::byte> buffer) {
    if (buffer.size() >= ahead.size()) return read_from_file(at, buffer);
    const auto holds = [&] {
      return at >= ahead_start && at + buffer.size() <= ahead_start + ahead_filled;
    };
    if (!holds()) {
      const std::optional<std::size_t> filled = read_from_file(at, ahead);
      if (!filled) return std::nullopt;
      ahead_start = at;
      ahead_filled = *filled;
    }
    const std::size_t count = holds() ? buffer.size() : ahead_filled;  // short at the file's end
    std::copy_n(ahead.begin() + static_cast<std::ptrdiff_t>(at - ahead_start), count,
                buffer.begin());
    return count;
  }

  std::optional<std::size_t> read_from_file(std::uint64_t at, std::span<std::byte> buffer) {
    if (at != file_position) {
      if (!file.seek(static_cast<std::int64_t>(at), dos::File::Origin::start)) return std::nullopt;
      file_position = at;
    }
    std::size_t filled = 0;
    while (filled < buffer.size()) {
      const dos::Result<std::size_t> count = file.read(buffer.subspan(filled));
      if (!count) return std::nullopt;
      if (*count == 0) break;
      filled += *count;
    }
    file_position += filled;
    return filled;
  }

  std::vector<std::byte> ahead = std::vector<std::byte>(ahead_bytes);
  std::uint64_t ahead_start = 0;
  std::size_t ahead_filled = 0;
  dos::File file;
  std::uint64_t file_position = 0;
  std::uint64_t start = 0;     // of the archive in the file
  std::uint64_t length = 0;    // of the archive
  std::uint64_t position = 0;  // libzip's, from START
  zip_error_t error;
};

namespace {

using formats::unix_mode;

constexpr std::size_t block_bytes = 32768;
constexpr std::string_view local_header_signature = "PK\x03\x04";

constexpr std::uint16_t method_stored = 0;
constexpr std::uint16_t method_deflate = 8;
constexpr std::uint16_t flag_encrypted = 1U << 0;

zip_int64_t source_callback(void* state, void* data, zip_uint64_t length,
                            zip_source_cmd_t command) {
  auto& source = *static_cast<ZipArchive::Source*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      source.position = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const std::uint64_t count = std::min<std::uint64_t>(length, source.length - source.position);
      const std::optional<std::size_t> read =
          source.read_at(source.start + source.position,
                         std::span(static_cast<std::byte*>(data), static_cast<std::size_t>(count)));
      if (!read) {
        zip_error_set(&source.error, ZIP_ER_READ, EIO);
        return -1;
      }
      source.position += *read;
      return static_cast<zip_int64_t>(*read);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* status = static_cast<zip_stat_t*>(data);
      zip_stat_init(status);
      status->size = source.length;
      status->valid |= ZIP_STAT_SIZE;
      return sizeof(*status);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&source.error, data, length);
    case ZIP_SOURCE_SEEK: {
      const zip_int64_t at = zip_source_seek_compute_offset(source.position, source.length, data,
                                                            length, &source.error);
      if (at < 0) return -1;
      source.position = static_cast<std::uint64_t>(at);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(source.position);
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(
          ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
          ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
      zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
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

ZipArchive::OpenResult failed(ZipProblem problem, std::string message) {
  return ZipArchive::OpenResult{nullptr, problem, std::move(message)};
}

// A file that begins with an entry but has no end record was cut short.
ZipArchive::OpenResult no_end_record(ZipArchive::Source& source, const ArchiveFault& fault) {
  std::array<std::byte, 4> start{};
  const std::optional<std::size_t> read = source.read_at(0, start);
  const bool has_entries =
      read == start.size() && std::string_view(reinterpret_cast<const char*>(start.data()),
                                               start.size()) == local_header_signature;
  if (has_entries) return failed(ZipProblem::truncated, "it ends before its central directory");
  return failed(ZipProblem::not_an_archive, fault.message);
}

// Checks every entry's local header against the central directory, so that an entry whose data
// is not where the directory says is found before anything is written.
std::optional<std::string> inconsistency(ZipArchive::Source& source, const ArchiveBounds& bounds,
                                         const std::vector<CentralEntry>& central) {
  std::vector<std::byte> header;
  for (const CentralEntry& entry : central) {
    header.resize(local_header_bytes + entry.name.size());
    const std::optional<std::size_t> read =
        entry.header_offset < bounds.directory_offset
            ? source.read_at(bounds.start + entry.header_offset, header)
            : std::optional<std::size_t>(0);
    if (!read) return "it cannot be read";
    const std::variant<std::uint64_t, std::string> checked =
        check_local_header(entry, std::span(header).first(*read), bounds.directory_offset);
    if (const auto* fault = std::get_if<std::string>(&checked)) {
      return "entry " + entry.name + ": " + *fault;
    }
  }
  return std::nullopt;
}

}  // namespace

ZipArchive::OpenResult ZipArchive::open(dos::File file) {
  auto source = std::make_unique<Source>(std::move(file));
  const dos::Result<std::uint32_t> file_size = source->file.size();
  if (!file_size) return failed(ZipProblem::damaged, "it cannot be read");
  // No archive is 0 bytes long: this is what a copy that failed or an archive that was never
  // written leaves.
  if (*file_size == 0) return failed(ZipProblem::not_an_archive, "the file is empty");

  std::vector<std::byte> tail(std::min<std::size_t>(*file_size, archive_tail_bytes));
  if (source->read_at(*file_size - tail.size(), tail) != tail.size()) {
    return failed(ZipProblem::damaged, "it cannot be read");
  }
  const std::variant<ArchiveBounds, ArchiveFault> located = locate_archive(tail, *file_size);
  if (const auto* fault = std::get_if<ArchiveFault>(&located)) {
    if (fault->kind == ArchiveFault::Kind::not_an_archive) return no_end_record(*source, *fault);
    return failed(ZipProblem::damaged, fault->message);
  }
  const ArchiveBounds bounds = std::get<ArchiveBounds>(located);
  source->start = bounds.start;
  source->length = bounds.end - bounds.start;
  tail = {};

  std::vector<std::byte> directory(bounds.directory_size);
  if (source->read_at(bounds.start + bounds.directory_offset, directory) != directory.size()) {
    return failed(ZipProblem::damaged, "its central directory cannot be read");
  }
  std::variant<std::vector<CentralEntry>, ArchiveFault> central = read_central_directory(directory);
  if (const auto* fault = std::get_if<ArchiveFault>(&central)) {
    return failed(ZipProblem::damaged, fault->message);
  }
  directory = {};
  if (const std::optional<std::string> fault =
          inconsistency(*source, bounds, std::get<std::vector<CentralEntry>>(central))) {
    return failed(ZipProblem::damaged, *fault);
  }

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* zip_source = zip_source_function_create(source_callback, source.get(), &error);
  zip_t* handle = nullptr;
  if (zip_source != nullptr) {
    handle = zip_open_from_source(zip_source, ZIP_RDONLY, &error);
    if (handle == nullptr) zip_source_free(zip_source);
  }
  if (handle == nullptr) {
    const int code = zip_error_code_zip(&error);
    const std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return failed(code == ZIP_ER_MEMORY ? ZipProblem::out_of_memory : ZipProblem::damaged, message);
  }
  zip_error_fini(&error);
  std::unique_ptr<ZipArchive> archive(new ZipArchive(std::move(source), handle));
  const std::vector<CentralEntry>& listed = std::get<std::vector<CentralEntry>>(central);
  if (zip_get_num_entries(handle, 0) != static_cast<zip_int64_t>(listed.size())) {
    return failed(ZipProblem::damaged, "its end record miscounts its entries");
  }
  for (std::size_t index = 0; index < listed.size(); ++index) {
    const CentralEntry& found = listed[index];
    ZipEntry entry;
    entry.index = index;
    entry.name = found.name;
    entry.size = found.size;
    entry.compressed_size = found.compressed_size;
    entry.method = found.method;
    entry.flags = found.flags;
    entry.crc = found.crc;
    entry.is_link = is_link_entry(handle, index);
    entry.is_program = is_program_entry(handle, index);
    archive->entries_.push_back(std::move(entry));
  }
  return OpenResult{std::move(archive), ZipProblem::none, {}};
}

ZipArchive::ZipArchive(std::unique_ptr<Source> source, zip* handle)
    : source_(std::move(source)), handle_(handle), inflater_(libdeflate_alloc_decompressor()) {}

ZipArchive::~ZipArchive() {
  if (handle_ != nullptr) zip_discard(handle_);
  if (inflater_ != nullptr) libdeflate_free_decompressor(inflater_);
}

ZipProblem ZipArchive::decodable(const ZipEntry& entry) {
  if ((entry.flags & flag_encrypted) != 0) return ZipProblem::encrypted;
  if (entry.method == method_stored || entry.method == method_deflate ||
      is_legacy_method(entry.method)) {
    return ZipProblem::none;
  }
  return zip_compression_method_supported(entry.method, 0) != 0 ? ZipProblem::none
                                                                : ZipProblem::unsupported_method;
}

// Reads ENTRY's data as stored into stored_.
ZipProblem ZipArchive::read_stored_data(const ZipEntry& entry, std::string& message) {
  zip_file_t* file = zip_fopen_index(handle_, entry.index, ZIP_FL_COMPRESSED);
  if (file == nullptr) {
    message = zip_strerror(handle_);
    return ZipProblem::damaged;
  }
  resize_exactly(stored_, entry.compressed_size);
  std::size_t filled = 0;
  while (filled < stored_.size()) {
    const zip_int64_t count = zip_fread(file, stored_.data() + filled, stored_.size() - filled);
    if (count <= 0) break;
    filled += static_cast<std::size_t>(count);
  }
  zip_fclose(file);
  if (filled != stored_.size()) {
    message = "the archive ends inside its data";
    return ZipProblem::damaged;
  }
  return ZipProblem::none;
}

// Reads ENTRY through libzip's own decoder, block by block.
ZipProblem ZipArchive::stream_entry(const ZipEntry& entry, const EntrySink& sink,
                                    std::string& message) {
  zip_file_t* file = zip_fopen_index(handle_, entry.index, 0);
  if (file == nullptr) {
    message = zip_strerror(handle_);
    return ZipProblem::damaged;
  }
  resize_exactly(unpacked_, block_bytes);
  ZipProblem problem = ZipProblem::none;
  while (true) {
    const zip_int64_t count = zip_fread(file, unpacked_.data(), unpacked_.size());
    if (count < 0) {
      message = zip_file_strerror(file);
      problem = ZipProblem::damaged;
      break;
    }
    if (count == 0) break;
    if (!sink(unpacked_.data(), static_cast<std::size_t>(count))) break;
  }
  zip_fclose(file);
  return problem;
}

ZipProblem ZipArchive::read_entry(const ZipEntry& entry, const EntrySink& sink,
                                  std::string& message) {
  const ZipProblem problem = decodable(entry);
  if (problem != ZipProblem::none) return problem;
  const bool whole = is_legacy_method(entry.method) ||
                     (entry.method == method_deflate && entry.size <= whole_entry_bytes &&
                      entry.compressed_size <= whole_entry_bytes && inflater_ != nullptr);
  if (!whole) return stream_entry(entry, sink, message);

  if (const ZipProblem read = read_stored_data(entry, message); read != ZipProblem::none) {
    return read;
  }
  const std::size_t size = static_cast<std::size_t>(entry.size);
  if (entry.method == method_deflate) {
    resize_exactly(unpacked_, size);
    std::size_t made = 0;
    const libdeflate_result inflated = libdeflate_deflate_decompress(
        inflater_, stored_.data(), stored_.size(), unpacked_.data(), size, &made);
    if (inflated != LIBDEFLATE_SUCCESS || made != size) {
      message = inflated == LIBDEFLATE_INSUFFICIENT_SPACE
                    ? "it unpacks to more than its size"
                    : "its data is not deflate data of its size";
      return ZipProblem::damaged;
    }
  } else {
    Decoded decoded = decode_legacy(entry.method, entry.flags, stored_, size);
    if (const auto* failure = std::get_if<DecodeFailure>(&decoded)) {
      message = failure->reason;
      return ZipProblem::damaged;
    }
    unpacked_ = std::move(std::get<std::vector<std::byte>>(decoded));
  }
  const std::span<const std::byte> bytes(unpacked_.data(), size);
  const std::uint32_t crc =
      static_cast<std::uint32_t>(libdeflate_crc32(0, bytes.data(), bytes.size()));
  if (crc != entry.crc) {
    message = "CRC error";
    return ZipProblem::damaged;
  }
  for (std::size_t at = 0; at < bytes.size(); at += block_bytes) {
    if (!sink(bytes.data() + at, std::min(block_bytes, bytes.size() - at))) break;
  }
  return ZipProblem::none;
}

}  // namespace unzip
