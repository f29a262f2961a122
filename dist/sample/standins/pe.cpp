// Stand-in for the Quorvane editor of the sample distribution, which the configuration block
// names in DBEDIT: it says which file it would open.

#include <cstdio>

int main(int argc, char** argv) {
  std::printf("PE: here the Quorvane editor would open %s.\r\n", argc > 1 ? argv[1] : "a new file");
  return 0;
}
