// The built boundary_check on a small tree of its own: a wrong include fails it with the file,
// the line and the rule, and the same tree passes once the include is gone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace boundaries {
namespace {

namespace fs = std::filesystem;

struct CheckRun {
  int exit_status = -1;
  std::string output;
};

CheckRun run_check(const fs::path& targets, const fs::path& root) {
  const char* bin = std::getenv("SUITE_BIN");
  const fs::path program = fs::path(bin != nullptr ? bin : ".") / "boundary_check";
  const std::string command =
      "'" + program.string() + "' '" + targets.string() + "' '" + root.string() + "' 2>&1";
  CheckRun run;
  FILE* output = popen(command.c_str(), "r");
  if (output == nullptr) return run;
  char block[4096];
  for (std::size_t count; (count = std::fread(block, 1, sizeof block, output)) > 0;) {
    run.output.append(block, count);
  }
  const int status = pclose(output);
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(BoundaryCheck, FailsOnAWrongIncludeAndPassesOnceItIsGone) {
  std::string pattern = (fs::temp_directory_path() / "boundary-check-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  const fs::path targets = root / "targets.txt";
  const std::string r = root.string();
  write(targets,
        "target\tdos\tSTATIC_LIBRARY\tdos\n"
        "source\tdos\t" +
            r +
            "/dos/path.cpp\n"
            "target\tinstall_script\tSTATIC_LIBRARY\tinstall/script\n"
            "source\tinstall_script\t" +
            r +
            "/install/script/script_line.cpp\n"
            "link\tinstall_script\tdos\n");
  write(root / "dos/path.h", "#pragma once\n");
  write(root / "dos/path.cpp", "#include \"dos/path.h\"\n#include <unistd.h>\n");
  write(root / "install/script/script_line.h", "#pragma once\n");
  const std::string own = "#include \"install/script/script_line.h\"\n";
  write(root / "install/script/script_line.cpp", own + "#include \"dos/path.h\"\n");

  const CheckRun wrong = run_check(targets, root);
  EXPECT_EQ(wrong.exit_status, 1) << wrong.output;
  EXPECT_EQ(wrong.output,
            "install/script/script_line.cpp:2: \"dos/path.h\": the script interpreter reaches "
            "the machine only through install/host\n"
            "1 lines cross a boundary of the house\n");

  write(root / "install/script/script_line.cpp", own);
  const CheckRun right = run_check(targets, root);
  EXPECT_EQ(right.exit_status, 0) << right.output;
  EXPECT_EQ(right.output, "");
  fs::remove_all(root);
}

}  // namespace
}  // namespace boundaries
