#include "kit/mkdist/script_chains.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "dos/dos_names.h"
#include "dos/heap.h"
#include "install/control/file_helpers.h"
#include "install/bootcfg/autoexec_rewrite.h"
#include "install/script/script_commands.h"
#include "install/script/script_line.h"
#include "install/sequence/closing_prompt.h"
#include "kit/mkdist/dos_name_rules.h"
#include "kit/mkdist/installed_drive.h"
#include "kit/pkunzip/options.h"

namespace mkdist {

namespace {

constexpr std::string_view fresh_script = "INSTALL.CMD";
constexpr std::string_view empty_database_script = "EMPTYDB.CMD";
constexpr std::string_view upgrade_script = "UPGRADE.CMD";
// The installer runs the archive tool as <d>:\qv\pkunzip, through the command interpreter.
constexpr std::string_view archive_tool_directory = "QV";
constexpr std::string_view archive_tool_base = "PKUNZIP";

constexpr char comment_mark = ';';

// The first text of LINE that begins with "%" and is no placeholder: the loader replaces only
// %S% and %D% (in any case) and leaves any other as it stands. None when there is none.
std::optional<std::string> stray_placeholder(std::string_view line) {
  line = line.substr(0, line.find(comment_mark));
  for (std::size_t at = line.find('%'); at != std::string_view::npos; at = line.find('%', at)) {
    const bool placeholder = at + 2 < line.size() && line[at + 2] == '%' &&
                             std::string_view("SDsd").find(line[at + 1]) != std::string_view::npos;
    if (!placeholder) {
      const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
      return std::string(line.substr(at, end - at));
    }
    at += 3;
  }
  return std::nullopt;
}

// The names from the root of the reboot utility that the closing prompt runs.
std::vector<std::string> reboot_utility() {
  const install::Text tail = install::reboot_command_tail(checked_dest_drive);
  const dos::Result<dos::PathParts> parts = dos::split_dos_path(tail.view().substr(2));  // "/c"
  return parts ? parts->names : std::vector<std::string>{};
}

// The directories where the configuration block finds its programs: the product's directory,
// which it changes to, and those that the installer adds to the PATH.
std::vector<std::vector<std::string>> configured_search_directories() {
  std::vector<std::vector<std::string>> directories = {{std::string(archive_tool_directory)}};
  const install::Text additions = install::path_additions_for(checked_dest_drive);
  std::string_view rest = additions.view();
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(';'), rest.size());
    if (const dos::Result<dos::PathParts> parts = dos::split_dos_path(rest.substr(0, end))) {
      directories.push_back(parts->names);
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return directories;
}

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
  InstalledDrive installed;  // what the installation has put on the destination drive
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
  ChainCheck(const DistributionImage& image, Problems& problems, std::string_view start,
             const InstalledDrive& installed)
      : image_(image), problems_(problems), start_(start) {
    state_.installed = installed;
  }

  const InstalledDrive& installed() const { return state_.installed; }

