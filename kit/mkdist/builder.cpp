#include "kit/mkdist/builder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "dbservices/database_search.h"
#include "formats/scramble.h"
#include "formats/zip_unix_mode.h"
#include "kit/dbsql/dbsql.h"
#include "kit/mkdist/disk_medium.h"
#include "kit/mkdist/dos_name_rules.h"

namespace mkdist {

namespace fs = std::filesystem;
using formats::set_unix_mode;

extern "C" char** environ;

namespace {

// The tool that takes the symbols out of a copy of a program; the build names its own.
#ifdef MKDIST_STRIP_PROGRAM
constexpr const char* strip_program = MKDIST_STRIP_PROGRAM;
#else
constexpr const char* strip_program = "strip";
#endif
constexpr std::string_view elf_magic("\x7f" "ELF", 4);

// A build that cannot go on: the description line it stopped at (0 for none), and why.
struct BuildError {
  int line = 0;
  std::string message;
};

[[noreturn]] void fail(const Item& item, const std::string& message) {
  const std::string subject = item.name.empty() ? item.sources.front() : item.name;
  throw BuildError{item.line, subject + ": " + message};
}

std::string read_whole(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw BuildError{0, "cannot read " + file.string()};
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return bytes.str();
}

void write_whole(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  stream.close();
  if (!stream) throw BuildError{0, "cannot write " + file.string()};
}

std::string dos_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The host path of an entry or disk file: "BIN\PE.EXE" is BIN/PE.EXE, upper case.
fs::path host_path_of(std::string_view dos_name) {
  std::string path;
  for (char character : dos_name) {
    if (character == '\\') character = '/';
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
    path += character;
  }
  return path;
}

class Builder {
 public:
  Builder(const BuildPlaces& places, fs::path work) : places_(places), work_(std::move(work)) {}

  // The host file that ITEM stands for, made in the work folder when it must be made.
  fs::path made_file(const Item& item) {
    switch (item.kind) {
      case Item::Kind::file:
        return source(item, item.sources[0]);
      case Item::Kind::program: {
        // A program is one of the build's own files, named as it stands in its folder.
        if (item.sources[0].find('/') != std::string::npos) {
          fail(item, "a program is named as the build names it, without a folder");
        }
        const fs::path program = places_.programs_folder / item.sources[0];
        if (!fs::is_regular_file(program)) {
          fail(item, "no built program " + program.string());
        }
        return stripped_copy(item, program);
      }
      case Item::Kind::text: {
        const fs::path made = next_work_file();
        write_whole(made, dos_text(read_whole(source(item, item.sources[0]))));
        return made;
      }
      case Item::Kind::database:
        return made_database(item);
      case Item::Kind::archive:
        return made_archive(item);
      case Item::Kind::folder:
        break;
    }
    fail(item, "a folder is no file");
  }

 private:
  fs::path source(const Item& item, const std::string& relative) const {
    const fs::path path = places_.description_folder / relative;
    if (!fs::is_regular_file(path)) fail(item, "no file " + path.string());
    refuse_outside(item, relative, path);
    return path;
  }

  // Sources are the description's own files: an absolute path, a ".." or a link that leads
  // out of its folder would put a file from elsewhere on the disks.
  void refuse_outside(const Item& item, const std::string& written, const fs::path& path) const {
    const fs::path folder = fs::weakly_canonical(places_.description_folder);
    const fs::path real = fs::weakly_canonical(path);
    const fs::path inside = real.lexically_relative(folder);
    if (inside.empty() || *inside.begin() == "..") {
      fail(item, written + " is outside the description's folder " + folder.string() +
                     ": sources are relative to it and stay in it");
    }
  }

  // A copy of PROGRAM without its symbols, which only a debugger needs and which would not fit
  // a floppy; the build's own file stays as it is. Files that are no host program (an
  // archive) are taken as they are.
  fs::path stripped_copy(const Item& item, const fs::path& program) {
    std::ifstream stream(program, std::ios::binary);
    char magic[4] = {};
    stream.read(magic, sizeof magic);
    if (!stream || std::string_view(magic, sizeof magic) != elf_magic) return program;
    const fs::path made = next_work_file();
    const std::string input = program.string();
    const std::string output = made.string();
    std::vector<char*> arguments = {const_cast<char*>(strip_program),
                                    const_cast<char*>("--strip-all"), const_cast<char*>("-o"),
                                    const_cast<char*>(output.c_str()),
                                    const_cast<char*>(input.c_str()), nullptr};
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, strip_program, nullptr, nullptr, arguments.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      fail(item, std::string("cannot strip a copy of ") + input + " with " + strip_program);
    }
    return made;
  }

