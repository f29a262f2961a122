#include "dos/host_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/files.h"
#include "dos/path.h"
#include "dos/replacement.h"
#include "dos/testing/test_machine.h"

namespace dos {
namespace {

using test_support::TemporaryMachine;

// The host name that a DOS path finds on drive C, or "-" when it finds none.
std::string found_name(const Machine& machine, std::string_view dos_path) {
  const Result<ResolvedPath> resolved = resolve_path(machine, dos_path);
  if (!resolved || !resolved->exists) return "-";
  return resolved->host.filename().string();
}

class HostTreeIndex : public ::testing::Test {
 protected:
  TemporaryMachine temporary_{TemporaryMachine::one_fixed_drive, {"c/qv"}};
  Machine machine_ = temporary_.machine();
};

// The disk may change under the program: what another program did is seen at the next lookup.
TEST_F(HostTreeIndex, ChangesFromOutsideAreSeen) {
  temporary_.write_file("c/qv/readme.txt", "1");
  EXPECT_EQ(found_name(machine_, "C:\\QV\\README.TXT"), "readme.txt");
  EXPECT_EQ(found_name(machine_, "C:\\QV\\NOTES.TXT"), "-");

  temporary_.write_file("c/qv/notes.txt", "2");
  EXPECT_EQ(found_name(machine_, "C:\\QV\\NOTES.TXT"), "notes.txt");
  std::filesystem::rename(temporary_.path("c/qv/readme.txt"), temporary_.path("c/qv/Read.Me"));
  EXPECT_EQ(found_name(machine_, "C:\\QV\\README.TXT"), "-");
  EXPECT_EQ(found_name(machine_, "C:\\QV\\READ.ME"), "Read.Me");
  std::filesystem::remove(temporary_.path("c/qv/notes.txt"));
  EXPECT_EQ(found_name(machine_, "C:\\QV\\NOTES.TXT"), "-");
  // Of names that differ only in case the least is found, also when it comes later.
  temporary_.write_file("c/qv/Read.me", "3");
  EXPECT_EQ(found_name(machine_, "C:\\QV\\READ.ME"), "Read.Me");
  std::filesystem::remove(temporary_.path("c/qv/Read.Me"));
  EXPECT_EQ(found_name(machine_, "C:\\QV\\READ.ME"), "Read.me");
}

// The machine's own creates, renames and deletes keep the index true without reading the
// directory again, so that a lookup costs the same however many names it holds.
TEST_F(HostTreeIndex, OwnChangesKeepTheIndexWithoutReadingTheDirectoryAgain) {
  temporary_.write_file("c/qv/lower.dat", "x");
  EXPECT_EQ(found_name(machine_, "C:\\QV\\LOWER.DAT"), "lower.dat");
  const std::size_t reads = machine_.host_index().directory_reads();
  for (int number = 0; number < 200; ++number) {
    const std::string name = "C:\\QV\\F" + std::to_string(number) + ".DAT";
    ASSERT_EQ(found_name(machine_, name), "-");
    Result<File> created = create_file(machine_, name);
    ASSERT_TRUE(created) << name;
    ASSERT_TRUE(created->close());
    ASSERT_EQ(found_name(machine_, name), "F" + std::to_string(number) + ".DAT");
  }
  ASSERT_TRUE(rename_file(machine_, "C:\\QV\\F1.DAT", "C:\\QV\\MOVED.DAT"));
  ASSERT_TRUE(delete_file(machine_, "C:\\QV\\F2.DAT"));
  ASSERT_TRUE(make_directory(machine_, "C:\\QV\\SUB"));
  Result<Replacement> replacement = create_replacement(machine_, "C:\\QV\\NEW.DAT");
  ASSERT_TRUE(replacement);
  ASSERT_TRUE(commit_replacement(replacement->file, replacement->names));
  ASSERT_TRUE(rename_file(machine_, "C:\\QV\\LOWER.DAT", "C:\\QV\\UPPER.DAT"));
  // A file named only once written, and a rename through resolutions the program has.
  const Result<ResolvedPath> unnamed_name = resolve_path(machine_, "C:\\QV\\UNNAMED.DAT");
  ASSERT_TRUE(unnamed_name);
  if (Result<File> unnamed = create_unnamed_file(machine_, *unnamed_name)) {
    ASSERT_TRUE(name_unnamed_file(*unnamed, *unnamed_name));
    ASSERT_TRUE(unnamed->close());
  } else {
    ASSERT_TRUE(create_file(machine_, unnamed_name->dos));
  }
  const Result<ResolvedPath> from = resolve_path(machine_, "C:\\QV\\F3.DAT");
  const Result<ResolvedPath> to = resolve_path(machine_, "C:\\QV\\RENAMED.DAT");
  ASSERT_TRUE(from && to);
  ASSERT_TRUE(rename_to_new(machine_, *from, *to));

  EXPECT_EQ(found_name(machine_, "c:\\qv\\f1.dat"), "-");
  EXPECT_EQ(found_name(machine_, "c:\\qv\\moved.dat"), "MOVED.DAT");
  EXPECT_EQ(found_name(machine_, "c:\\qv\\f2.dat"), "-");
  EXPECT_EQ(found_name(machine_, "c:\\qv\\sub"), "SUB");
  EXPECT_EQ(found_name(machine_, "c:\\qv\\new.dat"), "NEW.DAT");
  EXPECT_EQ(found_name(machine_, "c:\\qv\\lower.dat"), "-");
  EXPECT_EQ(found_name(machine_, "c:\\qv\\upper.dat"), "UPPER.DAT");
  EXPECT_EQ(found_name(machine_, "c:\\qv\\unnamed.dat"), "UNNAMED.DAT");
  EXPECT_EQ(found_name(machine_, "c:\\qv\\f3.dat"), "-");
  EXPECT_EQ(found_name(machine_, "c:\\qv\\renamed.dat"), "RENAMED.DAT");
  EXPECT_EQ(machine_.host_index().directory_reads(), reads);
}

// Of host names that differ only in case, a lookup finds the one it names exactly, else the
// least; the same with the directory read into the index as before it.
TEST_F(HostTreeIndex, AnExactNameIsFoundBeforeOtherCases) {
  temporary_.write_file("c/qv/Read.Me", "1");
  temporary_.write_file("c/qv/read.me", "2");
  const struct {
    const char* dos_path;
    const char* host_name;
  } cases[] = {{"C:\\QV\\read.me", "read.me"},
               {"C:\\QV\\READ.ME", "Read.Me"},
               {"C:\\QV\\Read.Me", "Read.Me"},
               {"C:\\QV\\rEAD.mE", "Read.Me"}};
  for (int round = 0; round < 2; ++round) {
    for (const auto& test : cases) {
      EXPECT_EQ(found_name(machine_, test.dos_path), test.host_name)
          << test.dos_path << " round " << round;
    }
  }
}

}  // namespace
}  // namespace dos
