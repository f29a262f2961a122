#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace dbservices {

// What a declared type such as "CHAR(50)" or "DECIMAL(4,2)" tells the run time.
struct ColumnType {
  int informix_code = 0;                  // syscolumns.coltype: 0 CHAR, 1 SMALLINT, 2 INTEGER, ...
  int informix_length = 0;                // syscolumns.collength: 50, or precision * 256 + scale
  std::optional<std::size_t> char_width;  // CHAR(n): outputs are padded to n
  std::optional<int> decimal_scale;       // DECIMAL(p,s), MONEY(p,s): outputs show s decimals
  bool is_date = false;
};

ColumnType column_type(std::string_view declared_type);

}  // namespace dbservices
