#include "boundaries/target_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace boundaries {
namespace {

// A small house: a program over a library that hides its database engine and hands on a
// vocabulary library, with a test support library and a probe that links it.
constexpr std::string_view house =
    "target\twords\tINTERFACE_LIBRARY\twords\n"
    "source\twords\t/src/words/result.h\n"
    "target\tstore\tSTATIC_LIBRARY\tstore\n"
    "source\tstore\t/src/store/table.cpp\n"
    "link\tstore\twords\n"
    "link\tstore\tPkgConfig::SQLITE3\n"
    "uses\tstore\twords\n"
    "target\tstore_testing\tSTATIC_LIBRARY\tstore\n"
    "source\tstore_testing\t/src/store/testing/fixture.cpp\n"
    "link\tstore_testing\tstore\n"
    "uses\tstore_testing\tstore\n"
    "target\tprogram\tEXECUTABLE\tapp\n"
    "source\tprogram\t/src/app/main.cpp\n"
    "source\tprogram\t/build/generated.cpp\n"
    "link\tprogram\tstore\n"
    "target\tstore_probe\tEXECUTABLE\tstore\n"
    "source\tstore_probe\t/src/store/probe.cpp\n"
    "link\tstore_probe\tstore_testing\n";

TargetGraph parsed_house() {
  auto parsed = TargetGraph::parse(house, "/src");
  if (auto* error = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *error;
  return std::get<TargetGraph>(std::move(parsed));
}

TEST(TargetGraph, ALibraryUsesWhatItLinksAndWhatThoseHandOnButNotTheirPrivateLinks) {
  const TargetGraph graph = parsed_house();
  const std::set<std::string> program = graph.usable_by("program");
  EXPECT_TRUE(program.contains("store"));
  EXPECT_TRUE(program.contains("words"));                // handed on by store
  EXPECT_FALSE(program.contains("PkgConfig::SQLITE3"));  // store's own
  EXPECT_TRUE(graph.usable_by("store").contains("PkgConfig::SQLITE3"));
  EXPECT_FALSE(graph.usable_by("store").contains("store_testing"));
}

TEST(TargetGraph, FindsTheTargetsAFileBelongsTo) {
  const TargetGraph graph = parsed_house();
  const auto names = [&](const char* file) {
    std::string joined;
    for (const Target* target : graph.owners_of(file)) joined += target->name + " ";
    return joined;
  };
  EXPECT_EQ(names("app/main.cpp"), "program ");
  EXPECT_EQ(names("words/result.h"), "words ");                       // listed in its header set
  EXPECT_EQ(names("store/table.h"), "store ");                        // its source beside it
  EXPECT_EQ(names("store/other.h"), "store store_testing ");          // the libraries of its folder
  EXPECT_EQ(names("store/testing/extra.h"), "store store_testing ");  // the folder above
  EXPECT_EQ(names("store/unbuilt.cpp"), "");  // a source that no target lists is not built
}

TEST(TargetGraph, TellsTheTestsSideByNameAndByWhatATargetLinks) {
  const TargetGraph graph = parsed_house();
  EXPECT_TRUE(graph.is_test_side("store_testing"));
  EXPECT_TRUE(graph.is_test_side("store_probe"));  // links test support
  EXPECT_FALSE(graph.is_test_side("store"));
  EXPECT_FALSE(graph.is_test_side("program"));
}

TEST(TargetGraph, FindsTestSupportOutsideATestingFolder) {
  auto parsed = TargetGraph::parse(
      "target\tstore_testing\tSTATIC_LIBRARY\tstore\n"
      "source\tstore_testing\t/src/store/testing/fixture.cpp\n"
      "source\tstore_testing\t/src/store/fixture_extra.cpp\n"
      "target\tstore\tSTATIC_LIBRARY\tstore\n"
      "source\tstore\t/src/store/table.cpp\n",
      "/src");
  ASSERT_TRUE(std::holds_alternative<TargetGraph>(parsed));
  EXPECT_EQ(std::get<TargetGraph>(parsed).test_support_outside_testing(),
            (std::vector<std::filesystem::path>{"store/fixture_extra.cpp"}));
}

TEST(TargetGraph, FindsARingOfLibrariesThatLinkEachOther) {
  EXPECT_TRUE(parsed_house().link_cycle().empty());

  // Programs and outside libraries close no ring; a library's private link does.
  auto parsed = TargetGraph::parse(
      "target\tmachine\tSTATIC_LIBRARY\tdos\n"
      "target\tscreen\tSTATIC_LIBRARY\tdos/console\n"
      "target\tfont\tSTATIC_LIBRARY\tdos\n"
      "target\tpc\tEXECUTABLE\tdos\n"
      "link\tpc\tmachine\n"
      "link\tmachine\tfont\n"
      "link\tmachine\tPkgConfig::INIH\n"
      "link\tscreen\tmachine\n"
      "link\tfont\tscreen\n"
      "link\tscreen\tpc\n",
      "/src");
  ASSERT_TRUE(std::holds_alternative<TargetGraph>(parsed));
  EXPECT_EQ(std::get<TargetGraph>(parsed).link_cycle(),
            (std::vector<std::string>{"machine", "font", "screen", "machine"}));
}

TEST(TargetGraph, RefusesALineItCannotRead) {
  const struct {
    std::string_view text;
    std::string_view error;
  } cases[] = {
      {"target\tx\tEXECUTABLE\n", "line 1: a target needs a name, a type and a folder"},
      {"link\tnone\tdos\n", "line 1: no target none declared above"},
      {"target\tx\tEXECUTABLE\t.\nsomething\tx\ty\n", "line 2: unknown kind something"},
  };
  for (const auto& test : cases) {
    auto parsed = TargetGraph::parse(test.text, "/src");
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << test.text;
    EXPECT_EQ(std::get<std::string>(parsed), test.error);
  }
}

}  // namespace
}  // namespace boundaries
