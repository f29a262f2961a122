#include "dbrevise/audit.h"

namespace dbrevise {

namespace {

constexpr std::size_t audit_id_width = 20;
constexpr std::size_t application_width = 11;
constexpr std::size_t detail_width = 20;

// TEXT at WIDTH characters: cut when longer, padded with blanks when shorter.
std::string taken_as(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string text_value(const AuditValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
  return std::get<std::string>(value);
}

std::int32_t number_value(const AuditValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
  return 0;
}

void upper_case_letters(std::string& text) {
  for (char& character : text) {
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
  }
}

}  // namespace

const std::array<AuditId, 16>& audit_ids() {
  static constexpr std::array<AuditId, 16> ids{{
      {0, "ENTERAPP", 1},
      {1, "EXITAPP", 1},
      {2, "PRINT", 2},
      {3, "FAX", 2},
      {4, "VIEW", 2},
      {5, "ADDNOTE", 2},
      {6, "DELETENOTE", 2},
      {7, "EDITNOTE", 2},
      {8, "ADD", 2},
      {9, "MODIFY", 2},
      {10, "DELETE", 2},
      {11, "CLONE", 2},
      {12, "COMPILE", 2},
      {13, "DOWNLOAD", 2},
      {14, "POSTDOWNLOAD", 2},
      {15, "EXTRACT", 2},
  }};
  return ids;
}

void strip_blanks(std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  if (!text.empty() && text.front() == ' ') text.erase(0, text.find_first_not_of(' '));
}

void audit_event(AuditContext& context, std::span<const AuditValue> values) {
  if (values.size() != 5) {
    // The number shown is the database status of the moment, whatever the words say.
    context.out << "\n<Audit trail ERROR, not enough arguments: " << context.services.status_code()
                << "> Press space bar to continue.";
    context.out.flush();
    context.services.wait_for_key();
    return;
  }
  const auto level = static_cast<std::int16_t>(number_value(values[0]));
  std::string audit_id = taken_as(text_value(values[1]), audit_id_width);
  const std::int32_t user = number_value(values[2]);
  std::string application = taken_as(text_value(values[3]), application_width);
  std::string detail = taken_as(text_value(values[4]), detail_width);
  strip_blanks(detail);
  strip_blanks(application);
  strip_blanks(audit_id);
  upper_case_letters(audit_id);
  for (const AuditId& entry : audit_ids()) {
    if (entry.name == audit_id) {
      write_audit_row(context, level, entry, user, application, detail);
      return;
    }
  }
  context.errors << "Invalid audit ID: " << audit_ids().size() << "\n";
  context.errors.flush();
  context.services.wait_for_key();
}

void audit_event(AuditContext& context, std::int16_t level, std::string_view audit_id,
                 std::int32_t user, std::string_view application, std::string_view detail) {
  const std::array<AuditValue, 5> values{std::int32_t{level}, std::string(audit_id), user,
                                         std::string(application), std::string(detail)};
  audit_event(context, values);
}

void write_audit_row(AuditContext& context, std::int16_t level, const AuditId& entry,
                     std::int32_t user, const std::string& application, const std::string& detail) {
  const LocalDateTime moment = context.clock();
  const std::string date = audit_date_text(moment);
  const std::string time = audit_time_text(moment);
  if (entry.min_level > level) return;
  context.services.execute_statement(
      "insert into audit_trail values ( ? , ? , ? , ? , ? , ? )",
      {user, date, time, std::string(entry.name), application, detail});
  if (context.services.status_code() != 0) {
    context.out << "<audit trail error: " << context.services.status_code()
                << "> Press space bar to continue";
    context.out.flush();
    context.services.wait_for_key();
  }
}

}  // namespace dbrevise
