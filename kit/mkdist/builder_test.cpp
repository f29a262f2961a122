#include "kit/mkdist/builder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <variant>

#include "dbservices/database_search.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "install/host/dos_host.h"
#include "install/sequence/distribution_data.h"
#include "kit/dbsql/dbsql.h"
#include "kit/mkdist/description.h"

namespace mkdist {
namespace {

namespace fs = std::filesystem;
using dos::test_support::read_host_file;
using dos::test_support::TemporaryDirectory;

// A description folder with its sources, and a place for the output.
class Workshop {
 public:
  void write(const std::string& relative, const std::string& contents) const {
    const fs::path file = folder_.path() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
  }
  fs::path path(const std::string& relative) const { return folder_.path() / relative; }

  // Parses and builds DESCRIPTION into OUTPUT; the error, if any.
  std::optional<DescriptionError> build(const std::string& description) const {
    std::variant<Description, DescriptionError> parsed = parse_description(description);
    if (auto* error = std::get_if<DescriptionError>(&parsed)) return *error;
    const BuildPlaces places{folder_.path(),
                             dos::test_support::built_program("pkunzip").parent_path()};
    return build_distribution(std::get<Description>(parsed), places, path("out"));
  }

 private:
  TemporaryDirectory folder_{"mkdist-build"};
};

// The names and contents of the entries of the ZIP archive FILE.
std::map<std::string, std::string> zip_contents(const fs::path& file) {
  std::map<std::string, std::string> contents;
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return contents;
  for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
    zip_stat_t status;
    zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &status);
    std::string data(status.size, '\0');
    zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    zip_fread(entry, data.data(), status.size);
    zip_fclose(entry);
    contents[status.name] = data;
  }
  zip_discard(archive);
  return contents;
}

constexpr std::string_view two_disks = R"(# a small distribution
title "Quorvane "
detail "Site edition"
customer "Acme Holdings"
customer "Leeds"
version "V4.0"
disk QVDISK1
  text INSTALL.CMD scripts/install.txt
  program PKUNZIP.EXE pkunzip
  file QV\NOTES.BIN notes.bin
  archive PROGS.DVN
    folder tree
    text README.TXT scripts/install.txt
  end
disk QVDISK2
  text DISK2.CMD scripts/disk2.txt
)";

class BuilderBuiltDistribution : public testing::Test {
 protected:
  void SetUp() override {
    shop_.write("scripts/install.txt", "M %D%QV\nL QVDISK2 %S%DISK2.CMD\n");
    shop_.write("scripts/disk2.txt", "Q\r\n");
    shop_.write("notes.bin", std::string("a\nb\0\x1a", 5));
    shop_.write("tree/BIN/PE.EXE", "pe");
    shop_.write("tree/top.dat", "top");
    shop_.write("tree/.gitkeep", "");  // hidden host names stay out
    shop_.write("tree/.cache/LOG.TXT", "log");
    const std::optional<DescriptionError> error = shop_.build(std::string(two_disks));
    ASSERT_FALSE(error) << error->line << ": " << error->message;
  }
  std::string disk_file(const std::string& relative) const {
    return read_host_file(shop_.path("out") / relative);
  }
  Workshop shop_;
};

TEST_F(BuilderBuiltDistribution, LabelsEachDiskAndPutsTheDataFilesOnTheFirst) {
  EXPECT_EQ(disk_file("disk1/.label"), "QVDISK1\n");
  EXPECT_EQ(disk_file("disk2/.label"), "QVDISK2\n");
  EXPECT_EQ(disk_file("VERS.DAT"), "");
  EXPECT_EQ(disk_file("disk1/VERS.DAT"), "V4.0\r\n");
  EXPECT_FALSE(fs::exists(shop_.path("out/disk2/DVN.DAT")));
}

