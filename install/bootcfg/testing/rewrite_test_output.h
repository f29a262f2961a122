#pragma once

#include <string>
#include <vector>

#include "install/bootcfg/rewrite_output.h"

namespace install::testing {

// What a rewrite made, lines and progress apart.
struct Rewritten {
  std::vector<std::string> lines;
  std::vector<std::string> progress;
};

// Keeps what a rewrite makes, for the table tests.
class CollectedRewrite final : public RewriteOutput {
 public:
  void write_line(const Text& line) override { made.lines.emplace_back(line.view()); }
  void show_progress(const Text& line) override { made.progress.emplace_back(line.view()); }

  Rewritten made;
};

}  // namespace install::testing
