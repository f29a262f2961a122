#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "dbrevise/audit_texts.h"
#include "dbservices/services.h"

namespace dbrevise {

// An entry of the fixed audit ID table: events of this kind are recorded from min_level on.
struct AuditId {
  std::int16_t id = 0;
  std::string_view name;
  std::int16_t min_level = 0;
};

// The 16 audit IDs, searched in this order; id equals the place.
const std::array<AuditId, 16>& audit_ids();

// The local date and time, read once per written event.
using Clock = std::function<LocalDateTime()>;

// What the audit writer reaches outside itself: the database, the console and the clock.
struct AuditContext {
  dbservices::DatabaseServices& services;
  std::ostream& out;
  std::ostream& errors;
  Clock clock;
};

// A value handed to the audit writer.
using AuditValue = std::variant<std::int32_t, std::string>;

// Removes the trailing blanks; then, if the text begins with a blank, the leading ones.
void strip_blanks(std::string& text);

// Records an event when the audit level reaches its ID's min_level. Takes five values: the
// level, the audit ID name, the user number, the application name and the detail. Another
// count, or an ID that is not in the table, is reported on the console and waits for a key.
// A number given for a text stands as its digits; a text given for a number counts as 0.
// The writer never stops the program.
void audit_event(AuditContext& context, std::span<const AuditValue> values);
void audit_event(AuditContext& context, std::int16_t level, std::string_view audit_id,
                 std::int32_t user, std::string_view application, std::string_view detail);

// The inner step: reads the clock and, from the entry's min_level on, inserts the row. A
// failed insert is reported with its status, and waits for a key.
void write_audit_row(AuditContext& context, std::int16_t level, const AuditId& entry,
                     std::int32_t user, const std::string& application, const std::string& detail);

}  // namespace dbrevise
