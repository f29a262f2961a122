#pragma once

#include "install/control/text.h"

namespace install {

// What the tests of DBPATH and INFORMIXDIR before an upgrade decide, in the order they are
// made: the first test that fails decides which screens the operator sees.
enum class EnvironmentVerdict {
  variables_missing,  // DBPATH or INFORMIXDIR is empty or not set
  unrecognizable,     // DBPATH does not have a form that names a drive
  other_drive,        // DBPATH begins with a drive other than the destination
  fits,               // the upgrade may go on to the application check
};

// Whether the upper-cased DBPATH has a recognizable form: a letter A to Z first, and a rest
// (from the second character on) other than \QV, which would be the QV directory without its
// drive's colon.
bool is_recognizable_dbpath(const Text& upper_dbpath);

// The tests of the database environment: empty, then form, then drive. Only the first
// character of DBPATH is compared with DEST_DRIVE, so a list of directories passes.
EnvironmentVerdict judge_database_environment(const Text& dbpath, const Text& informixdir,
                                              char dest_drive);

}  // namespace install
