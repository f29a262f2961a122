#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The build's targets as CMake declared them (written by boundaries/CMakeLists.txt): each
// target's folder, its files, what it links and what it hands on to its users.
namespace boundaries {

struct Target {
  std::string name;
  std::string type;    // STATIC_LIBRARY, INTERFACE_LIBRARY, EXECUTABLE, ...
  std::string folder;  // of its CMakeLists.txt, relative to the source root
  std::vector<std::filesystem::path> files;
  std::vector<std::string> links;  // every library it links, PUBLIC or PRIVATE
  std::vector<std::string> uses;   // what its users get with it (PUBLIC, INTERFACE)

  bool is_library() const { return type.ends_with("_LIBRARY"); }
};

class TargetGraph {
 public:
  // The graph of the "target", "source", "link" and "uses" lines of TEXT, or what is wrong
  // with a line.
  static std::variant<TargetGraph, std::string> parse(std::string_view text,
                                                      const std::filesystem::path& root);

  // The libraries whose headers the files of TARGET may include: itself, what it links, and
  // what those hand on to their users, and so on.
  std::set<std::string> usable_by(std::string_view target) const;

  // The targets that FILE (relative to the root) belongs to: those that list it; for a header
  // that none lists, those that list its source beside it, else the libraries of its folder (or
  // of the nearest folder above with targets). Empty for a source that this build leaves out.
  std::vector<const Target*> owners_of(const std::filesystem::path& file) const;

  // Whether TARGET is on the tests' side: a test, a benchmark, a fuzz target or test support
  // by its name (*_test, *_bench, fuzz_*, *_test_support, *_testing, *_fake), or a program or
  // library that links one of those.
  bool is_test_side(std::string_view target) const;

  // The files of the test support libraries (named *_test_support or *_testing) that lie
  // outside a testing/ folder, where test support lives.
  std::vector<std::filesystem::path> test_support_outside_testing() const;

  // A ring of libraries of the build that link each other, as the names along it with the
  // first again at the end ("a", "b", "a"); empty when the links point one way.
  std::vector<std::string> link_cycle() const;

 private:
  std::map<std::string, Target, std::less<>> targets_;
  std::vector<std::string> order_;  // names as declared
  std::map<std::filesystem::path, std::vector<std::string>> listed_by_;
};

}  // namespace boundaries
