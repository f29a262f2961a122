#include "boundaries/include_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace boundaries {
namespace {

// The folder of PATH: everything before its last slash.
std::string_view folder_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

// Whether PATH lies in FOLDER or a folder below it.
bool in_folder_tree(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

enum class Reach { host, terminal, database, archive, image, machine };

struct ReachRule {
  std::string_view folder;
  bool subfolders;  // whether the rule holds for the folders below it too
  Reach reach;
  std::string_view why;
};

// Who may not reach what. The system's three programs reach the host only through the machine
// (dos/) and the database services; the installer's editors reach the machine only through the
// host services, so that they run the same on any host.
constexpr std::array reach_rules{
    ReachRule{"install", true, Reach::host, "the installer reaches the host only through dos/"},
    ReachRule{"dbrevise", true, Reach::host, "dbrevise reaches the host only through dos/"},
    ReachRule{"tblscan", false, Reach::host, "tblscan reaches the host only through dos/"},
    ReachRule{"install/script", true, Reach::machine,
              "the script interpreter reaches the machine only through install/host"},
    ReachRule{"install/bootcfg", true, Reach::machine,
              "the boot file editor reaches the machine only through install/host"},
    ReachRule{"install/upgrade", true, Reach::machine,
              "the upgrade reaches the machine only through install/host"},
    ReachRule{"install", true, Reach::archive, "the installer unpacks through the kit's program"},
};

std::optional<Reach> reach_of(const Include& include) {
  if (!include.angled) {
    if (include.header.starts_with("dos/")) return Reach::machine;
    return std::nullopt;
  }
  const std::optional<std::string_view> library = outside_library_of(include.header);
  if (library == "PkgConfig::NCURSESW") return Reach::terminal;
  if (library == "PkgConfig::SQLITE3") return Reach::database;
  if (library == "PkgConfig::LIBZIP") return Reach::archive;
  if (library == "PkgConfig::LIBPNG") return Reach::image;
  if (is_host_header(include.header)) return Reach::host;
  return std::nullopt;
}

bool is_name_character(char character) {
  return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_';
}

// Whether LINE declares a constant whose name speaks of a line, a length, a limit or a tail
// and whose value is 126, 127 or 128, as in a batch_line_length of 127.
bool names_a_line_limit(std::string_view line) {
  const std::size_t declared = line.find("constexpr");
  if (declared == std::string_view::npos) return false;
  const std::size_t equals = line.find('=', declared);
  if (equals == std::string_view::npos) return false;
  std::size_t name_end = equals;
  while (name_end > declared && line[name_end - 1] == ' ') --name_end;
  std::size_t name_start = name_end;
  while (name_start > declared && is_name_character(line[name_start - 1])) --name_start;
  std::string name(line.substr(name_start, name_end - name_start));
  for (char& character : name) {
    character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  }
  constexpr std::string_view meanings[] = {"line", "length", "limit", "tail"};
  if (std::none_of(std::begin(meanings), std::end(meanings), [&](std::string_view meaning) {
        return name.find(meaning) != std::string::npos;
      })) {
    return false;
  }
  std::string_view value = line.substr(equals + 1);
  value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
  const std::size_t digits = std::min(value.find_first_not_of("0123456789"), value.size());
  const std::string_view number = value.substr(0, digits);
  value.remove_prefix(digits);
  value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
  return (number == "126" || number == "127" || number == "128") && value.starts_with(';');
}

}  // namespace

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return lines;
}

std::vector<Include> includes_in(std::string_view text) {
  std::vector<Include> includes;
  const std::vector<std::string_view> lines = lines_of(text);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const int line_number = static_cast<int>(index) + 1;
    std::string_view line = lines[index];
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string_view::npos || line[hash] != '#') continue;
    line.remove_prefix(hash + 1);
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    if (!line.starts_with("include")) continue;
    line.remove_prefix(7);
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    if (line.empty() || (line[0] != '"' && line[0] != '<')) continue;
    const char closing = line[0] == '"' ? '"' : '>';
    const std::size_t close = line.find(closing, 1);
    if (close == std::string_view::npos) continue;
    includes.push_back({line_number, std::string(line.substr(1, close - 1)), closing == '>'});
  }
  return includes;
}

std::optional<std::string_view> outside_library_of(std::string_view header) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> libraries{{
      {"sqlite3.h", "PkgConfig::SQLITE3"},
      {"ncurses.h", "PkgConfig::NCURSESW"},
      {"curses.h", "PkgConfig::NCURSESW"},
      {"ncursesw/", "PkgConfig::NCURSESW"},
      {"zip.h", "PkgConfig::LIBZIP"},
      {"zipconf.h", "PkgConfig::LIBZIP"},
      {"png.h", "PkgConfig::LIBPNG"},
      {"ini.h", "PkgConfig::INIH"},
      {"gtest/", "GTest::gtest"},
      {"gmock/", "GTest::gmock"},
  }};
  for (const auto& [name, library] : libraries) {
    if (name.ends_with('/') ? header.starts_with(name) : header == name) return library;
  }
  return std::nullopt;
}

bool is_host_header(std::string_view header) {
  static constexpr std::array<std::string_view, 14> host_headers{
      "unistd.h", "fcntl.h", "dirent.h", "termios.h", "poll.h",   "spawn.h", "pwd.h",
      "signal.h", "dlfcn.h", "grp.h",    "sched.h",   "syslog.h", "glob.h",  "fnmatch.h"};
  if (header.starts_with("sys/") || header.starts_with("arpa/") || header.starts_with("netinet/")) {
    return true;
  }
  for (std::string_view name : host_headers) {
    if (header == name) return true;
  }
  return false;
}

FileRole role_of(std::string_view path) {
  if (path.ends_with("_test.cpp") || path.starts_with("fuzz/") || path.starts_with("bench/") ||
      path.find("/bench/") != std::string_view::npos) {
    return FileRole::test;
  }
  if (path.starts_with("testing/") || path.find("/testing/") != std::string_view::npos) {
    return FileRole::test_support;
  }
  return FileRole::product;
}

std::optional<std::string> layer_breach(std::string_view path, FileRole role,
                                        const Include& include, FileRole included_role) {
  if (role != FileRole::product) return std::nullopt;
  if (!include.angled && included_role != FileRole::product) {
    return "product code never includes test support";
  }
  if (include.angled && outside_library_of(include.header) == "GTest::gtest") {
    return "test support belongs in a testing/ folder";
  }
  const std::optional<Reach> reach = reach_of(include);
  if (!reach) return std::nullopt;
  if (*reach == Reach::terminal && !in_folder_tree(path, "dos/console")) {
    return "only dos/console draws on the terminal";
  }
  if (*reach == Reach::database && !in_folder_tree(path, "dbservices")) {
    return "only dbservices speaks to the database engine";
  }
  for (const ReachRule& rule : reach_rules) {
    if (rule.reach != *reach) continue;
    const bool applies =
        rule.subfolders ? in_folder_tree(path, rule.folder) : folder_of(path) == rule.folder;
    if (applies) return std::string(rule.why);
  }
  return std::nullopt;
}

std::vector<int> stray_line_limits(std::string_view path, std::string_view text) {
  std::vector<int> lines;
  if (path == "formats/line_limits.h") return lines;
  const std::vector<std::string_view> text_lines = lines_of(text);
  for (std::size_t index = 0; index < text_lines.size(); ++index) {
    const int line_number = static_cast<int>(index) + 1;
    const std::string_view line = text_lines[index];
    if (names_a_line_limit(line)) lines.push_back(line_number);
  }
  return lines;
}

}  // namespace boundaries
