#include "kit/mkdist/check_problem.h"

namespace mkdist {

std::string problem_text(const Problem& problem, const std::vector<DiskImage>& disks) {
  std::string text;
  if (problem.disk != Problem::no_disk && problem.disk < disks.size()) {
    const DiskImage& disk = disks[problem.disk];
    text = disk.folder;
    if (disk.volume_label) text += " (" + *disk.volume_label + ")";
  }
  if (!problem.file.empty()) text += (text.empty() ? "" : " ") + problem.file;
  if (problem.line > 0) text += " line " + std::to_string(problem.line);
  if (problem.command > 0) text += " (command " + std::to_string(problem.command) + ")";
  return text + ": " + problem.message;
}

}  // namespace mkdist
