#include "kit/mkdist/distribution_image.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "dos/files.h"
#include "dos/machine.h"
#include "dos/text_lines.h"

namespace mkdist {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string text) {
  for (char& character : text) {
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
  }
  return text;
}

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

bool looks_like_archive(const std::string& dos_name) {
  return dos_name.ends_with(".DVN") || dos_name.ends_with(".ZIP");
}

DiskImage read_disk(const fs::path& root) {
  DiskImage disk;
  disk.folder = root.filename().string();
  std::ifstream label(root / ".label");
  std::string first_line;
  if (label && std::getline(label, first_line)) {
    if (first_line.ends_with('\r')) first_line.pop_back();
    disk.label = first_line;
  }
  for (auto entry = fs::recursive_directory_iterator(root);
       entry != fs::recursive_directory_iterator(); ++entry) {
    const std::string name = entry->path().filename().string();
    // DOS programs never see names that begin with a dot.
    if (name.starts_with('.')) {
      if (entry->is_directory()) entry.disable_recursion_pending();
      continue;
    }
    std::string dos = upper(fs::relative(entry->path(), root).generic_string());
    std::replace(dos.begin(), dos.end(), '/', '\\');
    DiskFile file{name, entry->is_directory(), std::nullopt};
    if (!file.directory && looks_like_archive(dos)) file.archive_entries = zip_entries(*entry);
    disk.files.emplace(dos, std::move(file));
  }
  return disk;
}

class FolderImage final : public DistributionImage {
 public:
  FolderImage(const fs::path& folder, std::vector<fs::path> roots) : folder_(folder) {
    for (const fs::path& root : roots) {
      disks_.push_back(read_disk(root));
      dos::MachineSettings settings;
      // A machine of its own per disk, in drive A; it is only read, so its state stays unwritten.
      settings.directory = folder;
      settings.drives['A'] = dos::Drive{'A', true, {root}, std::nullopt};
      machines_.push_back(std::make_unique<dos::Machine>(settings));
    }
  }

  const std::vector<DiskImage>& disks() const override { return disks_; }

  std::optional<std::vector<std::string>> text_lines(std::size_t disk,
                                                     std::string_view dos_path) const override {
    dos::Result<dos::File> file =
        dos::open_file(*machines_[disk], "A:\\" + std::string(dos_path), dos::Access::read);
    if (!file) return std::nullopt;
    dos::TextLineReader reader(*file);
    std::vector<std::string> lines;
    for (;;) {
      dos::Result<std::optional<std::string>> line = reader.next_line();
      if (!line || !*line) break;
      lines.push_back(std::move(**line));
    }
    return lines;
  }

  std::optional<std::string> bytes(std::size_t disk, std::string_view dos_path) const override {
    dos::Result<dos::File> file =
        dos::open_file(*machines_[disk], "A:\\" + std::string(dos_path), dos::Access::read);
    if (!file) return std::nullopt;
    std::string bytes;
    std::array<std::byte, 4096> buffer{};
    for (;;) {
      dos::Result<std::size_t> count = file->read(buffer);
      if (!count || *count == 0) break;
      bytes.append(reinterpret_cast<const char*>(buffer.data()), *count);
    }
    return bytes;
  }

 private:
  fs::path folder_;
  std::vector<DiskImage> disks_;
  std::vector<std::unique_ptr<dos::Machine>> machines_;
};

// The number in a folder name "diskN"; none for other names.
std::optional<int> disk_number(const std::string& name) {
  if (!name.starts_with("disk") || name.size() == 4) return std::nullopt;
  int number = 0;
  for (char character : name.substr(4)) {
    if (character < '0' || character > '9') return std::nullopt;
    number = number * 10 + (character - '0');
  }
  return number;
}

}  // namespace

std::unique_ptr<DistributionImage> read_distribution(const fs::path& folder) {
  std::vector<std::pair<int, fs::path>> numbered;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_directory()) continue;
    if (const std::optional<int> number = disk_number(entry.path().filename().string())) {
      numbered.emplace_back(*number, fs::absolute(entry.path()));
    }
  }
  if (numbered.empty()) return nullptr;
  std::sort(numbered.begin(), numbered.end());
  std::vector<fs::path> roots;
  for (const auto& [number, root] : numbered) roots.push_back(root);
  return std::make_unique<FolderImage>(fs::absolute(folder), std::move(roots));
}

}  // namespace mkdist
