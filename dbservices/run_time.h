#pragma once

#include <memory>

#include "dbservices/services.h"

namespace dbservices {

// Starts the database and screen run time of a program: standard output, the terminal when
// standard output is one (and TERM names a real terminal), else plain lines.
std::unique_ptr<DatabaseServices> start_run_time();

}  // namespace dbservices
