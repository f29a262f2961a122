#pragma once

#include <string_view>

#include "dbservices/services.h"

namespace dbrevise {

// The module name that error_stop reports for every operation of the program.
inline constexpr std::string_view module_name = "dbrevise";

// Whether the run goes on after an operation.
enum class Flow { go_on, stopped };

// True for a status whose low 16 bits are negative: the program tests only those, so that
// 32768 counts as a failure and -65536 does not.
bool is_failure(int status);

// The test after every operation: a failure goes to error_stop with STATEMENT_NUMBER, and
// the run stops.
Flow check(dbservices::DatabaseServices& services, int statement_number);

}  // namespace dbrevise
