#include "kit/mkdist/script_chains.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "dos/dos_names.h"
#include "dos/heap.h"
#include "install/control/file_helpers.h"
#include "install/script/script_commands.h"
#include "install/script/script_line.h"
#include "kit/mkdist/dos_name_rules.h"
#include "kit/pkunzip/options.h"

namespace mkdist {

namespace {

constexpr std::array<std::string_view, 3> start_scripts = {"INSTALL.CMD", "EMPTYDB.CMD",
                                                           "UPGRADE.CMD"};
// The installer runs the archive tool as <d>:\qv\pkunzip, through the command interpreter.
constexpr std::string_view archive_tool_directory = "QV";
constexpr std::string_view archive_tool_base = "PKUNZIP";

// NAMES as a path from the root of a disk, the way the disk image is asked for a file.
std::string joined(const std::vector<std::string>& names) {
  std::string path;
  for (const std::string& name : names) path = dos::join_dos_path(path, name);
  return path;
}

// A place that a script line names, with the current drive and directories put in.
struct Location {
  char drive = 0;
  std::vector<std::string> names;
};

// What a chain of scripts changes on the machine, as far as the checker follows it. The
// installer is started from the floppy, so its current directory is the source drive's root.
struct ChainState {
  char current_drive = checked_source_drive;
  std::map<char, std::vector<std::string>> directories;
  bool archive_tool_copied = false;
};

std::optional<Location> resolve(std::string_view path, const ChainState& state) {
  if (path.empty() || dos::has_wildcards(path)) return std::nullopt;
  const dos::Result<dos::PathParts> parts = dos::split_dos_path(path);
  if (!parts) return std::nullopt;
  const char drive = parts->drive != 0 ? parts->drive : state.current_drive;
  std::vector<std::string> start;
  if (!parts->absolute) {
    if (const auto found = state.directories.find(drive); found != state.directories.end()) {
      start = found->second;
    }
  }
  return Location{drive, dos::fold_path(start, parts->names)};
}

bool is_archive_tool_place(const Location& place) {
  if (place.drive != checked_dest_drive || place.names.size() != 2) return false;
  if (!dos::same_name(place.names[0], archive_tool_directory)) return false;
  const dos::NameFields fields = dos::name_fields(place.names[1]);
  if (!dos::same_name(fields.base, archive_tool_base)) return false;
  return dos::has_runnable_extension(place.names[1]);
}

std::string label_list(const std::vector<std::size_t>& disks, const DistributionImage& image) {
  std::string text;
  for (std::size_t index = 0; index < disks.size(); ++index) {
    if (index > 0) text += index + 1 == disks.size() ? " and " : ", ";
    text += image.disks()[disks[index]].folder;
  }
  return text;
}

class ChainCheck {
 public:
  ChainCheck(const DistributionImage& image, Problems& problems, std::string_view start)
      : image_(image), problems_(problems), start_(start) {}

  void run() {
    Script script{0, std::string(start_)};
    const std::optional<std::vector<LoadedLine>> first = load_script_lines(image_, 0, start_);
    if (!first) {
      add(script, 0,
          "the installer cannot open it and halts with \"Error Reading " +
              std::string(1, checked_source_drive) + ":\\" + script.path + "...\"");
      return;
    }
    std::set<std::pair<std::size_t, std::string>> visited;
    std::optional<std::vector<LoadedLine>> lines = first;
    while (lines) {
      visited.emplace(script.disk, script.path);
      const std::optional<Handover> next = walk(script, *lines);
      if (!next) return;
      if (visited.contains({next->script.disk, next->script.path})) {
        add(script, next->line,
            "the Load lines lead back to " + next->script.path + " on " +
                image_.disks()[next->script.disk].folder + ": the installation never ends");
        return;
      }
      lines = load_script_lines(image_, next->script.disk, next->script.path);
      if (!lines) {
        add(script, next->line,
            "hands over to " + next->script.path + ", which " +
                image_.disks()[next->script.disk].folder +
                " does not hold: the installer halts with \"Error Reading " +
                std::string(1, checked_source_drive) + ":\\" + next->script.path + "...\"");
      }
      script = next->script;
    }
  }

 private:
  struct Script {
    std::size_t disk = 0;
    std::string path;  // from the root of the disk
  };
  struct Handover {
    Script script;
    int line = 0;  // the Load line, in the script that hands over
  };

  void add(const Script& script, int line, std::string message) {
    problems_.insert(Problem{script.disk, script.path, line, std::move(message)});
  }

  std::string disk_name(const Script& script) const { return image_.disks()[script.disk].folder; }

