#include "kit/mkdist/description.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace mkdist {
namespace {

TEST(DescriptionTest, ReadsValuesDisksAndArchives) {
  const auto parsed = parse_description(
      "# comment\r\ntitle \"Quorvane \"\ncustomer \"Acme \"\nversion \"V4.0\"\n"
      "disk ONE\n  text INSTALL.CMD a.txt\n  archive P.DVN\n    folder tree\n"
      "    program BIN\\PE.EXE pe\n  end\ndisk TWO\n  database QV.DB a.sql b.sql\n");
  ASSERT_TRUE(std::holds_alternative<Description>(parsed))
      << std::get<DescriptionError>(parsed).message;
  const Description& description = std::get<Description>(parsed);
  EXPECT_EQ(description.title, "Quorvane ");
  EXPECT_EQ(description.customer, std::vector<std::string>{"Acme "});
  EXPECT_EQ(description.version, "V4.0");
  ASSERT_EQ(description.disks.size(), 2u);
  const DiskDescription& first = description.disks[0];
  EXPECT_EQ(first.label, "ONE");
  ASSERT_EQ(first.items.size(), 2u);
  EXPECT_EQ(first.items[1].kind, Item::Kind::archive);
  ASSERT_EQ(first.items[1].entries.size(), 2u);
  EXPECT_EQ(first.items[1].entries[1].name, "BIN\\PE.EXE");
  EXPECT_EQ(first.items[1].entries[1].line, 9);
  EXPECT_EQ(description.disks[1].items[0].sources, (std::vector<std::string>{"a.sql", "b.sql"}));
}

TEST(DescriptionTest, RefusesWhatCannotBeBuiltAtItsLine) {
  struct Case {
    std::string text;
    int line;
  };
  const std::vector<Case> cases = {
      {"disk ONE\nfrobnicate X\n", 2},
      {"text A.TXT a\n", 1},              // before any disk
      {"disk ONE\ntitle \"late\"\n", 2},  // values come first
      {"title unquoted\ndisk ONE\n", 1},
      {"disk lower\n", 1},  // a Load line could never ask for it
      {"disk TWELVECHARS1\n", 1},
      {"disk ONE\ndisk TWO\ndisk ONE\n", 3},
      {"disk ONE\ntext LONGNAME1.TXT a\n", 2},  // not 8.3
      {"disk ONE\ntext A.TEXT a\n", 2},
      {"disk ONE\nfile A.TXT\n", 2},   // no source
      {"disk ONE\nfolder tree\n", 2},  // outside an archive
      {"disk ONE\narchive A.DVN\narchive B.DVN\n", 3},
      {"disk ONE\narchive A.DVN\ndisk TWO\n", 3},
      {"disk ONE\nend\n", 2},
      {"disk ONE\narchive A.DVN\n", 2},      // never closed
      {"title \"caf\x86\"\ndisk ONE\n", 1},  // would scramble into a CR
      {"customer \"\x05\"\ndisk ONE\n", 1},  // into an LF
      {"customer \"1\"\ncustomer \"2\"\ncustomer \"3\"\ncustomer \"4\"\ncustomer \"5\"\n", 5},
      {"# nothing\n", 0},
      {"title \"Quorvane\" edition\ndisk ONE\n", 1},  // text after the closing quote
      {"customer \"Acme\" \"Leeds\"\ndisk ONE\n", 1},  // two texts
      {"detail \"unclosed\ndisk ONE\n", 1},
      {"version V4 \"4.0\"\ndisk ONE\n", 1},  // a word before the text
      {"disk ONE 1.4M\n", 1},                   // no such medium
      {"disk ONE 0\n", 1},
      {"disk ONE 1.44M extra\n", 1},
  };
  for (const Case& test : cases) {
    const auto parsed = parse_description(test.text);
    ASSERT_TRUE(std::holds_alternative<DescriptionError>(parsed)) << test.text;
    EXPECT_EQ(std::get<DescriptionError>(parsed).line, test.line) << test.text;
  }
}

TEST(DescriptionTest, QuotedValuesMayHoldBlanksAndStandAmongBlanks) {
  const auto parsed = parse_description("title \t\"  Quorvane  \"  \ncustomer \"\"\ndisk ONE\n");
  ASSERT_TRUE(std::holds_alternative<Description>(parsed))
      << std::get<DescriptionError>(parsed).message;
  EXPECT_EQ(std::get<Description>(parsed).title, "  Quorvane  ");
  EXPECT_EQ(std::get<Description>(parsed).customer, std::vector<std::string>{""});
}

TEST(DescriptionTest, ADiskMayDeclareItsMedium) {
  struct Case {
    std::string medium;
    std::uint64_t capacity_bytes;
    std::uint64_t unit_bytes;
  };
  // The data area of each format: what is left after the boot sector, the FATs and the root.
  const std::vector<Case> cases = {
      {"360K", 362'496, 1024},    {"720K", 730'112, 1024},   {"1.2m", 1'213'952, 512},
      {"1.44M", 1'457'664, 512},  {"2.88M", 2'931'712, 1024}, {"100000", 100'000, 1},
  };
  for (const Case& test : cases) {
    const auto parsed = parse_description("disk ONE " + test.medium + "\ndisk TWO\n");
    ASSERT_TRUE(std::holds_alternative<Description>(parsed)) << test.medium;
    const Description& description = std::get<Description>(parsed);
    ASSERT_TRUE(description.disks[0].medium) << test.medium;
    EXPECT_EQ(description.disks[0].medium->capacity_bytes, test.capacity_bytes) << test.medium;
    EXPECT_EQ(description.disks[0].medium->unit_bytes, test.unit_bytes) << test.medium;
    EXPECT_FALSE(description.disks[1].medium);
  }
}

}  // namespace
}  // namespace mkdist
