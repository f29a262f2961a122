#include "dbservices/table_layout.h"

#include <gtest/gtest.h>

namespace dbservices {
namespace {

std::vector<std::string> item_texts(const TableDefinition& definition) {
  std::vector<std::string> texts;
  for (const TableItem& item : definition.items) texts.push_back(item.sqlite_text);
  return texts;
}

TEST(TableLayoutParse, TakesColumnsConstraintsAndTailApart) {
  const TableDefinition definition =
      parse_table_definition(
          "CREATE TABLE \"odd table\"(a CHAR(5) DEFAULT 'x,y', \"b c\" DECIMAL(4,2), "
          "PRIMARY KEY (a, \"b c\"), CHECK (a <> '')) WITHOUT ROWID")
          .value();
  EXPECT_EQ(item_texts(definition),
            (std::vector<std::string>{"a CHAR(5) DEFAULT 'x,y'", "\"b c\" DECIMAL(4,2)",
                                      "PRIMARY KEY (a, \"b c\")", "CHECK (a <> '')"}));
  EXPECT_EQ(definition.items[0].column_name, "a");
  EXPECT_EQ(definition.items[1].column_name, "b c");
  EXPECT_FALSE(definition.items[2].column_name);
  EXPECT_EQ(definition.tail, " WITHOUT ROWID");
  EXPECT_EQ(create_table_text("t", definition),
            "CREATE TABLE \"t\"(a CHAR(5) DEFAULT 'x,y', \"b c\" DECIMAL(4,2), PRIMARY KEY (a, "
            "\"b c\"), CHECK (a <> '')) WITHOUT ROWID");
}

TEST(TableLayoutParse, RefusesWhatIsNoTableDefinition) {
  for (std::string_view text : {"", "CREATE TABLE t AS SELECT 1", "CREATE TABLE t(a, ", "select"}) {
    EXPECT_FALSE(parse_table_definition(text)) << text;
  }
}

AlterRequest request_of(std::vector<AddedColumn> added, std::vector<ColumnDefinition> modified) {
  return AlterRequest{"t", std::move(added), std::move(modified)};
}

AddedColumn added(std::string name, std::optional<std::string> before = std::nullopt) {
  return AddedColumn{ColumnDefinition{name, name + " INTEGER", true}, std::move(before)};
}

struct LayoutCase {
  std::string_view name;
  AlterRequest request;
  std::vector<std::string> items;
};

class TableLayoutPlanRebuild : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TableLayoutPlanRebuild, LeavesTheColumnsInTheOrderAsked) {
  const TableDefinition table =
      parse_table_definition("CREATE TABLE t(a CHAR(1), b CHAR(1), c CHAR(1), UNIQUE (a))").value();
  auto plan = plan_rebuild(table, GetParam().request);
  ASSERT_TRUE(std::holds_alternative<RebuildPlan>(plan));
  EXPECT_EQ(item_texts(std::get<RebuildPlan>(plan).definition), GetParam().items);
  EXPECT_EQ(std::get<RebuildPlan>(plan).kept_columns, (std::vector<std::string>{"a", "b", "c"}));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TableLayoutPlanRebuild,
    ::testing::Values(
        LayoutCase{"before_a_column",
                   request_of({added("x", "b")}, {}),
                   {"a CHAR(1)", "x INTEGER", "b CHAR(1)", "c CHAR(1)", "UNIQUE (a)"}},
        LayoutCase{"two_before_the_same_column_in_the_order_given",
                   request_of({added("x", "c"), added("y", "c")}, {}),
                   {"a CHAR(1)", "b CHAR(1)", "x INTEGER", "y INTEGER", "c CHAR(1)", "UNIQUE (a)"}},
        LayoutCase{"at_the_end_before_table_constraints",
                   request_of({added("x")}, {}),
                   {"a CHAR(1)", "b CHAR(1)", "c CHAR(1)", "x INTEGER", "UNIQUE (a)"}},
        LayoutCase{"before_the_first_column_with_any_case",
                   request_of({added("x", "A")}, {}),
                   {"x INTEGER", "a CHAR(1)", "b CHAR(1)", "c CHAR(1)", "UNIQUE (a)"}},
        LayoutCase{"modified_in_its_place",
                   request_of({added("x")}, {ColumnDefinition{"b", "b CHAR(512)", true}}),
                   {"a CHAR(1)", "b CHAR(512)", "c CHAR(1)", "x INTEGER", "UNIQUE (a)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableLayoutPlanRebuild, RefusesColumnsThatExistAndColumnsThatDoNot) {
  const TableDefinition table = parse_table_definition("CREATE TABLE t(a, b)").value();
  struct Case {
    AlterRequest request;
    int status;
    std::string detail;
  };
  const std::vector<Case> cases{
      {request_of({added("B")}, {}), status::column_exists, "B"},
      {request_of({added("x"), added("x")}, {}), status::column_exists, "x"},
      {request_of({added("x", "missing")}, {}), status::no_such_column, "missing"},
      // BEFORE names a column of the table as it was, not one added in the same statement.
      {request_of({added("x"), added("y", "x")}, {}), status::no_such_column, "x"},
      {request_of({}, {ColumnDefinition{"missing", "missing INTEGER", true}}),
       status::no_such_column, "missing"}};
  for (const Case& each : cases) {
    auto plan = plan_rebuild(table, each.request);
    ASSERT_TRUE(std::holds_alternative<StatusReport>(plan));
    EXPECT_EQ(std::get<StatusReport>(plan).status, each.status);
    EXPECT_EQ(std::get<StatusReport>(plan).detail, each.detail);
  }
}

TEST(TableLayoutAddsOnlyAtEnd, OnlyPlainColumnsAtTheEndWithNothingModified) {
  EXPECT_TRUE(adds_only_at_end(request_of({added("x"), added("y")}, {})));
  EXPECT_FALSE(adds_only_at_end(request_of({added("x"), added("y", "a")}, {})));
  EXPECT_FALSE(adds_only_at_end(request_of({added("x")}, {ColumnDefinition{"a", "a INT", true}})));
  EXPECT_FALSE(adds_only_at_end(
      request_of({AddedColumn{ColumnDefinition{"x", "x INT NOT NULL", false}, std::nullopt}}, {})));
  EXPECT_FALSE(adds_only_at_end(request_of({}, {})));
}

}  // namespace
}  // namespace dbservices
