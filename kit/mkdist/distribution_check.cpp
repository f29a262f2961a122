#include "kit/mkdist/distribution_check.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_names.h"
#include "formats/scramble.h"
#include "kit/mkdist/description.h"
#include "kit/mkdist/dos_name_rules.h"
#include "kit/mkdist/script_chains.h"

namespace mkdist {

namespace {

constexpr std::size_t first_disk = 0;

// The scrambled data files and how many lines the installer reads of each.
struct ScrambledFile {
  std::string_view name;
  std::size_t lines_read;
};
constexpr std::array<ScrambledFile, 2> scrambled_files = {
    ScrambledFile{"DVN.DAT", 2}, ScrambledFile{"CUST.DAT", customer_line_count}};
constexpr std::array<std::string_view, 3> data_files = {"DVN.DAT", "CUST.DAT", "VERS.DAT"};

constexpr std::string_view archive_tool = "PKUNZIP";
constexpr std::string_view check_archive = "TBLSCAN.DVN";

constexpr char carriage_return = 13;
constexpr char line_feed = 10;
constexpr char end_of_file = 26;

void check_data_files(const DistributionImage& image, Problems& problems) {
  for (std::string_view name : data_files) {
    if (!image.is_file(first_disk, name)) {
      problems.insert(Problem{first_disk, std::string(name), 0,
                              "missing: the installer halts with \"Cannot Read " +
                                  std::string(name) + "... INSTALL Halting...\""});
    }
  }
}

std::string stored_as(char byte) {
  if (byte == carriage_return) return "CR";
  if (byte == line_feed) return "LF";
  return "Ctrl-Z";
}

// A stored line holds a CR, LF or Ctrl-Z only when a character of its text scrambled into one;
// the installer's text reading then cuts the line or the file there.
void check_scrambled_file(const DistributionImage& image, const ScrambledFile& file,
                          Problems& problems) {
  const std::optional<std::string> bytes = image.bytes(first_disk, file.name);
  if (!bytes) return;
  std::string_view rest = *bytes;
  int line = 0;
  while (!rest.empty()) {
    ++line;
    const std::size_t end = rest.find("\r\n");
    std::string_view stored = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    // A Ctrl-Z after the last line only marks the end of the file.
    if (rest.empty() && stored == std::string_view(&end_of_file, 1)) break;
    const std::size_t bad =
        stored.find_first_of(std::string{carriage_return, line_feed, end_of_file});
    if (bad == std::string_view::npos) continue;
    const auto plain = formats::scramble::unscramble_byte(static_cast<std::uint8_t>(stored[bad]));
    problems.insert(Problem{first_disk, std::string(file.name), line,
                            "character " + std::to_string(bad + 1) + " of the text (code " +
                                std::to_string(plain) + ") scrambles into " +
                                stored_as(stored[bad]) +
                                ": the installer's text reading cuts the line or the file there"});
  }
  const std::optional<std::vector<std::string>> read = image.text_lines(first_disk, file.name);
  if (read && read->size() > file.lines_read) {
    problems.insert(Problem{
        first_disk, std::string(file.name), static_cast<int>(file.lines_read + 1),
        "the installer reads only the first " + std::to_string(file.lines_read) + " lines"});
  }
}

void check_first_disk_root(const DistributionImage& image, Problems& problems) {
  bool tool_found = false;
  for (std::string_view extension : dos::runnable_extensions) {
    tool_found =
        tool_found || image.is_file(first_disk, std::string(archive_tool) + std::string(extension));
  }
  if (!tool_found) {
    problems.insert(Problem{first_disk, "PKUNZIP.EXE", 0,
                            "missing from the root: the installer runs the archive tool from "
                            "there to unpack the check-applications utility"});
  }
  if (!image.is_file(first_disk, check_archive)) {
    problems.insert(Problem{first_disk, std::string(check_archive), 0,
                            "missing from the root: an upgrade cannot run the application "
                            "check"});
  }
}

void check_names(const DistributionImage& image, Problems& problems) {
  for (std::size_t disk = 0; disk < image.disks().size(); ++disk) {
    for (const auto& [path, file] : image.disks()[disk].files) {
      if (dos::device_named(file.written_name) != dos::Device::none) {
        problems.insert(Problem{disk, path, 0,
                                "\"" + file.written_name +
                                    "\" is the name of a DOS device: DOS opens the device, "
                                    "never this file"});
      }
      if (!is_short_dos_name(file.written_name)) {
        problems.insert(
            Problem{disk, path, 0, "\"" + file.written_name + "\" is not an 8.3 DOS name"});
      }
      const bool named_as_archive = path.ends_with(".DVN") || path.ends_with(".ZIP");
      if (file.directory || !named_as_archive) continue;
      if (!file.archive_entries) {
        problems.insert(Problem{disk, path, 0, "not a ZIP archive that the archive tool reads"});
        continue;
      }
      for (std::string entry : *file.archive_entries) {
        if (entry.ends_with('/')) entry.pop_back();
        if (!is_dos_path_of_short_names(entry)) {
          problems.insert(
              Problem{disk, path, 0, "the entry \"" + entry + "\" is not a path of 8.3 names"});
        }
      }
    }
  }
}

void check_labels(const DistributionImage& image, Problems& problems) {
  for (std::size_t disk = 0; disk < image.disks().size(); ++disk) {
    const std::optional<std::string>& label = image.disks()[disk].label_line;
    if (!label || is_volume_label_of_load_line(*label)) continue;
    problems.insert(Problem{disk, ".label", 1,
                            label->empty() ? "the label is empty: the disk has none for a Load "
                                             "line to ask for"
                                           : "the label \"" + *label +
                                                 "\" is not upper case without blanks and at "
                                                 "most 11 characters: no Load line can ask for "
                                                 "it"});
  }
}

// Each disk's files against its medium: the one named on the command line, else the one that
// the builder recorded in the disk's .size file.
void check_disk_space(const DistributionImage& image, const std::optional<DiskMedium>& medium,
                      Problems& problems) {
  for (std::size_t disk = 0; disk < image.disks().size(); ++disk) {
    const DiskImage& image_disk = image.disks()[disk];
    std::optional<DiskMedium> held = medium;
    if (!held && image_disk.medium_line) {
      held = parse_disk_medium(*image_disk.medium_line);
      if (!held) {
        problems.insert(Problem{disk, std::string(medium_file_name), 1,
                                "\"" + *image_disk.medium_line + "\" names no disk medium"});
        continue;
      }
    }
    if (!held) continue;
    std::vector<DiskEntry> entries;
    for (const auto& [path, file] : image_disk.files) {
      entries.push_back({file.directory, file.size});
    }
    if (const std::optional<std::string> problem = overfill(*held, space_used(*held, entries))) {
      problems.insert(Problem{disk, "", 0, *problem});
    }
  }
}

}  // namespace

Problems check_distribution(const DistributionImage& image,
                            const std::optional<DiskMedium>& medium) {
  Problems problems;
  check_data_files(image, problems);
  for (const ScrambledFile& file : scrambled_files) check_scrambled_file(image, file, problems);
  check_first_disk_root(image, problems);
  check_names(image, problems);
  check_labels(image, problems);
  check_disk_space(image, medium, problems);
  check_script_chains(image, problems);
  return problems;
}

}  // namespace mkdist