TEST_F(BuilderBuiltDistribution, ScrambledLinesDecodeThroughTheInstallersReader) {
  dos::test_support::TemporaryMachine machine("[drives]\na = disk\nc = c\n");
  fs::remove(machine.path("disk"));
  fs::copy(shop_.path("out/disk1"), machine.path("disk"));
  // The installer's own reading: its line rules and its unscrambling.
  dos::test_support::ScopedVariable keys("DOS_KEYS", "");
  install::DosHost::StartResult started = install::DosHost::start(machine.machine(), "");
  ASSERT_TRUE(started.host) << started.error;
  install::InstallState state;
  state.source_drive = 'A';
  install::read_distribution_data(state, *started.host);
  EXPECT_EQ(state.product_title, install::Text("Quorvane "));
  EXPECT_EQ(state.product_detail, install::Text("Site edition"));
  EXPECT_EQ(state.customer_lines[0], install::Text("Acme Holdings"));
  EXPECT_EQ(state.customer_lines[1], install::Text("Leeds"));
  EXPECT_EQ(state.customer_lines[2], install::Text(""));
  EXPECT_EQ(state.version_label, install::Text("V4.0"));
}

TEST_F(BuilderBuiltDistribution, TextsGetCrLfAndFilesKeepTheirBytes) {
  EXPECT_EQ(disk_file("disk1/INSTALL.CMD"), "M %D%QV\r\nL QVDISK2 %S%DISK2.CMD\r\n");
  EXPECT_EQ(disk_file("disk2/DISK2.CMD"), "Q\r\n");  // already CR LF: not doubled
  EXPECT_EQ(disk_file("disk1/QV/NOTES.BIN"), std::string("a\nb\0\x1a", 5));
}

// Placed without their symbols, from a copy: the build's own program keeps them. (That the
// stripped programs still run, the installations of built distributions show.)
TEST_F(BuilderBuiltDistribution, ProgramsArePlacedStrippedAndStayRunnable) {
  const fs::path built = dos::test_support::built_program("pkunzip");
  const fs::path placed = shop_.path("out/disk1/PKUNZIP.EXE");
  EXPECT_TRUE(disk_file("disk1/PKUNZIP.EXE").starts_with("\x7f" "ELF"));
  EXPECT_EQ(read_host_file(built).find(".symtab") != std::string::npos,
            true);  // the build's RelWithDebInfo program, as it was
  EXPECT_EQ(disk_file("disk1/PKUNZIP.EXE").find(".symtab"), std::string::npos);
  EXPECT_LT(fs::file_size(placed), fs::file_size(built));
  const fs::perms mode = fs::status(placed).permissions();
  EXPECT_NE(mode & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(BuilderBuiltDistribution, ArchivesHoldTheFolderAndTheNamedEntries) {
  const std::map<std::string, std::string> entries =
      zip_contents(shop_.path("out/disk1/PROGS.DVN"));
  const std::map<std::string, std::string> expected = {
      {"BIN/PE.EXE", "pe"},
      {"TOP.DAT", "top"},
      {"README.TXT", "M %D%QV\r\nL QVDISK2 %S%DISK2.CMD\r\n"}};
  EXPECT_EQ(entries, expected);
}

TEST_F(BuilderBuiltDistribution, AFailedBuildLeavesTheEarlierOutputAsItWas) {
  shop_.write("out/disk1/MARK", "earlier");
  const std::string broken = std::string(two_disks) + "  text MISSING.TXT nowhere.txt\n";
  const std::optional<DescriptionError> error = shop_.build(broken);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 17);
  EXPECT_NE(error->message.find("nowhere.txt"), std::string::npos) << error->message;
  EXPECT_EQ(disk_file("disk1/MARK"), "earlier");
  EXPECT_FALSE(fs::exists(shop_.path("out/disk2/MISSING.TXT")));
  // Nothing half-made is left beside it.
  std::vector<std::string> beside;
  for (const fs::directory_entry& entry : fs::directory_iterator(shop_.path("")))
    beside.push_back(entry.path().filename().string());
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"notes.bin", "out", "scripts", "tree"}));
}

