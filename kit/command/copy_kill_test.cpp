// The built interpreter killed at seeded moments during COPY onto existing files: each file is
// as it was or complete, and the repeated COPY completes and leaves nothing of the killed one.

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

#include "dos/testing/test_kills.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace {

using dos::test_support::built_program;
using dos::test_support::host_files;
using dos::test_support::HostFiles;
using dos::test_support::ProgramRun;
using dos::test_support::quickest_time_of;
using dos::test_support::random_bytes;
using dos::test_support::run_on_machine;
using dos::test_support::TemporaryMachine;
using dos::test_support::torn_files;

constexpr std::size_t file_bytes = 2000000;  // in the first round; doubled in each next one
constexpr const char* machine_ini = "[drives]\nc = c\nd = d\n";

// The source files of a round, drawn once for all its runs.
struct Sources {
  explicit Sources(int doublings)
      : one(random_bytes(file_bytes << doublings, 1)), two(random_bytes(file_bytes << doublings, 2)) {}
  std::string one;
  std::string two;
};

void set_up(const TemporaryMachine& machine, const Sources& sources) {
  machine.write_file("c/ONE.DAT", sources.one);
  machine.write_file("c/TWO.DAT", sources.two);
  machine.write_file("d/ONE.DAT", random_bytes(30000, 3));
  machine.write_file("d/JOINED.DAT", "joined before");
}

// The files of both drives.
HostFiles drive_files(const TemporaryMachine& machine) {
  HostFiles files = host_files(machine.path("c"));
  for (auto& [path, contents] : host_files(machine.path("d"))) files["D:" + path] = contents;
  return files;
}

// The machine's replacements are written under host names that begin with ".".
bool is_replacement(std::string_view path) {
  const std::size_t name = path.find_last_of("/:");
  return path[name == std::string_view::npos ? 0 : name + 1] == '.';
}

ProgramRun copy(const TemporaryMachine& machine, std::string_view tail,
                dos::test_support::KillAfter kill_after = {}) {
  return run_on_machine(built_program("command"), "/c" + std::string(tail), machine.directory(), {},
                        {}, kill_after);
}

TEST(CopyKilled, EveryFileIsAsItWasOrCompleteAndARepeatedCopyCompletes) {
  for (const std::string_view tail : {"COPY C:\\ONE.DAT D:\\", "COPY C:\\*.DAT D:\\",
                                      "COPY /B C:\\ONE.DAT+C:\\TWO.DAT D:\\JOINED.DAT"}) {
    SCOPED_TRACE(tail);
    std::optional<Sources> sources;
    HostFiles before;
    HostFiles after;
    dos::test_support::KillRounds rounds;
    rounds.seed = 7;
    rounds.span_of = [&](int doublings) {
      sources.emplace(doublings);
      const TemporaryMachine machine(machine_ini);
      set_up(machine, *sources);
      before = drive_files(machine);
      const auto span = quickest_time_of(3, [&] { ASSERT_EQ(copy(machine, tail).status(), 0); });
      after = drive_files(machine);
      return span;
    };
    rounds.killed_run = [&](const dos::test_support::Kill& kill) {
      SCOPED_TRACE(kill.text());
      const TemporaryMachine machine(machine_ini);
      set_up(machine, *sources);
      const bool killed = copy(machine, tail, kill.moment).signal == SIGKILL;
      EXPECT_EQ(torn_files(before, after, drive_files(machine), is_replacement), "");
      const ProgramRun repeated = copy(machine, tail);
      EXPECT_EQ(repeated.status(), 0) << repeated.standard_output;
      EXPECT_TRUE(drive_files(machine) == after);
      return killed;
    };
    EXPECT_GT(dos::test_support::kill_in_rounds(rounds), 0);
  }
}

}  // namespace
