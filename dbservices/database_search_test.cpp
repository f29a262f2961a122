#include "dbservices/database_search.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "dbservices/testing/test_support.h"
#include "dos/machine.h"

namespace dbservices {
namespace {

using dos::test_support::TemporaryMachine;
using testing::quorvane_file;
using testing::quorvane_machine;
using testing::TemporaryDirectory;

EnvironmentLookup environment_of(std::map<std::string, std::string, std::less<>> variables) {
  return [variables](std::string_view name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

void touch(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream{file};
}

std::filesystem::path found_file(std::string_view name, const EnvironmentLookup& environment) {
  auto found = find_database(name, environment);
  if (auto* failure = std::get_if<StatusReport>(&found)) {
    ADD_FAILURE() << "status " << failure->status << ": " << failure->detail;
    return {};
  }
  return std::get<std::filesystem::path>(found);
}

int failure_status(std::string_view name, const EnvironmentLookup& environment) {
  auto found = find_database(name, environment);
  if (const auto* failure = std::get_if<StatusReport>(&found)) return failure->status;
  return 0;
}

TEST(DatabaseSearchFind, LooksInTheCurrentDosDirectoryFirst) {
  const TemporaryMachine machine = quorvane_machine();
  touch(machine.path("c") / "QUORVANE.DBS");
  touch(quorvane_file(machine));
  EXPECT_EQ(found_file("quorvane", environment_of({{"DOS_MACHINE", machine.directory().string()},
                                                   {"DBPATH", "C:\\QV"}})),
            machine.path("c") / "QUORVANE.DBS");
  dos::Result<dos::Machine> opened = dos::Machine::open(machine.directory());
  ASSERT_TRUE(opened) << opened.message();
  ASSERT_TRUE(opened->update_state(
      [](dos::MachineState& state) { state.current_directories['C'] = "\\QV"; }));
  EXPECT_EQ(found_file("quorvane", environment_of({{"DOS_MACHINE", machine.directory().string()}})),
            quorvane_file(machine));
}

TEST(DatabaseSearchFind, ThenTheFirstDbpathEntryThatHoldsIt) {
  const TemporaryMachine machine = quorvane_machine();
  TemporaryDirectory host;
  touch(machine.path("c") / "OTHER" / "quorvane.dbs");
  touch(host.path() / "quorvane.dbs");
  const std::string machine_directory = machine.directory().string();
  struct Case {
    std::string dbpath;
    std::filesystem::path expected;
  };
  for (const Case& each : {Case{"C:\\QV;c:\\other", machine.path("c") / "OTHER" / "quorvane.dbs"},
                           Case{"Z:\\NONE; ;" + host.path().string(), host.path() / "quorvane.dbs"},
                           Case{host.path().string() + ";C:\\OTHER", host.path() / "quorvane.dbs"},
                           Case{"\\other\\", machine.path("c") / "OTHER" / "quorvane.dbs"}}) {
    EXPECT_EQ(found_file("QUORVANE", environment_of({{"DOS_MACHINE", machine_directory},
                                                     {"DBPATH", each.dbpath}})),
              each.expected)
        << each.dbpath;
  }
}

TEST(DatabaseSearchFind, AMachineWithoutDrivesHasOnlyHostEntries) {
  TemporaryDirectory machine;
  TemporaryDirectory host;
  touch(machine.path() / "quorvane.dbs");
  touch(host.path() / "QUORVANE.DBS");
  EXPECT_EQ(failure_status("quorvane", environment_of({{"DOS_MACHINE", machine.path().string()},
                                                       {"DBPATH", "C:\\QV"}})),
            status::database_not_found);
  EXPECT_EQ(found_file("quorvane", environment_of({{"DOS_MACHINE", machine.path().string()},
                                                   {"DBPATH", host.path().string()}})),
            host.path() / "QUORVANE.DBS");
}

TEST(DatabaseSearchFind, NotFoundIsStatus329NamingTheDatabase) {
  const TemporaryMachine machine = quorvane_machine();
  std::filesystem::create_directories(machine.path("c/QV") / "quorvane.dbs");  // a directory
  auto found = find_database(
      "quorvane",
      environment_of({{"DOS_MACHINE", machine.directory().string()}, {"DBPATH", "C:\\QV"}}));
  ASSERT_TRUE(std::holds_alternative<StatusReport>(found));
  EXPECT_EQ(std::get<StatusReport>(found).status, status::database_not_found);
  EXPECT_EQ(std::get<StatusReport>(found).detail, "quorvane");
}

TEST(DatabaseSearchFind, AMalformedMachineIsNamedInTheFailure) {
  TemporaryDirectory machine;
  std::ofstream(machine.path() / "machine.ini") << "[drives]\nc = \n[machine]\nvideo_mode = x\n";
  auto found =
      find_database("quorvane", environment_of({{"DOS_MACHINE", machine.path().string()}}));
  ASSERT_TRUE(std::holds_alternative<StatusReport>(found));
  const StatusReport& report = std::get<StatusReport>(found);
  EXPECT_EQ(report.status, status::database_not_found);
  // The database is named as the program knows it; what is wrong with the machine follows.
  EXPECT_EQ(report.detail, "quorvane");
  EXPECT_EQ(report.reason,
            (machine.path() / "machine.ini").string() + ":2: drive C names no directory");
  EXPECT_EQ(engine_message(report.status, report.detail, report.reason),
            "The database quorvane cannot be found or opened. " +
                (machine.path() / "machine.ini").string() + ":2: drive C names no directory.");
}

TEST(DatabaseSearchFind, ANameThatCouldLeadElsewhereIsRefused) {
  const TemporaryMachine machine = quorvane_machine();
  const EnvironmentLookup environment =
      environment_of({{"DOS_MACHINE", machine.directory().string()}, {"DBPATH", "C:\\QV"}});
  for (std::string_view name :
       {"", "..\\quorvane", "../quorvane", "c:quorvane", "quor vane", "9lives", "quorvane.dbs"}) {
    EXPECT_EQ(failure_status(name, environment), status::bad_database_name) << name;
  }
}

TEST(DatabaseSearchLocate, CarriesTheRulesOfTheDiskThatHoldsTheFile) {
  struct Case {
    const char* name;
    const char* capacity;  // the [capacity] of drive C, empty for none
    bool read_only_file;
    bool host_entry;  // found through a host DBPATH entry
    bool read_only;
    std::optional<std::uint64_t> size_limit;
    std::size_t journal_bytes = 0;  // a rollback journal that a killed run left beside the file
  };
  const std::vector<Case> cases{
      {"plain drive", "", false, false, false, std::nullopt},
      {"read-only file", "", true, false, true, std::nullopt},
      // 10000 less the 4000 bytes on the drive is free, and the file holds 1000 of them.
      {"drive with a capacity", "10000", false, false, false, 7000},
      // The journal is the file's own: 6000 bytes are free, and the file and its journal hold
      // 1500 of the 4000 taken.
      {"journal left beside it", "10000", false, false, false, 7500, 500},
      {"host entry", "", true, true, false, std::nullopt},
  };
  for (const Case& test : cases) {
    const TemporaryMachine machine = quorvane_machine();
    std::string ini = "[drives]\nc = c\n";
    if (*test.capacity != '\0') ini += std::string("[capacity]\nc = ") + test.capacity + "\n";
    std::ofstream(machine.directory() / "machine.ini") << ini;
    std::filesystem::create_directories(machine.path("c/QV"));
    std::ofstream(quorvane_file(machine)) << std::string(1000, 'x');
    std::ofstream(machine.path("c") / "OTHER.DAT") << std::string(3000, 'y');
    if (test.journal_bytes > 0) {
      std::ofstream(quorvane_file(machine).string() + "-journal")
          << std::string(test.journal_bytes, 'j');
      std::ofstream(machine.path("c") / "OTHER.DAT") << std::string(3000 - test.journal_bytes, 'y');
    }
    if (test.read_only_file) {
      std::filesystem::permissions(quorvane_file(machine), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::remove);
    }
    const std::string entry =
        test.host_entry ? machine.path("c/QV").string() : std::string("C:\\QV");
    auto located = locate_database(
        "quorvane",
        environment_of({{"DOS_MACHINE", machine.directory().string()}, {"DBPATH", entry}}));
    ASSERT_TRUE(std::holds_alternative<FoundDatabase>(located)) << test.name;
    const FoundDatabase& found = std::get<FoundDatabase>(located);
    EXPECT_EQ(found.file, quorvane_file(machine)) << test.name;
    EXPECT_EQ(found.limits.read_only, test.read_only) << test.name;
    EXPECT_EQ(found.limits.size_limit_bytes, test.size_limit) << test.name;
  }
}

TEST(DatabaseSearchFind, AMachineWithoutDrivesSaysSo) {
  TemporaryDirectory machine;
  auto found = find_database(
      "quorvane", environment_of({{"DOS_MACHINE", machine.path().string()}, {"DBPATH", "C:\\QV"}}));
  ASSERT_TRUE(std::holds_alternative<StatusReport>(found));
  EXPECT_EQ(std::get<StatusReport>(found).status, status::database_not_found);
  const StatusReport& report = std::get<StatusReport>(found);
  EXPECT_EQ(engine_message(status::database_not_found, report.detail, report.reason),
            "The database quorvane cannot be found or opened. The machine has no drives.");
}

TEST(DatabaseSearchDbpathEntries, SplitsAtSemicolonsAndDropsBlankEntries) {
  EXPECT_EQ(dbpath_entries("c:\\qv;;  ; /host/dir ;d:\\"),
            (std::vector<std::string>{"c:\\qv", "/host/dir", "d:\\"}));
  EXPECT_TRUE(dbpath_entries("").empty());
}

TEST(DatabaseSearchNewPlace, IsTheCurrentDosDirectory) {
  const TemporaryMachine machine = quorvane_machine();
  auto place =
      new_database_place("sample", environment_of({{"DOS_MACHINE", machine.directory().string()}}));
  ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(place));
  EXPECT_EQ(std::get<std::filesystem::path>(place), machine.path("c") / "SAMPLE.DBS");
}

}  // namespace
}  // namespace dbservices
