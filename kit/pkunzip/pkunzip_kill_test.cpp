// The built archive tool killed at seeded moments while it overwrites files: each file is as
// it was or complete, and a repeated run completes and tidies up.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "dos/testing/test_kills.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "kit/pkunzip/exit_codes.h"
#include "kit/pkunzip/testing/zip_test_writer.h"

namespace unzip {
namespace {

using dos::test_support::built_program;
using dos::test_support::host_files;
using dos::test_support::HostFiles;
using dos::test_support::ProgramRun;
using dos::test_support::quickest_time_of;
using dos::test_support::random_bytes;
using dos::test_support::run_on_machine;
using dos::test_support::TemporaryDirectory;
using dos::test_support::TemporaryMachine;
using dos::test_support::torn_files;

bool is_temporary(std::string_view path) {
  return path.find("/~PK") != std::string_view::npos && path.ends_with(".TMP");
}

// The archive lands on C:\QV, where two of its four members are there already. C has room for
// the members and one temporary file beside them, not for a killed run's as well, in every
// round.
TEST(PkunzipKilled, EveryFileIsAsItWasOrCompleteAndARepeatedRunCompletes) {
  constexpr std::size_t member_bytes = 1500000;  // in the first round; doubled in each next one
  const TemporaryDirectory packed;
  const std::filesystem::path archive = packed.path() / "KIT.ZIP";
  std::string machine_ini;
  const auto set_up = [&](const TemporaryMachine& machine) {
    std::filesystem::create_directories(machine.path("c/QV/DATA"));
    std::filesystem::copy_file(archive, machine.path("disks/one/KIT.ZIP"));
    machine.write_file("c/QV/ONE.DAT", "the old one");
    machine.write_file("c/QV/DATA/FOUR.DAT", random_bytes(10000, 5));
  };
  const std::string_view tail = "-o -d A:\\KIT.ZIP C:\\QV";

  HostFiles before;
  HostFiles after;
  dos::test_support::KillRounds rounds;
  rounds.seed = 13;
  rounds.kills = 8;
  rounds.span_of = [&](int doublings) {
    const std::size_t bytes = member_bytes << doublings;
    std::filesystem::remove(archive);
    EXPECT_TRUE(unzip::test_support::write_test_zip(
        archive, {{"one.dat", random_bytes(bytes, 1)},
                  {"data/two.dat", random_bytes(bytes, 2)},
                  {"three.dat", random_bytes(bytes, 3)},
                  {"data/four.dat", random_bytes(bytes, 4)}}));
    machine_ini = "[drives]\na = disks/one\nc = c\n[capacity]\nc = " +
                  std::to_string(std::size_t{7600000} << doublings) + "\n";
    const TemporaryMachine machine(machine_ini);
    set_up(machine);
    before = host_files(machine.path("c"));
    const auto span = quickest_time_of(3, [&] {
      const ProgramRun run = run_on_machine(built_program("pkunzip"), tail, machine.directory());
      ASSERT_EQ(run.status(), exit_code::success) << run.standard_output;
    });
    after = host_files(machine.path("c"));
    return span;
  };
  rounds.killed_run = [&](const dos::test_support::Kill& kill) {
    SCOPED_TRACE(kill.text());
    const TemporaryMachine machine(machine_ini);
    set_up(machine);
    const ProgramRun killed =
        run_on_machine(built_program("pkunzip"), tail, machine.directory(), {}, {}, kill.moment);
    EXPECT_EQ(torn_files(before, after, host_files(machine.path("c")), is_temporary), "");

    const ProgramRun repeated = run_on_machine(built_program("pkunzip"), tail, machine.directory());
    EXPECT_EQ(repeated.status(), exit_code::success) << repeated.standard_output;
    EXPECT_TRUE(host_files(machine.path("c")) == after);
    return killed.signal == SIGKILL;
  };
  EXPECT_GT(dos::test_support::kill_in_rounds(rounds), 0);
}

}  // namespace
}  // namespace unzip
