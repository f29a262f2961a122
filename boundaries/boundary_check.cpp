// boundary_check TARGETS_FILE SOURCE_ROOT: reads every C++ file of the source tree and reports
// each #include that names a library its target does not link, or that reaches past the layers
// of the house; exits 1 when there is one, so that the build's tests fail on it.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "boundaries/include_rules.h"
#include "boundaries/target_graph.h"

namespace fs = std::filesystem;
using boundaries::Include;
using boundaries::Target;
using boundaries::TargetGraph;

namespace {

bool read_text(const fs::path& file, std::string& text) {
  std::ifstream input(file, std::ios::binary);
  if (!input) return false;
  std::ostringstream contents;
  contents << input.rdbuf();
  text = contents.str();
  return true;
}

// The C++ files of the tree, relative to ROOT; build folders and hidden ones left out.
std::vector<fs::path> source_files(const fs::path& root) {
  std::vector<fs::path> files;
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::end(entry); ++entry) {
    const std::string name = entry->path().filename().string();
    if (entry->is_directory() && (name.starts_with(".") || name.starts_with("build"))) {
      entry.disable_recursion_pending();
      continue;
    }
    const std::string extension = entry->path().extension().string();
    if (entry->is_regular_file() && (extension == ".h" || extension == ".cpp")) {
      files.push_back(entry->path().lexically_relative(root));
    }
  }
  return files;
}

// What FILE is for: by its path, else test support when every target it belongs to is.
boundaries::FileRole role_of(const TargetGraph& graph, const fs::path& file) {
  const boundaries::FileRole by_path = boundaries::role_of(file.generic_string());
  if (by_path != boundaries::FileRole::product) return by_path;
  const std::vector<const Target*> owners = graph.owners_of(file);
  if (owners.empty()) return by_path;
  for (const Target* owner : owners) {
    if (!graph.is_test_side(owner->name)) return by_path;
  }
  return boundaries::FileRole::test_support;
}

std::string names_of(const std::vector<const Target*>& targets) {
  std::string names;
  for (const Target* target : targets) names += (names.empty() ? "" : " or ") + target->name;
  return names;
}

// Whether one of OWNERS may include a header of one of LIBRARIES (target or outside names).
bool may_use(const TargetGraph& graph, const std::vector<const Target*>& owners,
             const std::vector<std::string>& libraries) {
  for (const Target* owner : owners) {
    const std::set<std::string> usable = graph.usable_by(owner->name);
    for (const std::string& library : libraries) {
      if (usable.contains(library)) return true;
    }
  }
  return false;
}

// The breaches of FILE's includes, one line each.
std::vector<std::string> breaches_in(const TargetGraph& graph, const fs::path& root,
                                     const fs::path& file, std::string_view text) {
  std::vector<std::string> breaches;
  const std::vector<const Target*> owners = graph.owners_of(file);
  if (owners.empty()) return breaches;
  const boundaries::FileRole role = role_of(graph, file);
  for (const Include& include : boundaries::includes_in(text)) {
    const std::string where =
        file.string() + ":" + std::to_string(include.line) + ": " +
        (include.angled ? "<" + include.header + ">" : "\"" + include.header + "\"");
    const boundaries::FileRole included_role =
        include.angled ? boundaries::FileRole::product : role_of(graph, include.header);
    if (const auto why =
            boundaries::layer_breach(file.generic_string(), role, include, included_role)) {
      breaches.push_back(where + ": " + *why);
      continue;
    }
    std::vector<std::string> libraries;
    std::string described;
    if (include.angled) {
      const auto outside = boundaries::outside_library_of(include.header);
      if (!outside) continue;
      libraries.emplace_back(*outside);
      described = std::string(*outside);
    } else {
      if (!fs::exists(root / include.header)) continue;  // generated, or beside the file
      const std::vector<const Target*> header_owners = graph.owners_of(include.header);
      if (header_owners.empty()) {
        breaches.push_back(where + ": belongs to no target of the build");
        continue;
      }
      for (const Target* owner : header_owners) libraries.push_back(owner->name);
      described = names_of(header_owners);
    }
    if (!may_use(graph, owners, libraries)) {
      breaches.push_back(where + ": belongs to " + described + ", which " + names_of(owners) +
                         " does not link");
    }
  }
  return breaches;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: boundary_check TARGETS_FILE SOURCE_ROOT\n");
    return 2;
  }
  const fs::path root = fs::absolute(argv[2]).lexically_normal();
  std::string text;
  if (!read_text(argv[1], text)) {
    std::fprintf(stderr, "boundary_check: %s cannot be read\n", argv[1]);
    return 2;
  }
  auto parsed = TargetGraph::parse(text, root);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "boundary_check: %s: %s\n", argv[1], error->c_str());
    return 2;
  }
  const TargetGraph& graph = std::get<TargetGraph>(parsed);
  int breach_count = 0;
  for (const fs::path& file : graph.test_support_outside_testing()) {
    std::printf("%s: test support belongs in a testing/ folder\n", file.c_str());
    ++breach_count;
  }
  if (const std::vector<std::string> ring = graph.link_cycle(); !ring.empty()) {
    std::string names;
    for (const std::string& name : ring) names += (names.empty() ? "" : " -> ") + name;
    std::printf("libraries link each other in a ring: %s\n", names.c_str());
    ++breach_count;
  }
  for (const fs::path& file : source_files(root)) {
    if (!read_text(root / file, text)) {
      std::fprintf(stderr, "boundary_check: %s cannot be read\n", file.c_str());
      return 2;
    }
    for (const std::string& breach : breaches_in(graph, root, file, text)) {
      std::printf("%s\n", breach.c_str());
      ++breach_count;
    }
    if (role_of(graph, file) != boundaries::FileRole::product) continue;
    for (int line : boundaries::stray_line_limits(file.generic_string(), text)) {
      std::printf("%s:%d: a DOS line length belongs in formats/line_limits.h\n", file.c_str(),
                  line);
      ++breach_count;
    }
  }
  if (breach_count > 0) std::printf("%d lines cross a boundary of the house\n", breach_count);
  return breach_count > 0 ? 1 : 0;
}