TEST_F(BuilderBuiltDistribution, ARebuildReplacesTheOutputWhole) {
  shop_.write("out/disk1/STALE", "from before");
  ASSERT_FALSE(shop_.build(std::string(two_disks)));
  EXPECT_FALSE(fs::exists(shop_.path("out/disk1/STALE")));
  EXPECT_TRUE(fs::exists(shop_.path("out/disk1/INSTALL.CMD")));
}

TEST(BuilderBuildOutput, AFolderNamedWithATrailingSlashIsThatFolder) {
  Workshop shop;
  shop.write("a.txt", "Q\n");
  std::variant<Description, DescriptionError> parsed =
      parse_description("disk D1\ntext A.CMD a.txt\n");
  const BuildPlaces places{shop.path(""), shop.path("")};
  ASSERT_FALSE(build_distribution(std::get<Description>(parsed), places, shop.path("out/")));
  EXPECT_EQ(read_host_file(shop.path("out/disk1/A.CMD")), "Q\r\n");
  ASSERT_FALSE(build_distribution(std::get<Description>(parsed), places, shop.path("out/")));
  EXPECT_EQ(read_host_file(shop.path("out/disk1/A.CMD")), "Q\r\n");
}

// Only what mkdist made may be replaced: anything else at OUTPUT is refused, named, and left
// exactly as it was.
TEST(BuilderBuildOutput, ReplacesOnlyAnOutputThatItMade) {
  struct Case {
    std::string name;
    std::string output;                     // relative to the description's folder
    std::function<void(const Workshop&)> before;
    bool replaced;
  };
  const std::vector<Case> cases = {
      {"absent", "out", [](const Workshop&) {}, true},
      {"an empty folder", "out",
       [](const Workshop& shop) { fs::create_directories(shop.path("out")); }, true},
      {"an earlier build", "out",
       [](const Workshop& shop) { ASSERT_FALSE(shop.build("disk D1\ntext A.CMD a.txt\n")); },
       true},
      {"a folder of other files", "out",
       [](const Workshop& shop) { shop.write("out/thesis.txt", "years of work"); }, false},
      {"a plain file", "out", [](const Workshop& shop) { shop.write("out", "a file"); }, false},
      {"a link to a built distribution", "link",
       [](const Workshop& shop) {
         ASSERT_FALSE(shop.build("disk D1\ntext A.CMD a.txt\n"));
         fs::create_directory_symlink(shop.path("out"), shop.path("link"));
       },
       false},
      {"the description's folder", ".", [](const Workshop&) {}, false},
      {"a folder that holds it", "..", [](const Workshop&) {}, false},
  };
  for (const Case& test : cases) {
    Workshop shop;
    shop.write("a.txt", "Q\n");
    test.before(shop);
    const auto listing = [&] {
      std::vector<std::string> names;
      for (const auto& entry : fs::recursive_directory_iterator(shop.path("")))
        names.push_back(entry.path().string() + (entry.is_regular_file()
                                                    ? "=" + read_host_file(entry.path())
                                                    : ""));
      std::sort(names.begin(), names.end());
      return names;
    };
    const std::vector<std::string> before = listing();
    std::variant<Description, DescriptionError> parsed =
        parse_description("disk D1\ntext B.CMD a.txt\n");
    const BuildPlaces places{shop.path(""), shop.path("")};
    const std::optional<DescriptionError> error = build_distribution(
        std::get<Description>(parsed), places, shop.path(test.output));
    if (test.replaced) {
      EXPECT_FALSE(error) << test.name << ": " << error->message;
      EXPECT_TRUE(fs::exists(shop.path(test.output + "/disk1/B.CMD"))) << test.name;
      EXPECT_FALSE(fs::exists(shop.path(test.output + "/disk1/A.CMD"))) << test.name;
      continue;
    }
    ASSERT_TRUE(error) << test.name;
    fs::path named = shop.path(test.output).lexically_normal();
    if (!named.has_filename()) named = named.parent_path();
    EXPECT_TRUE(error->message.starts_with(named.string() + " ")) << test.name << ": "
                                                                    << error->message;
    EXPECT_EQ(listing(), before) << test.name;
  }
}

