// Stand-in for the Quorvane menu starter of the sample distribution: the installed
// AUTOEXEC.BAT ends with "pstartsq qv_menu". It says what it would start and with which of the
// settings that the configuration block made, so that a boot shows the block at work.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "(not set)" : value;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string menu = argc > 1 ? argv[1] : "(no menu named)";
  std::printf("PSTARTSQ: here the Quorvane menu %s would start.\r\n", menu.c_str());
  std::printf("  database quorvane in DBPATH=%s, the engine in INFORMIXDIR=%s\r\n",
              setting("DBPATH").c_str(), setting("INFORMIXDIR").c_str());
  std::printf("  drive QV_D=%s, DBDATE=%s, DBCOLOR=%s, editor DBEDIT=%s\r\n",
              setting("QV_D").c_str(), setting("DBDATE").c_str(), setting("DBCOLOR").c_str(),
              setting("DBEDIT").c_str());
  // The menu would hold the screen until the operator leaves it; so does the stand-in, or the
  // interpreter's screen would cover its lines at once.
  if (isatty(STDIN_FILENO) == 1) {
    std::printf("Press Enter to leave the menu.\r\n");
    std::fflush(stdout);
    for (int key = std::getchar(); key != '\n' && key != EOF; key = std::getchar()) {
    }
  }
  return 0;
}
