#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

#include "dbservices/dates.h"
#include "dbservices/services.h"
#include "dbservices/statuses.h"

namespace dbservices {

// The SQL function informix_date's state: DBDATE's format, and why it last refused a value.
struct DateReader {
  DateFormat format;
  StatusReport refusal;
};

// Registers informix_date(value) on DATABASE: a text read by READER's format becomes the
// ISO text that is stored, an integer is the engine's day number, NULL stays NULL. A text that
// is no date fails the statement and leaves its status in READER.
StatusReport install_date_function(sqlite3* database, DateReader* reader);

// Column COLUMN of STATEMENT's current row as text: CHAR(n) padded with blanks to n, a DATE
// written as DBDATE says, DECIMAL(p,s) with s decimals; none for NULL.
std::optional<std::string> column_text(sqlite3_stmt* statement, int column,
                                       const DateFormat& format);

// The current row of STATEMENT converted for OUTPUTS, in column order; nothing is stored yet.
using OutputValues = std::vector<std::variant<std::int32_t, std::string>>;
std::variant<OutputValues, StatusReport> output_values(sqlite3_stmt* statement,
                                                       const OutputVariables& outputs,
                                                       const DateFormat& format);
// Stores VALUES (from output_values) in OUTPUTS, texts cut or padded to their widths.
void store_outputs(const OutputValues& values, const OutputVariables& outputs);

// Sets OUTPUTS from the current row of STATEMENT, in column order. Errors: -254 more outputs
// than columns, -1213 a text that is no number, -1215 a number beyond 32 bits. A NULL gives
// 0 or a text of blanks.
StatusReport assign_outputs(sqlite3_stmt* statement, const OutputVariables& outputs,
                            const DateFormat& format);

}  // namespace dbservices