// Programs of the build, then the description's own files: nothing from elsewhere.
TEST(BuilderBuildSources, SourcesOutsideTheDescriptionsFolderAreRefusedAtTheirLine) {
  struct Case {
    std::string description;
    int line;
    std::string says;
  };
  const TemporaryDirectory elsewhere("mkdist-elsewhere");
  const std::string outside = (elsewhere.path() / "secret.txt").string();
  std::ofstream(outside) << "not for the disks\n";
  const std::vector<Case> cases = {
      {"disk D1\ntext A.TXT " + outside + "\n", 2, "outside the description's folder"},
      {"disk D1\nfile A.TXT ../" + elsewhere.path().filename().string() + "/secret.txt\n", 2,
       "outside"},
      {"disk D1\n\nfile A.TXT link.txt\n", 3, "outside"},
      {"disk D1\narchive A.DVN\nfolder linked\nend\n", 3, "outside"},
      {"disk D1\narchive A.DVN\nfolder tree\nend\n", 3, "outside"},  // a link inside the tree
      {"disk D1\nprogram A.EXE ../bin/pkunzip\n", 2, "without a folder"},
  };
  for (const Case& test : cases) {
    Workshop shop;
    fs::create_symlink(outside, shop.path("link.txt"));
    fs::create_directory_symlink(elsewhere.path(), shop.path("linked"));
    shop.write("tree/OWN.TXT", "own");
    fs::create_symlink(outside, shop.path("tree/OTHER.TXT"));
    const std::optional<DescriptionError> error = shop.build(test.description);
    ASSERT_TRUE(error) << test.description;
    EXPECT_EQ(error->line, test.line) << test.description;
    EXPECT_NE(error->message.find(test.says), std::string::npos) << error->message;
    EXPECT_FALSE(fs::exists(shop.path("out"))) << test.description;
  }
}