  // The lines take one heap record each, and a Copy line then needs its buffer beside them.
  void check_heap(const Script& script, const std::vector<LoadedLine>& lines) {
    dos::HeapBudget heap;
    std::vector<dos::HeapBudget::Block> records;
    for (const LoadedLine& line : lines) {
      dos::Result<dos::HeapBudget::Block> record = heap.take(install::script_line_record_bytes);
      if (!record) {
        add(script, line.file_line,
            "the script's " + std::to_string(lines.size()) + " command lines take " +
                std::to_string(lines.size() * install::script_line_record_bytes) +
                " bytes, more than the installer's heap of " +
                std::to_string(dos::HeapBudget::installer_bytes) +
                ": it halts at this line with \"Cannot allocate memory for script...\"");
        return;
      }
      records.push_back(std::move(*record));
    }
    for (const LoadedLine& line : lines) {
      if (install::command_of(line.fields.operation) != install::ScriptCommand::copy) continue;
      if (heap.available() < install::copy_buffer_bytes) {
        add(script, line.file_line,
            "the script's command lines leave " + std::to_string(heap.available()) +
                " bytes of heap, too few for the " + std::to_string(install::copy_buffer_bytes) +
                "-byte buffer of this Copy line: the copy fails");
      }
      return;
    }
  }

  // How a command finds the file it names: as written, as the command interpreter finds a
  // program (without an extension: .COM, .EXE, then .BAT), or as the archive tool finds an
  // archive (without an extension: .ZIP).
  enum class Lookup { as_written, program, archive };

  // Whether the file that LOCATION names is on the script's disk; true for other drives,
  // which the installation itself fills.
  bool present(const Script& script, const Location& location, Lookup lookup) const {
    if (location.drive != checked_source_drive) return true;
    const std::string path = joined(location.names);
    if (lookup == Lookup::archive) {
      return image_.is_file(script.disk, unzip::with_default_extension(path));
    }
    if (image_.is_file(script.disk, path)) return true;
    if (lookup != Lookup::program || dos::has_extension(path)) return false;
    for (std::string_view extension : dos::runnable_extensions) {
      if (image_.is_file(script.disk, path + std::string(extension))) return true;
    }
    return false;
  }

  void check_file(const Script& script, const LoadedLine& line, const std::string& what,
                  const std::string& consequence, Lookup lookup = Lookup::as_written) {
    const std::optional<Location> location = resolve(line.fields.source.view(), state_);
    if (!location || present(script, *location, lookup)) return;
    add(script, line.file_line,
        what + " " + dos::dos_path_text(location->drive, location->names) + ", which is not on " +
            disk_name(script) + ": " + consequence);
  }

  // Copy and Delete hand their names to DOS, which opens, makes or deletes one file by its
  // name: a line without the name, or with a wildcard in it, fails.
  bool names_one_file(const Script& script, const LoadedLine& line, const install::Text& name,
                      const std::string& role, const std::string& consequence) {
    if (!name.empty() && !dos::has_wildcards(name.view())) return true;
    add(script, line.file_line,
        (name.empty() ? "names no " + role
                      : "the " + role + " " + std::string(name.view()) +
                            " holds a wildcard, and DOS takes only the name of one file") +
            ": " + consequence);
    return false;
  }

  void change_directory(const Script& script, const LoadedLine& line) {
    const std::optional<Location> location = resolve(line.fields.source.view(), state_);
    if (!location) return;
    if (location->drive == checked_source_drive &&
        !image_.is_directory(script.disk, joined(location->names))) {
      add(script, line.file_line,
          "changes to " + dos::dos_path_text(location->drive, location->names) +
              ", which is no directory on " + disk_name(script) +
              ": the current directory stays as it was");
      return;
    }
    state_.current_drive = location->drive;
    state_.directories[location->drive] = location->names;
  }

  // The disk that a Load line asks for; none when no single disk carries its label.
  std::optional<std::size_t> load_target(const Script& script, const LoadedLine& line) {
    const std::string label(line.fields.source.view());
    if (!is_volume_label_of_load_line(label)) {
      add(script, line.file_line,
          "the label " + label +
              " is longer than a volume label (11 characters): no disk can ever match it");
      return std::nullopt;
    }
    std::vector<std::size_t> carriers;
    std::vector<std::size_t> near_misses;
    for (std::size_t disk = 0; disk < image_.disks().size(); ++disk) {
      const std::optional<std::string>& carried = image_.disks()[disk].volume_label;
      if (!carried) continue;
      if (*carried == label)
        carriers.push_back(disk);
      else if (dos::same_name(*carried, label))
        near_misses.push_back(disk);
    }
    if (carriers.empty()) {
      std::string message = "no disk is labelled " + label +
                            ": the installer asks for it until the operator gives up";
      if (!near_misses.empty()) {
        message += " (" + label_list(near_misses, image_) +
                   " differ only in case, and the label must match exactly)";
      }
      add(script, line.file_line, message);
      return std::nullopt;
    }
    if (carriers.size() > 1) {
      add(script, line.file_line,
          label_list(carriers, image_) + " all carry the label " + label +
              ": the installer takes whichever of them is in the drive");
    }
    return carriers.front();
  }

