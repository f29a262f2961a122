#include "dos/testing/test_kills.h"

#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <set>

#include "dos/testing/test_machine.h"

namespace dos::test_support {

std::vector<std::chrono::microseconds> kill_moments(std::chrono::microseconds span, unsigned seed,
                                                    int count) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<long long> moment(0, std::max<long long>(span.count(), 1));
  std::vector<std::chrono::microseconds> moments;
  for (int index = 0; index < count; ++index) {
    moments.emplace_back(moment(generator));
  }
  std::sort(moments.begin(), moments.end());
  return moments;
}

std::string Kill::text() const {
  return "work doubled " + std::to_string(doublings) + " times, killed after " +
         std::to_string(moment.count()) + " us of " + std::to_string(span.count());
}

std::string random_bytes(std::size_t bytes, unsigned seed) {
  std::mt19937 generator(seed);
  std::string text(bytes, '\0');
  for (char& character : text) character = static_cast<char>(generator() & 0xFF);
  return text;
}

std::chrono::microseconds quickest_time_of(int runs, const std::function<void()>& work) {
  std::chrono::microseconds quickest = std::chrono::microseconds::max();
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    quickest = std::min(quickest, std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - start));
  }
  return quickest;
}

int kill_in_rounds(const KillRounds& rounds) {
  int killed_runs = 0;
  for (int doublings = 0; doublings < rounds.rounds && killed_runs == 0; ++doublings) {
    const std::chrono::microseconds span = rounds.span_of(doublings);
    for (const std::chrono::microseconds moment :
         kill_moments(span, rounds.seed + static_cast<unsigned>(doublings), rounds.kills)) {
      if (rounds.killed_run(Kill{doublings, moment, span})) ++killed_runs;
    }
  }
  return killed_runs;
}

HostFiles host_files(const std::filesystem::path& root) {
  HostFiles files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    struct stat status {};
    if (lstat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      files[entry.path().lexically_relative(root).string()] = read_host_file(entry.path());
    }
  }
  return files;
}

std::string torn_files(const HostFiles& before, const HostFiles& after, const HostFiles& killed,
                       const std::function<bool(std::string_view path)>& leftover) {
  std::set<std::string> paths;
  for (const HostFiles* files : {&before, &after, &killed}) {
    for (const auto& [path, contents] : *files) paths.insert(path);
  }
  // Whether FILES hold PATH with CONTENTS, or lack it as KILLED does when CONTENTS is null.
  const auto holds = [](const HostFiles& files, const std::string& path, const std::string* bytes) {
    const auto found = files.find(path);
    return bytes == nullptr ? found == files.end()
                            : found != files.end() && found->second == *bytes;
  };
  std::string torn;
  for (const std::string& path : paths) {
    const auto found = killed.find(path);
    const std::string* bytes = found == killed.end() ? nullptr : &found->second;
    if (holds(before, path, bytes) || holds(after, path, bytes)) continue;
    if (bytes != nullptr && leftover(path)) continue;
    torn += path + (bytes == nullptr ? ": missing"
                                     : ": " + std::to_string(bytes->size()) +
                                           " bytes, neither as it was nor complete");
    torn += "\n";
  }
  return torn;
}

}  // namespace dos::test_support