TEST(BuilderBuildMedium, ADiskMustFitItsMediumAndRecordsIt) {
  Workshop shop;
  shop.write("big.bin", std::string(358'000, 'x'));
  shop.write("small.bin", "x");
  // 358,000 bytes are 350 units of 1024, DVN.DAT and VERS.DAT one each (CUST.DAT is empty):
  // 352 of the 354 units of a 360K disk. Five more files of a byte are three units too many.
  std::string description = "disk D1 360K\nfile BIG.BIN big.bin\n";
  ASSERT_FALSE(shop.build(description)) << "one file fits";
  EXPECT_EQ(read_host_file(shop.path("out/disk1/.size")), "360K\n");
  for (int count = 1; count <= 5; ++count) {
    description += "file S" + std::to_string(count) + ".BIN small.bin\n";
  }
  const std::optional<DescriptionError> error = shop.build(description);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 1);
  EXPECT_NE(error->message.find("disk D1: the files take 365568 bytes, 3072 bytes more than a "
                                "360K disk holds (362496)"),
            std::string::npos)
      << error->message;
  EXPECT_TRUE(fs::exists(shop.path("out/disk1/BIG.BIN")));  // the earlier build stays
  // Instrumented test builds may overflow; the disk still records its medium for the check.
  std::variant<Description, DescriptionError> parsed = parse_description(description);
  const BuildPlaces places{shop.path(""), shop.path("")};
  ASSERT_FALSE(build_distribution(std::get<Description>(parsed), places, shop.path("out"),
                                  MediumFit::not_required));
  EXPECT_EQ(read_host_file(shop.path("out/disk1/.size")), "360K\n");
}

TEST(BuilderBuildDatabase, RunsTheSqlFilesInOrder) {
  Workshop shop;
  shop.write("schema.sql", "create table item (name char(10));\n");
  shop.write("rows.sql", "insert into item values ('one');\ninsert into item values ('two');\n");
  ASSERT_FALSE(shop.build("disk D1\ndatabase QV\\QV.DB schema.sql rows.sql\n"));
  std::istringstream query("select count(*) from item;\n");
  std::ostringstream out;
  std::ostringstream errors;
  const int status = dbsql::run_dbsql({shop.path("out/disk1/QV/QV.DB").string()}, query, out,
                                      errors, dbservices::process_environment);
  EXPECT_EQ(status, 0) << errors.str();
  EXPECT_EQ(out.str(), "2\n");
}

TEST(BuilderBuildFailure, NamesTheLineOfWhatCannotBeMade) {
  struct Case {
    std::string description;
    int line;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"disk D1\nprogram X.EXE no-such-program\n", 2, "no built program"},
      {"disk D1\narchive A.DVN\nfolder nowhere\nend\n", 3, "no folder"},
      {"disk D1\ndatabase Q.DB\n", 2, "SQL files"},
      {"disk D1\ndatabase Q.DB bad.sql\n", 2, "bad.sql"},
      {"disk D1\ntext A.TXT long.txt\nfile a.txt long.txt\n", 3, "already holds"},
      {"disk D1\ntext DVN.DAT long.txt\n", 2, "already holds"},
      {"disk D1\narchive A.DVN\nfolder tree\nend\n", 3, "LONGNAME1.TXT"},
      {"disk D1\n\narchive A.DVN\nend\n", 3, "the archive holds no file"},
      {"disk D1\narchive A.DVN\nfolder empty\nend\n", 2, "the archive holds no file"},
  };
  for (const Case& test : cases) {
    Workshop shop;
    shop.write("long.txt", "x\n");
    shop.write("bad.sql", "this is not sql;\n");
    shop.write("tree/LONGNAME1.TXT", "x");
    fs::create_directories(shop.path("empty"));
    const std::optional<DescriptionError> error = shop.build(test.description);
    ASSERT_TRUE(error) << test.description;
    EXPECT_EQ(error->line, test.line) << test.description;
    EXPECT_NE(error->message.find(test.says), std::string::npos)
        << test.description << error->message;
    EXPECT_FALSE(fs::exists(shop.path("out"))) << test.description;
  }
}

TEST(BuilderMkdistBuildProgram, NamesTheDescriptionFileAndLineOfAnError) {
  Workshop shop;
  shop.write("dist.txt", "disk ONE\n  text A.CMD missing.txt\n");
  shop.write("bad.txt", "disk ONE\n  txet A.CMD a.txt\n");
  const fs::path mkdist = dos::test_support::built_program("mkdist");
  for (const std::string name : {"dist.txt", "bad.txt"}) {
    const dos::test_support::ProgramRun run = dos::test_support::run_host_program(
        mkdist, {"build", shop.path(name).string(), shop.path("out").string()});
    EXPECT_EQ(run.status(), 1) << name;
    EXPECT_TRUE(run.standard_error.starts_with(shop.path(name).string() + ":2: "))
        << run.standard_error;
    EXPECT_FALSE(fs::exists(shop.path("out")));
  }
  EXPECT_EQ(dos::test_support::run_host_program(mkdist, {"build", "only-one"}).status(), 2);
}

TEST(BuilderMkdistBuildProgram, HelpPrintsTheUsageAndSucceeds) {
  const fs::path mkdist = dos::test_support::built_program("mkdist");
  for (const std::string option : {"--help", "-h"}) {
    const dos::test_support::ProgramRun run = dos::test_support::run_host_program(mkdist, {option});
    EXPECT_EQ(run.status(), 0) << run.standard_error;
    EXPECT_TRUE(run.standard_output.starts_with("usage: mkdist build")) << run.standard_output;
    EXPECT_NE(run.standard_output.find("--medium"), std::string::npos);
  }
}

}  // namespace
}  // namespace mkdist