  void run() {
    Script script{0, std::string(start_)};
    const std::optional<std::vector<LoadedLine>> first = load_script_lines(image_, 0, start_);
    if (!first) {
      add_whole(script, 0,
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
    LoadedLine line;  // the Load line, in the script that hands over
  };

  void add(const Script& script, const LoadedLine& line, std::string message) {
    problems_.insert(
        Problem{script.disk, script.path, line.file_line, std::move(message), line.command});
  }
  void add_whole(const Script& script, int file_line, std::string message) {
    problems_.insert(Problem{script.disk, script.path, file_line, std::move(message)});
  }

  std::string disk_name(const Script& script) const { return image_.disks()[script.disk].folder; }

  // The lines take one heap record each, and a Copy line then needs its buffer beside them.
  // Either report says what a line costs, how many lines fit, and how to get below that.
  void check_heap(const Script& script, const std::vector<LoadedLine>& lines) {
    const std::size_t line_bytes = install::script_line_record_bytes;
    const std::size_t count = lines.size();
    const std::string split_advice =
        "; split the script: end it with a Load line to a second script";
    dos::HeapBudget heap;
    std::vector<dos::HeapBudget::Block> records;
    for (const LoadedLine& line : lines) {
      dos::Result<dos::HeapBudget::Block> record = heap.take(line_bytes);
      if (!record) {
        const std::size_t fit = records.size();
        add(script, line,
            "the script's " + std::to_string(count) + " command lines take " +
                std::to_string(line_bytes) + " bytes each of the installer's heap of " +
                std::to_string(dos::HeapBudget::installer_bytes) + " bytes, which holds " +
                std::to_string(fit) + " (" + std::to_string(count - fit) +
                " too many): it halts at this line with \"Cannot allocate memory for "
                "script...\"" +
                split_advice);
        return;
      }
      records.push_back(std::move(*record));
    }
    for (const LoadedLine& line : lines) {
      if (install::command_of(line.fields.operation) != install::ScriptCommand::copy) continue;
      if (heap.available() < install::copy_buffer_bytes) {
        const std::size_t fit =
            (dos::HeapBudget::installer_bytes - install::copy_buffer_bytes) / line_bytes;
        add(script, line,
            "the script's " + std::to_string(count) + " command lines (" +
                std::to_string(line_bytes) + " bytes each) leave " +
                std::to_string(heap.available()) + " bytes of heap, too few for the " +
                std::to_string(install::copy_buffer_bytes) +
                "-byte buffer of this Copy line, which fits beside " + std::to_string(fit) +
                " lines (" + std::to_string(count - fit) + " too many): the copy fails" +
                split_advice);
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
    add(script, line,
        what + " " + dos::dos_path_text(location->drive, location->names) + ", which is not on " +
            disk_name(script) + ": " + consequence);
  }

  // Copy and Delete hand their names to DOS, which opens, makes or deletes one file by its
  // name: a line without the name, or with a wildcard in it, fails.
  bool names_one_file(const Script& script, const LoadedLine& line, const install::Text& name,
                      const std::string& role, const std::string& consequence) {
    if (!name.empty() && !dos::has_wildcards(name.view())) return true;
    add(script, line,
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
      add(script, line,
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
      add(script, line,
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
      add(script, line, message);
      return std::nullopt;
    }
    if (carriers.size() > 1) {
      add(script, line,
          label_list(carriers, image_) + " all carry the label " + label +
              ": the installer takes whichever of them is in the drive");
    }
    return carriers.front();
  }

  void report_missing_directory(const Script& script, const LoadedLine& line,
                                const std::string& what,
                                const std::vector<std::string>& directory,
                                const std::string& consequence) {
    add(script, line,
        what + " " + dos::dos_path_text(checked_dest_drive, directory) +
            ", which no Make Dir line of the installation has made: " + consequence);
  }

  // An Uncompress line needs its target directory, and leaves the archive's files there.
  void unpack(const Script& script, const LoadedLine& line) {
    const install::ScriptLine& fields = line.fields;
    const std::optional<Location> target = resolve(fields.destination.view(), state_);
    const std::optional<Location> archive = resolve(fields.source.view(), state_);
    if (!target || target->drive != checked_dest_drive) return;
    if (!state_.installed.has_directory(target->names)) {
      report_missing_directory(script, line, "unpacks into", target->names,
                               "the archive tool fails and the installation stops");
      return;
    }
    if (!archive || archive->drive != checked_source_drive) return;
    const auto& files = image_.disks()[script.disk].files;
    const auto found = files.find(unzip::with_default_extension(joined(archive->names)));
    if (found == files.end() || !found->second.archive_entries) return;
    const auto arguments = unzip::parse_arguments(std::string(fields.parameters.view()) + " " +
                                                  std::string(fields.source.view()));
    const bool recreate =
        std::holds_alternative<unzip::Arguments>(arguments) &&
        std::get<unzip::Arguments>(arguments).directories == unzip::Directories::recreate;
    const UnpackedNames unpacked = unpacked_names(*found->second.archive_entries, recreate);
    const auto below_target = [&](const std::vector<std::string>& names) {
      std::vector<std::string> path = target->names;
      path.insert(path.end(), names.begin(), names.end());
      return path;
    };
    for (const auto& directory : unpacked.directories) {
      state_.installed.make_directory(below_target(directory));
    }
    for (const auto& file : unpacked.files) state_.installed.add_file(below_target(file));
  }

  // An Execute line of a program on the destination drive runs what the installation put there.
  void check_installed_program(const Script& script, const LoadedLine& line) {
    const std::optional<Location> program = resolve(line.fields.source.view(), state_);
    if (!program || program->drive != checked_dest_drive) return;
    if (state_.installed.has_program(program->names)) return;
    add(script, line,
        "runs " + dos::dos_path_text(program->drive, program->names) +
            ", which no script of the installation installs: the command interpreter cannot "
            "find it");
  }

  // A finished installation may reboot (when the operator lets it modify the boot files): the
  // closing prompt then runs the reboot utility, and every boot runs the configuration
  // block's programs. The installation must have put them where they are looked for.
  void check_installation_end(const Script& script, const LoadedLine& line) {
    const std::vector<std::string> reboot = reboot_utility();
    if (!state_.installed.has_program(reboot)) {
      add(script, line,
          "the installation ends here without " + dos::dos_path_text(checked_dest_drive, reboot) +
              ", which the closing prompt runs to reboot after the boot files are modified: "
              "install the reboot utility (WARMBOOT.EXE) there");
    }
    for (const std::string& program : configuration_block_programs()) {
      bool found = false;
      for (const std::vector<std::string>& directory : configured_search_directories()) {
        std::vector<std::string> names = directory;
        names.push_back(program);
        found = found || state_.installed.has_program(names);
      }
      if (found) continue;
      add(script, line,
          "the installation ends here without " + program +
              ", which the configuration block that the installer adds to AUTOEXEC.BAT runs at "
              "every boot: install it in " +
              dos::dos_path_text(checked_dest_drive, {std::string(archive_tool_directory)}) +
              " or a directory of the PATH the installer sets, or every boot says \"Bad command "
              "or file name\"");
    }
  }

  // Runs through the script's lines as the installer would; the script that a Load line hands
  // over to, or none when the installation ends here.
  std::optional<Handover> walk(const Script& script, const std::vector<LoadedLine>& lines) {
    check_heap(script, lines);
    for (const LoadedLine& line : lines) {
      const install::ScriptLine& fields = line.fields;
      if (const std::optional<std::string> stray = stray_placeholder(line.file_text)) {
        add(script, line,
            "the \"%\" of " + *stray +
                " starts no placeholder: the installer replaces only %S% and %D% and leaves "
                "this as it stands, so the line names no file of the installation");
      }
      switch (install::command_of(fields.operation)) {
        case install::ScriptCommand::load: {
          if (fields.source.empty() || fields.destination.empty()) {
            add(script, line,
                "a Load line needs a label and a script: the installer stops here");
            return std::nullopt;
          }
          const std::optional<std::size_t> disk = load_target(script, line);
          if (!disk) return std::nullopt;
          const std::optional<Location> next = resolve(fields.destination.view(), state_);
          // A script on another drive is the installation's own; the checker cannot follow it.
          if (!next || next->drive != checked_source_drive) return std::nullopt;
          return Handover{Script{*disk, joined(next->names)}, line};
        }
        case install::ScriptCommand::quit:
          check_installation_end(script, line);
          return std::nullopt;
        case install::ScriptCommand::copy: {
          const std::string consequence = "the copy fails and the installation stops";
          if (names_one_file(script, line, fields.source, "file to copy", consequence) &&
              names_one_file(script, line, fields.destination, "copy to make", consequence)) {
            check_file(script, line, "copies", consequence);
          }
          const std::optional<Location> target = resolve(fields.destination.view(), state_);
          if (target && is_archive_tool_place(*target)) state_.archive_tool_copied = true;
          if (target && target->drive == checked_dest_drive && !target->names.empty()) {
            const std::vector<std::string> directory(target->names.begin(),
                                                     target->names.end() - 1);
            if (!state_.installed.has_directory(directory)) {
              report_missing_directory(script, line, "copies into", directory, consequence);
            }
            state_.installed.add_file(target->names);
          }
          break;
        }
        case install::ScriptCommand::uncompress:
          if (!state_.archive_tool_copied) {
            add(script, line,
                "Uncompress runs " + std::string(1, checked_dest_drive) + ":\\QV\\PKUNZIP, but " +
                    "no earlier Copy line of the installation that starts with " + start_ +
                    " puts the archive tool there");
          }
          check_file(script, line, "unpacks", "the archive tool fails and the installation stops",
                     Lookup::archive);
          unpack(script, line);
          break;
        case install::ScriptCommand::execute:
          // A bare name is a DOS command or a program on the PATH: nothing to look for here.
          if (fields.source.view().find_first_of(":\\") != std::string_view::npos) {
            check_file(script, line, "runs", "the command interpreter cannot find it",
                       Lookup::program);
            check_installed_program(script, line);
          }
          break;
        case install::ScriptCommand::delete_file:
          if (names_one_file(script, line, fields.source, "file to delete",
                             "the delete fails and the installation stops")) {
            check_file(script, line, "deletes", "the delete fails and the installation stops");
          }
          if (const std::optional<Location> gone = resolve(fields.source.view(), state_);
              gone && gone->drive == checked_dest_drive) {
            state_.installed.remove_file(gone->names);
          }
          break;
        case install::ScriptCommand::change_directory:
          change_directory(script, line);
          break;
        case install::ScriptCommand::make_directory:
          if (const std::optional<Location> made = resolve(fields.source.view(), state_);
              made && made->drive == checked_dest_drive) {
            state_.installed.make_directory(made->names);
          }
          break;
        case install::ScriptCommand::compress:
          break;
        case install::ScriptCommand::unknown:
          add(script, line,
              "the installer knows no command " + std::string(fields.operation.view()) +
                  " and reports \"Invalid Command\"");
          break;
      }
    }
    if (lines.empty()) {
      add_whole(script, 0, "the script holds no command: the installer stops with an error");
    } else {
      add(script, lines.back(),
          "the script runs out without Quit or Load: the installer stops with an error and "
          "leaves the boot files alone");
    }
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
      lines.push_back(LoadedLine{static_cast<int>(index + 1), static_cast<int>(lines.size() + 1),
                                 (*text)[index], std::move(*fields)});
    }
  }
  return lines;
}

void check_script_chains(const DistributionImage& image, Problems& problems) {
  ChainCheck fresh(image, problems, fresh_script, InstalledDrive());
  fresh.run();
  ChainCheck(image, problems, empty_database_script, InstalledDrive()).run();
  // An upgrade runs over an earlier installation: drive C holds what a fresh one left.
  ChainCheck(image, problems, upgrade_script, fresh.installed()).run();
}

}  // namespace mkdist
