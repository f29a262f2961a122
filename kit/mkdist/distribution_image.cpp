#include "kit/mkdist/distribution_image.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <system_error>

#include "dos/dos_names.h"
#include "dos/files.h"
#include "dos/search.h"
#include "dos/text_lines.h"
#include "kit/mkdist/disk_medium.h"

namespace mkdist {

namespace fs = std::filesystem;

namespace {

std::optional<std::vector<std::string>> zip_entries(const fs::path& file) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return std::nullopt;
  std::vector<std::string> names;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(index), 0);
    if (name != nullptr) names.emplace_back(name);
  }
  zip_discard(archive);
  return names;
}

bool named_as_archive(const std::string& dos_name) {
  return dos_name.ends_with(".DVN") || dos_name.ends_with(".ZIP");
}

// The first line of a small file the builder writes, read no further than a line of it can be;
// none for anything but a regular file, which could block or never end.
std::optional<std::string> first_line_of(const fs::path& file) {
  constexpr std::size_t longest_line = 64;
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  std::ifstream input(file, std::ios::binary);
  std::string line(longest_line, '\0');
  input.read(line.data(), static_cast<std::streamsize>(line.size()));
  line.resize(static_cast<std::size_t>(input.gcount()));
  if (line.empty()) return std::nullopt;
  return line.substr(0, line.find_first_of("\r\n"));
}

DiskImage read_disk(const fs::path& root, const dos::Machine& machine) {
  DiskImage disk;
  disk.folder = root.filename().string();
  disk.label_line = first_line_of(root / ".label");
  disk.medium_line = first_line_of(root / std::string(medium_file_name));
  disk.volume_label = machine.volume_label('A');
  std::error_code error;
  for (auto entry = fs::recursive_directory_iterator(root, error);
       entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    if (error) break;
    const std::string name = entry->path().filename().string();
    // DOS programs never see names that begin with a dot.
    if (name.starts_with('.')) {
      if (entry->is_directory()) entry.disable_recursion_pending();
      continue;
    }
    std::string dos = dos::upper_case(fs::relative(entry->path(), root).generic_string());
    std::replace(dos.begin(), dos.end(), '/', '\\');
    DiskFile file{name, entry->is_directory(), 0, std::nullopt};
    std::error_code size_error;
    if (!file.directory) file.size = entry->file_size(size_error);
    if (!file.directory && named_as_archive(dos)) file.archive_entries = zip_entries(*entry);
    disk.files.emplace(dos, std::move(file));
  }
  return disk;
}

// The number in a folder name "diskN"; none for other names.
std::optional<int> disk_number(const std::string& name) {
  if (!name.starts_with("disk") || name.size() == 4 || name.size() > 8) return std::nullopt;
  int number = 0;
  for (char character : name.substr(4)) {
    if (character < '0' || character > '9') return std::nullopt;
    number = number * 10 + (character - '0');
  }
  return number;
}

std::string on_drive_a(std::string_view dos_path) {
  return "A:\\" + std::string(dos_path);
}

std::optional<std::vector<std::string>> lines_of(const dos::Machine& machine,
                                                 std::string_view dos_path) {
  dos::Result<dos::File> file = dos::open_file(machine, dos_path, dos::Access::read);
  if (!file) return std::nullopt;
  dos::TextLineReader reader(*file);
  std::vector<std::string> lines;
  for (;;) {
    dos::Result<std::optional<std::string>> line = reader.next_line();
    if (!line) return std::nullopt;
    if (!*line) return lines;
    lines.push_back(std::move(**line));
  }
}

// A machine whose drive A holds ROOT; it is only read, so that no state is ever written.
dos::Machine reading_machine(const fs::path& directory, const fs::path& root) {
  dos::MachineSettings settings;
  settings.directory = directory;
  settings.drives['A'] = dos::Drive{'A', true, {root}, std::nullopt};
  return dos::Machine(settings);
}

}  // namespace

std::optional<DistributionImage> DistributionImage::read(const fs::path& folder) {
  std::vector<std::pair<int, fs::path>> numbered;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_directory()) continue;
    if (const std::optional<int> number = disk_number(entry.path().filename().string())) {
      numbered.emplace_back(*number, fs::absolute(entry.path()));
    }
  }
  if (error || numbered.empty()) return std::nullopt;
  std::sort(numbered.begin(), numbered.end());
  DistributionImage image;
  for (const auto& [number, root] : numbered) {
    image.machines_.push_back(reading_machine(fs::absolute(folder), root));
    image.disks_.push_back(read_disk(root, image.machines_.back()));
  }
  return image;
}

std::optional<std::vector<std::string>> DistributionImage::text_lines(
    std::size_t disk, std::string_view dos_path) const {
  return lines_of(machines_[disk], on_drive_a(dos_path));
}

std::optional<std::string> DistributionImage::bytes(std::size_t disk,
                                                    std::string_view dos_path) const {
  dos::Result<dos::File> file =
      dos::open_file(machines_[disk], on_drive_a(dos_path), dos::Access::read);
  if (!file) return std::nullopt;
  std::string bytes;
  std::array<std::byte, 4096> buffer{};
  for (;;) {
    dos::Result<std::size_t> count = file->read(buffer);
    if (!count) return std::nullopt;
    if (*count == 0) return bytes;
    bytes.append(reinterpret_cast<const char*>(buffer.data()), *count);
  }
}

bool DistributionImage::is_file(std::size_t disk, std::string_view dos_path) const {
  const dos::Result<std::uint8_t> attributes =
      dos::file_attributes(machines_[disk], on_drive_a(dos_path));
  return attributes && (*attributes & dos::attribute::directory) == 0;
}

bool DistributionImage::is_directory(std::size_t disk, std::string_view dos_path) const {
  if (dos_path.empty()) return true;
  const dos::Result<std::uint8_t> attributes =
      dos::file_attributes(machines_[disk], on_drive_a(dos_path));
  return attributes && (*attributes & dos::attribute::directory) != 0;
}

std::optional<std::vector<std::string>> read_dos_text_lines(const fs::path& file) {
  const fs::path absolute = fs::absolute(file);
  if (!fs::is_regular_file(absolute)) return std::nullopt;
  const dos::Machine machine = reading_machine(absolute.parent_path(), absolute.parent_path());
  return lines_of(machine, on_drive_a(absolute.filename().string()));
}

}  // namespace mkdist
