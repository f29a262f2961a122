#include "tblscan/scan.h"

#include <cstdint>

namespace tblscan {

namespace {
constexpr std::size_t name_width = 18;  // systables.tabname
}

bool is_application_table_name(std::string_view name) {
  if (name.size() < 5) return false;
  char kind = name[2];
  if (kind >= 'a' && kind <= 'z') kind = static_cast<char>(kind - 'a' + 'A');
  const auto is_digit = [](char character) { return character >= '0' && character <= '9'; };
  return (kind == 'C' || kind == 'D' || kind == 'I') && is_digit(name[3]) && is_digit(name[4]);
}

int run_tblscan(dbservices::DatabaseServices& services) {
  services.open_database("quorvane");
  dbservices::TextVariable name(name_width);
  services.declare_cursor("acurs", "select tabname from systables", {&name});
  // When the database could not be opened the count fails, stays 0 and nothing is fetched.
  std::int32_t row_count = 0;
  services.select_one_row("select count ( * ) from systables", {}, {&row_count});
  services.open_cursor("acurs");
  for (std::int32_t row_index = 0; row_index < row_count; ++row_index) {
    // A failed fetch leaves the previous name in the buffer, and it is looked at again.
    services.fetch_cursor("acurs");
    if (is_application_table_name(name.text)) return 1;
  }
  return services.close_cursor("acurs") & 0xFF;
}

}  // namespace tblscan