  // Runs through the script's lines as the installer would; the script that a Load line hands
  // over to, or none when the installation ends here.
  std::optional<Handover> walk(const Script& script, const std::vector<LoadedLine>& lines) {
    check_heap(script, lines);
    for (const LoadedLine& line : lines) {
      const install::ScriptLine& fields = line.fields;
      switch (install::command_of(fields.operation)) {
        case install::ScriptCommand::load: {
          if (fields.source.empty() || fields.destination.empty()) {
            add(script, line.file_line,
                "a Load line needs a label and a script: the installer stops here");
            return std::nullopt;
          }
          const std::optional<std::size_t> disk = load_target(script, line);
          if (!disk) return std::nullopt;
          const std::optional<Location> next = resolve(fields.destination.view(), state_);
          // A script on another drive is the installation's own; the checker cannot follow it.
          if (!next || next->drive != checked_source_drive) return std::nullopt;
          return Handover{Script{*disk, joined(next->names)}, line.file_line};
        }
        case install::ScriptCommand::quit:
          return std::nullopt;
        case install::ScriptCommand::copy: {
          const std::string consequence = "the copy fails and the installation stops";
          if (names_one_file(script, line, fields.source, "file to copy", consequence) &&
              names_one_file(script, line, fields.destination, "copy to make", consequence)) {
            check_file(script, line, "copies", consequence);
          }
          const std::optional<Location> target = resolve(fields.destination.view(), state_);
          if (target && is_archive_tool_place(*target)) state_.archive_tool_copied = true;
          break;
        }
        case install::ScriptCommand::uncompress:
          if (!state_.archive_tool_copied) {
            add(script, line.file_line,
                "Uncompress runs " + std::string(1, checked_dest_drive) + ":\\QV\\PKUNZIP, but " +
                    "no earlier Copy line of the installation that starts with " + start_ +
                    " puts the archive tool there");
          }
          check_file(script, line, "unpacks", "the archive tool fails and the installation stops",
                     Lookup::archive);
          break;
        case install::ScriptCommand::execute:
          // A bare name is a DOS command or a program on the PATH: nothing to look for here.
          if (fields.source.view().find_first_of(":\\") != std::string_view::npos) {
            check_file(script, line, "runs", "the command interpreter cannot find it",
                       Lookup::program);
          }
          break;
        case install::ScriptCommand::delete_file:
          if (names_one_file(script, line, fields.source, "file to delete",
                             "the delete fails and the installation stops")) {
            check_file(script, line, "deletes", "the delete fails and the installation stops");
          }
          break;
        case install::ScriptCommand::change_directory:
          change_directory(script, line);
          break;
        case install::ScriptCommand::make_directory:
        case install::ScriptCommand::compress:
          break;
        case install::ScriptCommand::unknown:
          add(script, line.file_line,
              "the installer knows no command " + std::string(fields.operation.view()) +
                  " and reports \"Invalid Command\"");
          break;
      }
    }
    add(script, lines.empty() ? 0 : lines.back().file_line,
        lines.empty() ? "the script holds no command: the installer stops with an error"
                      : "the script runs out without Quit or Load: the installer stops with an "
                        "error and leaves the boot files alone");
    return std::nullopt;
  }

  const DistributionImage& image_;
  Problems& problems_;
  std::string start_;
  ChainState state_;
};

}  // namespace

std::optional<std::vector<LoadedLine>> load_script_lines(const DistributionImage& image,
                                                         std::size_t disk,
                                                         std::string_view dos_path) {
  const std::optional<std::vector<std::string>> text = image.text_lines(disk, dos_path);
  if (!text) return std::nullopt;
  std::vector<LoadedLine> lines;
  for (std::size_t index = 0; index < text->size(); ++index) {
    const install::Text normalised = install::normalise_script_line(
        install::Text((*text)[index]), checked_source_drive, checked_dest_drive);
    if (std::optional<install::ScriptLine> fields = install::split_script_line(normalised)) {
      lines.push_back(LoadedLine{static_cast<int>(index + 1), std::move(*fields)});
    }
  }
  return lines;
}

void check_script_chains(const DistributionImage& image, Problems& problems) {
  for (std::string_view start : start_scripts) ChainCheck(image, problems, start).run();
}

}  // namespace mkdist
