#include "boundaries/target_graph.h"

#include <algorithm>
#include <sstream>

#include "boundaries/include_rules.h"

namespace boundaries {
namespace {

std::vector<std::string> fields_of(std::string_view line) {
  std::vector<std::string> fields;
  while (true) {
    const std::size_t tab = line.find('\t');
    fields.emplace_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

}  // namespace

std::variant<TargetGraph, std::string> TargetGraph::parse(std::string_view text,
                                                          const std::filesystem::path& root) {
  TargetGraph graph;
  const std::vector<std::string_view> lines = lines_of(text);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const int line_number = static_cast<int>(index) + 1;
    const std::string_view line = lines[index];
    if (line.empty()) continue;
    const std::vector<std::string> fields = fields_of(line);
    const auto wrong = [&](std::string_view why) {
      return "line " + std::to_string(line_number) + ": " + std::string(why);
    };
    if (fields[0] == "target") {
      if (fields.size() != 4) return wrong("a target needs a name, a type and a folder");
      graph.targets_[fields[1]] = Target{fields[1], fields[2], fields[3], {}, {}, {}};
      graph.order_.push_back(fields[1]);
      continue;
    }
    if (fields.size() != 3) return wrong("expected a kind, a target and a value");
    const auto target = graph.targets_.find(fields[1]);
    if (target == graph.targets_.end()) return wrong("no target " + fields[1] + " declared above");
    if (fields[0] == "source") {
      const std::filesystem::path file =
          std::filesystem::path(fields[2]).lexically_relative(root).lexically_normal();
      if (file.empty() || *file.begin() == "..") continue;  // generated in the build folder
      target->second.files.push_back(file);
      graph.listed_by_[file].push_back(fields[1]);
    } else if (fields[0] == "link") {
      target->second.links.push_back(fields[2]);
    } else if (fields[0] == "uses") {
      target->second.uses.push_back(fields[2]);
    } else {
      return wrong("unknown kind " + fields[0]);
    }
  }
  return graph;
}

std::set<std::string> TargetGraph::usable_by(std::string_view name) const {
  std::set<std::string> usable{std::string(name)};
  std::vector<std::string> pending;
  if (const auto target = targets_.find(name); target != targets_.end()) {
    pending = target->second.links;
    // An interface library links nothing of its own; what it hands on is what it stands for.
    pending.insert(pending.end(), target->second.uses.begin(), target->second.uses.end());
  }
  while (!pending.empty()) {
    std::string library = std::move(pending.back());
    pending.pop_back();
    if (!usable.insert(library).second) continue;
    if (const auto target = targets_.find(library); target != targets_.end()) {
      pending.insert(pending.end(), target->second.uses.begin(), target->second.uses.end());
    }
  }
  return usable;
}

bool TargetGraph::is_test_side(std::string_view name) const {
  constexpr std::string_view test_suffixes[] = {"_test", "_bench", "_test_support", "_testing",
                                                "_fake"};
  std::set<std::string, std::less<>> seen;
  std::vector<std::string_view> pending{name};
  while (!pending.empty()) {
    const std::string_view current = pending.back();
    pending.pop_back();
    if (!seen.emplace(current).second) continue;
    if (current.starts_with("fuzz_")) return true;
    for (std::string_view suffix : test_suffixes) {
      if (current.ends_with(suffix)) return true;
    }
    if (const auto target = targets_.find(current); target != targets_.end()) {
      pending.insert(pending.end(), target->second.links.begin(), target->second.links.end());
    }
  }
  return false;
}

std::vector<std::filesystem::path> TargetGraph::test_support_outside_testing() const {
  std::vector<std::filesystem::path> misplaced;
  for (const std::string& name : order_) {
    if (!name.ends_with("_test_support") && !name.ends_with("_testing")) continue;
    for (const std::filesystem::path& file : targets_.at(name).files) {
      const auto in_testing = std::find(file.begin(), file.end(), "testing") != file.end();
      if (!in_testing) misplaced.push_back(file);
    }
  }
  return misplaced;
}

std::vector<const Target*> TargetGraph::owners_of(const std::filesystem::path& file) const {
  std::vector<const Target*> owners;
  const auto add_listers = [&](const std::filesystem::path& listed) {
    if (const auto found = listed_by_.find(listed); found != listed_by_.end()) {
      for (const std::string& name : found->second) owners.push_back(&targets_.at(name));
    }
  };
  add_listers(file);
  if (file.extension() != ".h") return owners;  // a source no target lists is not built
  if (owners.empty()) add_listers(std::filesystem::path(file).replace_extension(".cpp"));
  for (std::filesystem::path folder = file.parent_path(); owners.empty();
       folder = folder.parent_path()) {
    std::vector<const Target*> in_folder;
    for (const std::string& name : order_) {
      const Target& target = targets_.at(name);
      if (std::filesystem::path(target.folder) == folder) in_folder.push_back(&target);
    }
    for (const Target* target : in_folder) {
      if (target->is_library()) owners.push_back(target);
    }
    if (owners.empty()) owners = in_folder;
    if (folder.empty()) break;
  }
  return owners;
}

std::vector<std::string> TargetGraph::link_cycle() const {
  // Depth first over the libraries of the build; a link back to a library still on the path
  // closes a ring.
  enum class Mark { on_path, done };
  std::map<std::string, Mark, std::less<>> marks;
  std::vector<std::string> path;
  std::vector<std::string> ring;
  auto visit = [&](auto& self, const std::string& name) -> bool {
    marks[name] = Mark::on_path;
    path.push_back(name);
    for (const std::string& library : targets_.at(name).links) {
      const auto linked = targets_.find(library);
      if (linked == targets_.end() || !linked->second.is_library()) continue;
      const auto mark = marks.find(library);
      if (mark == marks.end()) {
        if (self(self, library)) return true;
      } else if (mark->second == Mark::on_path) {
        ring.assign(std::find(path.begin(), path.end(), library), path.end());
        ring.push_back(library);
        return true;
      }
    }
    path.pop_back();
    marks[name] = Mark::done;
    return false;
  };
  for (const std::string& name : order_) {
    if (targets_.at(name).is_library() && !marks.contains(name) && visit(visit, name)) break;
  }
  return ring;
}

}  // namespace boundaries
