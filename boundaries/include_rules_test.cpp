#include "boundaries/include_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace boundaries {
namespace {

TEST(IncludeRules, FindsTheIncludeLinesOfAText) {
  const std::vector<Include> includes = includes_in(
      "#include \"dos/path.h\"\n"
      "  #  include <sqlite3.h>  // spaced out\n"
      "// #include \"commented.h\" is not a line of its own\n"
      "#define X \"#include <no.h>\"\n"
      "#include <unterminated.h\n"
      "#include \"last.h\"");
  ASSERT_EQ(includes.size(), 3u);
  EXPECT_EQ(includes[0].header, "dos/path.h");
  EXPECT_FALSE(includes[0].angled);
  EXPECT_EQ(includes[1].header, "sqlite3.h");
  EXPECT_TRUE(includes[1].angled);
  EXPECT_EQ(includes[1].line, 2);
  EXPECT_EQ(includes[2].header, "last.h");
  EXPECT_EQ(includes[2].line, 6);
}

TEST(IncludeRules, TellsOutsideLibrariesAndHostHeadersFromTheStandardOnes) {
  EXPECT_EQ(outside_library_of("sqlite3.h"), "PkgConfig::SQLITE3");
  EXPECT_EQ(outside_library_of("ncursesw/curses.h"), "PkgConfig::NCURSESW");
  EXPECT_EQ(outside_library_of("gtest/gtest.h"), "GTest::gtest");
  EXPECT_EQ(outside_library_of("zip.h"), "PkgConfig::LIBZIP");
  EXPECT_EQ(outside_library_of("cstdio"), std::nullopt);
  EXPECT_EQ(outside_library_of("zipper.h"), std::nullopt);
  EXPECT_TRUE(is_host_header("unistd.h"));
  EXPECT_TRUE(is_host_header("sys/stat.h"));
  EXPECT_FALSE(is_host_header("csignal"));  // the standard library's, on every host
  EXPECT_FALSE(is_host_header("stdio.h"));
}

TEST(IncludeRules, TellsTestsAndTestSupportByTheirPath) {
  EXPECT_EQ(role_of("dos/path_test.cpp"), FileRole::test);
  EXPECT_EQ(role_of("dist/bench/install_bench.cpp"), FileRole::test);
  EXPECT_EQ(role_of("fuzz/dos_path_fuzz.cpp"), FileRole::test);
  EXPECT_EQ(role_of("dbservices/testing/test_support.h"), FileRole::test_support);
  EXPECT_EQ(role_of("dos/path.cpp"), FileRole::product);
  EXPECT_EQ(role_of("dos/path_test.h"), FileRole::product);  // only sources are tests by name
}

// Each case: a product file, what it includes, and whether the layers let it.
TEST(IncludeRules, KeepsEachLayerToWhatItMayReach) {
  struct Case {
    const char* path;
    Include include;
    bool allowed;
  };
  const Case cases[] = {
      {"install/script/script_commands.cpp", {1, "dos/dos_names.h", false}, false},
      {"install/bootcfg/boot_files.cpp", {1, "dos/files.h", false}, false},
      {"install/upgrade/upgrade.cpp", {1, "dos/path.h", false}, false},
      {"install/host/dos_host.cpp", {1, "dos/path.h", false}, true},
      {"install/host/dos_host.cpp", {1, "unistd.h", true}, false},
      {"install/sequence/main.cpp", {1, "zip.h", true}, false},
      {"dbrevise/revision.cpp", {1, "sqlite3.h", true}, false},
      {"dbrevise/revision.cpp", {1, "fcntl.h", true}, false},
      {"tblscan/scan.cpp", {1, "sys/stat.h", true}, false},
      {"tblscan/utility/make_archive.cpp", {1, "sys/stat.h", true}, true},  // a build tool
      {"dbservices/statuses.cpp", {1, "sqlite3.h", true}, true},
      {"kit/pages/page.cpp", {1, "sqlite3.h", true}, false},
      {"dos/console/terminal.cpp", {1, "ncursesw/curses.h", true}, true},
      {"dos/files.cpp", {1, "ncursesw/curses.h", true}, false},
      {"kit/pkunzip/extract.cpp", {1, "sys/stat.h", true}, true},
      {"kit/pkunzip/extract.cpp", {1, "kit/pkunzip/testing/zip_writer.h", false}, false},
      {"dos/failing_run.h", {1, "gtest/gtest.h", true}, false},
  };
  for (const Case& test : cases) {
    const FileRole included =
        test.include.angled ? FileRole::product : role_of(test.include.header);
    const std::optional<std::string> breach =
        layer_breach(test.path, FileRole::product, test.include, included);
    EXPECT_EQ(!breach.has_value(), test.allowed) << test.path << " " << test.include.header;
  }
}

TEST(IncludeRules, LetsTestsReachWhatTheirTargetLinks) {
  const Include machine{1, "dos/testing/test_machine.h", false};
  const Include host{1, "unistd.h", true};
  EXPECT_FALSE(layer_breach("install/script/script_run_test.cpp", FileRole::test, machine,
                            FileRole::test_support));
  EXPECT_FALSE(layer_breach("install/script/testing/script_run.h", FileRole::test_support, host,
                            FileRole::product));
  // Product code may not lean on test support, even where its folder could reach the header.
  EXPECT_TRUE(layer_breach("dos/program.cpp", FileRole::product, machine, FileRole::test_support));
}

TEST(IncludeRules, FindsLineLimitsThatLiveOutsideTheirHeader) {
  const std::string_view text =
      "constexpr std::size_t batch_line_length = 127;\n"
      "inline constexpr std::size_t dos_command_line_limit = 128;\n"
      "constexpr unsigned delete_character = 127;\n"  // a key, not a length
      "constexpr std::size_t max_tail = 126;  // DOS's own\n"
      "constexpr std::size_t batch_line_length = formats::batch_line_characters;\n"
      "constexpr std::size_t line_length = 1270;\n";
  EXPECT_EQ(stray_line_limits("kit/command/interpreter.cpp", text), (std::vector<int>{1, 2, 4}));
  EXPECT_TRUE(stray_line_limits("formats/line_limits.h", text).empty());
}

}  // namespace
}  // namespace boundaries
