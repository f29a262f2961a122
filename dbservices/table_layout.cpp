#include "dbservices/table_layout.h"

#include <algorithm>

#include "dbservices/tokens.h"

namespace dbservices {

namespace {

bool begins_table_constraint(const Token& token) {
  for (std::string_view word : {"constraint", "primary", "unique", "check", "foreign"}) {
    if (is_keyword(token, word)) return true;
  }
  return false;
}

// The place of the column NAME among ITEMS, or none.
std::optional<std::size_t> column_place(const std::vector<TableItem>& items,
                                        std::string_view name) {
  for (std::size_t index = 0; index < items.size(); ++index) {
    if (items[index].column_name && same_name(*items[index].column_name, name)) return index;
  }
  return std::nullopt;
}

// The place after the last column: table constraints follow the columns in SQLite.
std::size_t after_last_column(const std::vector<TableItem>& items) {
  std::size_t place = 0;
  for (std::size_t index = 0; index < items.size(); ++index) {
    if (items[index].column_name) place = index + 1;
  }
  return place;
}

}  // namespace

std::optional<TableDefinition> parse_table_definition(std::string_view create_table) {
  const std::optional<std::vector<Token>> tokens = tokenize(create_table, Quotes::sqlite);
  if (!tokens || tokens->size() < 4 || !is_keyword(tokens->front(), "create")) {
    return std::nullopt;
  }
  std::size_t open = 0;
  while (open < tokens->size() && !is_symbol((*tokens)[open], "(")) ++open;
  if (open == tokens->size()) return std::nullopt;
  TableDefinition definition;
  int depth = 0;
  std::size_t item_start = open + 1;
  for (std::size_t index = open; index < tokens->size(); ++index) {
    const Token& token = (*tokens)[index];
    if (is_symbol(token, "(")) ++depth;
    const bool closes = is_symbol(token, ")") && --depth == 0;
    if (!closes && !(depth == 1 && is_symbol(token, ","))) continue;
    if (item_start == index) return std::nullopt;  // an empty item
    const Token& first = (*tokens)[item_start];
    const Token& last = (*tokens)[index - 1];
    TableItem item;
    item.sqlite_text =
        std::string(create_table.substr(first.offset, last.offset + last.length - first.offset));
    if (first.kind == TokenKind::word && !begins_table_constraint(first)) {
      item.column_name = first.text;
    }
    definition.items.push_back(std::move(item));
    item_start = index + 1;
    if (closes) {
      definition.tail = std::string(create_table.substr(token.offset + token.length));
      return definition;
    }
  }
  return std::nullopt;
}

std::string create_table_text(std::string_view table_name, const TableDefinition& definition) {
  std::string text = "CREATE TABLE " + sqlite_identifier(table_name) + "(";
  for (std::size_t index = 0; index < definition.items.size(); ++index) {
    if (index > 0) text += ", ";
    text += definition.items[index].sqlite_text;
  }
  return text + ")" + definition.tail;
}

std::variant<RebuildPlan, StatusReport> plan_rebuild(const TableDefinition& table,
                                                     const AlterRequest& request) {
  RebuildPlan plan;
  plan.definition = table;
  std::vector<TableItem>& items = plan.definition.items;
  for (const TableItem& item : table.items) {
    if (item.column_name) plan.kept_columns.push_back(*item.column_name);
  }
  for (const ColumnDefinition& modified : request.modified) {
    const std::optional<std::size_t> place = column_place(items, modified.name);
    if (!place) return StatusReport{status::no_such_column, modified.name};
    items[*place].sqlite_text = modified.sqlite_text;
  }
  for (const AddedColumn& added : request.added) {
    if (column_place(items, added.definition.name)) {
      return StatusReport{status::column_exists, added.definition.name};
    }
    std::size_t place = after_last_column(items);
    if (added.before) {
      const std::optional<std::size_t> before = column_place(table.items, *added.before);
      if (!before) return StatusReport{status::no_such_column, *added.before};
      place = *column_place(items, *added.before);
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(place),
                 TableItem{added.definition.sqlite_text, added.definition.name});
  }
  return plan;
}

bool adds_only_at_end(const AlterRequest& request) {
  return !request.added.empty() && request.modified.empty() &&
         std::all_of(request.added.begin(), request.added.end(), [](const AddedColumn& added) {
           return !added.before && added.definition.name_and_type_only;
         });
}

}  // namespace dbservices