  fs::path next_work_file() { return work_ / std::to_string(++work_files_); }

  fs::path made_database(const Item& item) {
    const fs::path made = next_work_file();
    for (const std::string& sql : item.sources) {
      std::ifstream input(source(item, sql), std::ios::binary);
      std::ostringstream out;
      std::ostringstream errors;
      const int status = dbsql::run_dbsql({"--create", fs::absolute(made).string()}, input, out,
                                          errors, dbservices::process_environment);
      if (status != 0) {
        std::string reason = errors.str();
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
          reason.pop_back();
        fail(item, sql + ": " + reason);
      }
    }
    return made;
  }

  void add_entry(zip_t* archive, const Item& owner, const std::string& name, const fs::path& file) {
    zip_source_t* data = zip_source_file(archive, file.c_str(), 0, -1);
    if (data == nullptr) fail(owner, zip_strerror(archive));
    const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      fail(owner, name + ": " + zip_strerror(archive));
    }
    struct stat status {};
    stat(file.c_str(), &status);
    // Programs keep their mode, so that they still run once unpacked on the machine.
    set_unix_mode(archive, static_cast<zip_uint64_t>(index), S_IFREG | (status.st_mode & 0777));
  }

  void add_folder(zip_t* archive, const Item& folder) {
    const fs::path root = places_.description_folder / folder.sources[0];
    if (!fs::is_directory(root)) fail(folder, "no folder " + root.string());
    refuse_outside(folder, folder.sources[0], root);
    std::vector<fs::path> files;
    for (auto entry = fs::recursive_directory_iterator(root);
         entry != fs::recursive_directory_iterator(); ++entry) {
      // Hidden host names (".gitkeep") are no DOS names: DOS programs never see them.
      if (entry->path().filename().string().starts_with('.')) {
        if (entry->is_directory()) entry.disable_recursion_pending();
        continue;
      }
      if (entry->is_regular_file()) {
        refuse_outside(folder, fs::relative(entry->path(), places_.description_folder).string(),
                       entry->path());
        files.push_back(entry->path());
      }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string relative = fs::relative(file, root).generic_string();
      if (!is_dos_path_of_short_names(relative)) {
        fail(folder, relative + " is not a DOS name of 8.3 parts");
      }
      add_entry(archive, folder, host_path_of(relative).generic_string(), file);
    }
  }

  fs::path made_archive(const Item& item) {
    const fs::path made = next_work_file();
    int error = 0;
    zip_t* archive = zip_open(made.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) fail(item, "cannot make the archive");
    try {
      for (const Item& entry : item.entries) {
        if (entry.kind == Item::Kind::folder) {
          add_folder(archive, entry);
        } else {
          add_entry(archive, entry, host_path_of(entry.name).generic_string(), made_file(entry));
        }
      }
    } catch (...) {
      zip_discard(archive);
      throw;
    }
    if (zip_get_num_entries(archive, 0) == 0) {
      zip_discard(archive);
      fail(item, "the archive holds no file: an archive needs at least one entry");
    }
    if (zip_close(archive) != 0) {
      const std::string message = zip_strerror(archive);
      zip_discard(archive);
      fail(item, message);
    }
    return made;
  }

  const BuildPlaces& places_;
  fs::path work_;
  int work_files_ = 0;
};

// The files and directories of the disk folder ROOT; the folder's own dot files are no part of
// the disk.
std::vector<DiskEntry> disk_entries(const fs::path& root) {
  std::vector<DiskEntry> entries;
  for (auto entry = fs::recursive_directory_iterator(root);
       entry != fs::recursive_directory_iterator(); ++entry) {
    if (entry->path().filename().string().starts_with('.')) {
      if (entry->is_directory()) entry.disable_recursion_pending();
      continue;
    }
    entries.push_back({entry->is_directory(), entry->is_directory() ? 0 : entry->file_size()});
  }
  return entries;
}

void check_fit(const DiskDescription& disk, const fs::path& root) {
  if (!disk.medium) return;
  const std::uint64_t used = space_used(*disk.medium, disk_entries(root));
  if (const std::optional<std::string> problem = overfill(*disk.medium, used)) {
    throw BuildError{disk.line, "disk " + disk.label + ": " + *problem +
                                    ": move some of them to another disk"};
  }
}

