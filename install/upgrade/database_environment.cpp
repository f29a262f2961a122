#include "install/upgrade/database_environment.h"

namespace install {

bool is_recognizable_dbpath(const Text& upper_dbpath) {
  if (upper_dbpath.empty()) return false;
  const char drive = upper_dbpath[0];
  if (drive < 'A' || drive > 'Z') return false;
  return upper_dbpath.view().substr(1) != "\\QV";
}

EnvironmentVerdict judge_database_environment(const Text& dbpath, const Text& informixdir,
                                              char dest_drive) {
  if (dbpath.empty() || informixdir.empty()) return EnvironmentVerdict::variables_missing;
  const Text upper_dbpath = upper_case(dbpath);
  if (!is_recognizable_dbpath(upper_dbpath)) return EnvironmentVerdict::unrecognizable;
  if (upper_dbpath[0] != upper_case(Text(dest_drive))[0]) return EnvironmentVerdict::other_drive;
  return EnvironmentVerdict::fits;
}

}  // namespace install
