#include "kit/mkdist/check_problem.h"

namespace mkdist {

std::string problem_text(const Problem& problem, const std::vector<DiskImage>& disks) {
  std::string text;
  if (problem.disk != Problem::no_disk && problem.disk < disks.size()) {
    const DiskImage& disk = disks[problem.disk];
    text = disk.folder;
    if (disk.volume_label) text += " (" + *disk.volume_label + ")";
    text += ' ';
  }
  text += problem.file;
  if (problem.line > 0) text += ':' + std::to_string(problem.line);
  return text + ": " + problem.message;
}

}  // namespace mkdist