void build_disks(const Description& description, const BuildPlaces& places,
                 const fs::path& staging, MediumFit fit) {
  write_whole(staging / built_mark_name, "a distribution built by mkdist: a rebuild replaces it\n");
  const fs::path work = staging / ".work";
  fs::create_directories(work);
  Builder builder(places, work);
  for (std::size_t index = 0; index < description.disks.size(); ++index) {
    const DiskDescription& disk = description.disks[index];
    const fs::path root = staging / ("disk" + std::to_string(index + 1));
    fs::create_directories(root);
    write_whole(root / ".label", disk.label + "\n");
    if (index == 0) {
      write_whole(root / "DVN.DAT",
                  dos_lines({scrambled(description.title), scrambled(description.detail)}));
      std::vector<std::string> customer;
      for (const std::string& line : description.customer) customer.push_back(scrambled(line));
      write_whole(root / "CUST.DAT", dos_lines(customer));
      write_whole(root / "VERS.DAT", dos_lines({description.version}));
    }
    for (const Item& item : disk.items) {
      const fs::path target = root / host_path_of(item.name);
      // The data files and every earlier item count: one name, one file.
      if (fs::exists(target)) fail(item, "this disk already holds a file of that name");
      const fs::path made = builder.made_file(item);
      fs::create_directories(target.parent_path());
      fs::copy_file(made, target);  // keeps the mode, so programs stay runnable
    }
    if (fit == MediumFit::required) check_fit(disk, root);
    if (disk.medium) write_whole(root / medium_file_name, disk.medium->name + "\n");
  }
  fs::remove_all(work);
}

// Puts STAGING in TARGET's place. Where the file system can swap two names in one step, the
// earlier output is never missing from its place, even when the build is killed; elsewhere two
// renames keep it aside as RETIRED until the new one stands.
void put_in_place(const fs::path& staging, const fs::path& target, const fs::path& retired) {
  std::error_code ignored;
  if (fs::exists(target)) {
    if (renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
      fs::remove_all(staging, ignored);  // now the earlier output
      return;
    }
    fs::rename(target, retired);
  }
  fs::rename(staging, target);
  fs::remove_all(retired, ignored);
}

bool is_within(const fs::path& inner, const fs::path& outer) {
  const fs::path relative = inner.lexically_relative(outer);
  return !relative.empty() && *relative.begin() != "..";
}

// Why TARGET may not be replaced, or none: only an absent OUTPUT, an empty folder or a
// distribution that mkdist built is ours to replace.
std::optional<std::string> refusal_to_replace(const fs::path& target,
                                              const fs::path& description_folder) {
  const fs::path real_target = fs::weakly_canonical(target);
  if (is_within(fs::weakly_canonical(description_folder), real_target)) {
    return target.string() + " holds the description itself: give another OUTPUT folder";
  }
  std::error_code error;
  const fs::file_status status = fs::symlink_status(target, error);
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  if (status.type() == fs::file_type::directory &&
      (fs::is_empty(target, error) || fs::is_regular_file(target / built_mark_name, error))) {
    return std::nullopt;
  }
  return target.string() +
         " is neither an empty folder nor a distribution that mkdist built: it is left as it "
         "is; give a new OUTPUT folder";
}

}  // namespace

std::string dos_text(std::string_view host_text) {
  std::string text;
  std::size_t start = 0;
  while (start < host_text.size()) {
    std::size_t end = host_text.find('\n', start);
    if (end == std::string_view::npos) end = host_text.size();
    std::string_view line = host_text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    text += line;
    text += "\r\n";
    start = end + 1;
  }
  return text;
}

std::string scrambled(std::string_view line) {
  return formats::scramble::scramble_line(line);
}

std::optional<DescriptionError> build_distribution(const Description& description,
                                                   const BuildPlaces& places,
                                                   const fs::path& output, MediumFit fit) {
  // "out/" is the folder out, not a folder without a name inside it.
  fs::path target = fs::absolute(output).lexically_normal();
  if (!target.has_filename()) target = target.parent_path();
  const std::string stamp = std::to_string(getpid());
  const fs::path staging =
      target.parent_path() / ("." + target.filename().string() + ".new-" + stamp);
  const fs::path retired =
      target.parent_path() / ("." + target.filename().string() + ".old-" + stamp);
  std::error_code ignored;
  try {
    if (const std::optional<std::string> refusal =
            refusal_to_replace(target, places.description_folder)) {
      return DescriptionError{0, *refusal};
    }
    fs::create_directories(target.parent_path());
    fs::remove_all(staging);
    build_disks(description, places, staging, fit);
    put_in_place(staging, target, retired);
    return std::nullopt;
  } catch (const BuildError& error) {
    fs::remove_all(staging, ignored);
    return DescriptionError{error.line, error.message};
  } catch (const fs::filesystem_error& error) {
    fs::remove_all(staging, ignored);
    // A failure between the two renames: the earlier output goes back to its place.
    if (!fs::exists(target) && fs::exists(retired)) fs::rename(retired, target, ignored);
    return DescriptionError{0, error.what()};
  }
}

}  // namespace mkdist
