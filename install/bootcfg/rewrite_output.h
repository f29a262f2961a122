#pragma once

#include <vector>

#include "install/control/text.h"

namespace install {

// Where a boot file rewrite puts what it makes: the lines of the new file, and the progress
// and warning lines that the operator reads in the lower panel.
class RewriteOutput {
 public:
  RewriteOutput() = default;
  RewriteOutput(const RewriteOutput&) = delete;
  RewriteOutput& operator=(const RewriteOutput&) = delete;
  virtual ~RewriteOutput() = default;

  virtual void write_line(const Text& line) = 0;
  virtual void show_progress(const Text& line) = 0;
  // A line of a warning the operator must read; it goes with the progress lines unless the
  // output keeps warnings in view.
  virtual void show_warning(const Text& line) { show_progress(line); }
};

// Keeps the lines of the new file and lets the progress lines go: for those that look at what
// a rewrite makes instead of writing it.
class KeptLines final : public RewriteOutput {
 public:
  void write_line(const Text& line) override { lines.push_back(line); }
  void show_progress(const Text&) override {}

  std::vector<Text> lines;
};

}  // namespace install
