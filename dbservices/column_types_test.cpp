#include "dbservices/column_types.h"

#include <gtest/gtest.h>

namespace dbservices {
namespace {

TEST(ColumnTypes, GivesTheEngineCodeLengthAndOutputForm) {
  struct Case {
    std::string_view declared;
    int code;
    int length;
    std::optional<std::size_t> width;
    std::optional<int> scale;
  };
  for (const Case& each :
       {Case{"CHAR(50)", 0, 50, 50, std::nullopt}, Case{"char", 0, 1, 1, std::nullopt},
        Case{"SMALLINT", 1, 2, std::nullopt, std::nullopt},
        Case{"INTEGER", 2, 4, std::nullopt, std::nullopt},
        Case{"DECIMAL(4,2)", 5, 4 * 256 + 2, std::nullopt, 2},
        Case{"DECIMAL(8)", 5, 8 * 256 + 255, std::nullopt, std::nullopt},
        Case{"MONEY", 8, 16 * 256 + 2, std::nullopt, 2},
        Case{"DATE", 7, 4, std::nullopt, std::nullopt}, Case{"", 0, 0, std::nullopt, std::nullopt},
        // Numbers that are not whole are not widths; widths stop at the widest CHAR.
        Case{"CHAR(.5)", 0, 1, 1, std::nullopt}, Case{"CHAR(1e3)", 0, 1, 1, std::nullopt},
        Case{"CHAR(0)", 0, 1, 1, std::nullopt},
        Case{"CHAR(99999999999999999999)", 0, 32767, 32767, std::nullopt},
        Case{"DECIMAL(4.5,2)", 5, 16 * 256 + 2, std::nullopt, 2}}) {
    const ColumnType type = column_type(each.declared);
    EXPECT_EQ(type.informix_code, each.code) << each.declared;
    EXPECT_EQ(type.informix_length, each.length) << each.declared;
    EXPECT_EQ(type.char_width, each.width) << each.declared;
    EXPECT_EQ(type.decimal_scale, each.scale) << each.declared;
  }
  EXPECT_TRUE(column_type("date").is_date);
}

}  // namespace
}  // namespace dbservices
