#include "dbservices/table_rebuild.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dbservices/sqlite_handles.h"
#include "dbservices/table_layout.h"
#include "dbservices/tokens.h"

namespace dbservices {

namespace {

bool failed(const StatusReport& report) {
  return report.status != status::done;
}

// One transaction around an alteration: BEGIN IMMEDIATE, or a savepoint inside a transaction
// that the caller has open. Rolled back when dropped before commit().
class Transaction {
 public:
  explicit Transaction(sqlite3* database)
      : database_(database), nested_(sqlite3_get_autocommit(database) == 0) {}
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() {
    if (!open_) return;
    if (nested_) {
      run_sql(database_, "ROLLBACK TO alter_table");
      run_sql(database_, "RELEASE alter_table");
    } else {
      run_sql(database_, "ROLLBACK");
    }
  }

  StatusReport begin() {
    StatusReport report = run_sql(database_, nested_ ? "SAVEPOINT alter_table" : "BEGIN IMMEDIATE");
    open_ = !failed(report);
    return report;
  }

  StatusReport commit() {
    StatusReport report = run_sql(database_, nested_ ? "RELEASE alter_table" : "COMMIT");
    if (!failed(report)) open_ = false;
    return report;
  }

 private:
  sqlite3* database_;
  bool nested_;
  bool open_ = false;
};

// A connection setting changed for the length of a rebuild and put back after it.
class PragmaSetting {
 public:
  PragmaSetting(sqlite3* database, std::string name, long long value)
      : database_(database), name_(std::move(name)) {
    previous_ = integer_query(database, "PRAGMA " + name_).value_or(0);
    if (previous_ != value) run_sql(database, "PRAGMA " + name_ + " = " + std::to_string(value));
    changed_ = previous_ != value;
  }
  PragmaSetting(const PragmaSetting&) = delete;
  PragmaSetting& operator=(const PragmaSetting&) = delete;
  ~PragmaSetting() {
    if (changed_) run_sql(database_, "PRAGMA " + name_ + " = " + std::to_string(previous_));
  }

 private:
  sqlite3* database_;
  std::string name_;
  long long previous_ = 0;
  bool changed_ = false;
};

// The table's own name and CREATE TABLE text in the schema; none when there is no such table.
struct StoredTable {
  std::string name;
  std::string sql;
};

std::optional<StoredTable> stored_table(sqlite3* database, std::string_view name) {
  auto prepared = PreparedStatement::prepare(
      database,
      "SELECT name, sql FROM main.sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE");
  if (std::holds_alternative<StatusReport>(prepared)) return std::nullopt;
  const PreparedStatement& statement = std::get<PreparedStatement>(prepared);
  if (failed(statement.bind({std::string(name)}))) return std::nullopt;
  if (sqlite3_step(statement.handle()) != SQLITE_ROW) return std::nullopt;
  return StoredTable{reinterpret_cast<const char*>(sqlite3_column_text(statement.handle(), 0)),
                     reinterpret_cast<const char*>(sqlite3_column_text(statement.handle(), 1))};
}

// Texts of a one-column query with one text input.
std::vector<std::string> text_rows(sqlite3* database, std::string_view sql,
                                   const std::string& input) {
  std::vector<std::string> rows;
  auto prepared = PreparedStatement::prepare(database, sql);
  if (std::holds_alternative<StatusReport>(prepared)) return rows;
  const PreparedStatement& statement = std::get<PreparedStatement>(prepared);
  if (failed(statement.bind({input}))) return rows;
  while (sqlite3_step(statement.handle()) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement.handle(), 0);
    rows.emplace_back(text == nullptr ? "" : reinterpret_cast<const char*>(text));
  }
  return rows;
}

bool table_exists(sqlite3* database, const std::string& name) {
  return !text_rows(database, "SELECT name FROM main.sqlite_schema WHERE name = ? COLLATE NOCASE",
                    name)
              .empty();
}

// A name for the new table that nothing in the schema has.
std::string unused_table_name(sqlite3* database, const std::string& table) {
  std::string name = table + "_rebuilt";
  for (int number = 2; table_exists(database, name); ++number) {
    name = table + "_rebuilt" + std::to_string(number);
  }
  return name;
}

std::string column_list(const std::vector<std::string>& columns) {
  std::string list;
  for (const std::string& column : columns) {
    if (!list.empty()) list += ", ";
    list += sqlite_identifier(column);
  }
  return list;
}

StatusReport add_columns_natively(sqlite3* database, const StoredTable& table,
                                  const AlterRequest& request) {
  Transaction transaction(database);
  if (StatusReport report = transaction.begin(); failed(report)) return report;
  for (const AddedColumn& added : request.added) {
    StatusReport report = run_sql(database, "ALTER TABLE " + sqlite_identifier(table.name) +
                                                " ADD COLUMN " + added.definition.sqlite_text);
    if (failed(report)) return report;
  }
  return transaction.commit();
}

// The old columns whose values are copied: the planned ones that hold stored values
// (generated columns are computed again by the new table).
std::vector<std::string> copied_columns(sqlite3* database, const StoredTable& table,
                                        const std::vector<std::string>& kept) {
  const std::vector<std::string> stored =
      text_rows(database, "SELECT name FROM pragma_table_xinfo(?) WHERE hidden = 0", table.name);
  std::vector<std::string> copied;
  for (const std::string& column : kept) {
    for (const std::string& name : stored) {
      if (same_name(name, column)) copied.push_back(name);
    }
  }
  return copied;
}

StatusReport rebuild_in_transaction(sqlite3* database, const StoredTable& table,
                                    const RebuildPlan& plan, bool check_foreign_keys,
                                    const RebuildObserver& observer) {
  Transaction transaction(database);
  if (StatusReport report = transaction.begin(); failed(report)) return report;
  // Indexes and triggers go with the old table; their texts make them again on the new one.
  const std::vector<std::string> dependents =
      text_rows(database,
                "SELECT sql FROM main.sqlite_schema WHERE tbl_name = ? COLLATE NOCASE AND "
                "type IN ('index', 'trigger') AND sql IS NOT NULL ORDER BY type = 'trigger', rowid",
                table.name);
  const bool has_sequence = table_exists(database, "sqlite_sequence");
  const std::vector<std::string> sequence =
      has_sequence
          ? text_rows(database, "SELECT seq FROM sqlite_sequence WHERE name = ?", table.name)
          : std::vector<std::string>{};
  const std::string new_name = unused_table_name(database, table.name);
  std::vector<std::string> targets = copied_columns(database, table, plan.kept_columns);
  std::string values = column_list(targets);
  for (const auto& [column, constant] : plan.filled_columns) {
    targets.push_back(column);
    values += (values.empty() ? "" : ", ") + constant;
  }
  const std::vector<std::string> steps{
      create_table_text(new_name, plan.definition),
      "INSERT INTO " + sqlite_identifier(new_name) + "(" + column_list(targets) + ") SELECT " +
          values + " FROM " + sqlite_identifier(table.name),
      "DROP TABLE " + sqlite_identifier(table.name),
      "ALTER TABLE " + sqlite_identifier(new_name) + " RENAME TO " + sqlite_identifier(table.name)};
  for (const std::string& step : steps) {
    if (StatusReport report = run_sql(database, step); failed(report)) return report;
  }
  for (const std::string& dependent : dependents) {
    if (StatusReport report = run_sql(database, dependent); failed(report)) return report;
  }
  if (!sequence.empty()) {
    auto prepared = PreparedStatement::prepare(
        database, "UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?");
    if (auto* failure = std::get_if<StatusReport>(&prepared)) return *failure;
    const PreparedStatement& statement = std::get<PreparedStatement>(prepared);
    if (StatusReport report = statement.bind({sequence.front(), table.name}); failed(report)) {
      return report;
    }
    if (sqlite3_step(statement.handle()) != SQLITE_DONE) return last_error(database);
  }
  if (check_foreign_keys &&
      !text_rows(database, "SELECT \"table\" FROM pragma_foreign_key_check(?)", table.name)
           .empty()) {
    return {status::foreign_key_failed, table.name};
  }
  if (observer) observer(table.name);
  return transaction.commit();
}

StatusReport rebuild_table(sqlite3* database, const StoredTable& table, const RebuildPlan& plan,
                           const RebuildObserver& observer) {
  const bool foreign_keys = integer_query(database, "PRAGMA foreign_keys").value_or(0) != 0;
  if (foreign_keys && sqlite3_get_autocommit(database) == 0) {
    // PRAGMA foreign_keys does nothing inside a transaction, and dropping the old table with
    // them on would act on the rows that refer to it.
    return {status::operation_failed,
            "a table cannot be rebuilt inside a transaction while foreign keys are on"};
  }
  // Both settings are made outside the transaction, where they take effect.
  const PragmaSetting no_foreign_keys(database, "foreign_keys", 0);
  // The new table takes the old one's name without views and triggers elsewhere in the schema
  // being rewritten or checked: they refer to the table by that name, as before.
  const PragmaSetting legacy_rename(database, "legacy_alter_table", 1);
  return rebuild_in_transaction(database, table, plan, foreign_keys, observer);
}

}  // namespace

StatusReport alter_table(sqlite3* database, const AlterRequest& request,
                         const RebuildObserver& observer) {
  const std::optional<StoredTable> table = stored_table(database, request.table);
  if (!table) return {status::no_such_table, request.table};
  const std::optional<TableDefinition> definition = parse_table_definition(table->sql);
  if (!definition)
    return {status::operation_failed, "the table " + table->name + " cannot be altered"};
  auto plan = plan_rebuild(*definition, request);
  if (auto* failure = std::get_if<StatusReport>(&plan)) return *failure;
  if (adds_only_at_end(request)) return add_columns_natively(database, *table, request);
  return rebuild_table(database, *table, std::get<RebuildPlan>(plan), observer);
}

namespace {

// Whether COLUMN of DEFINITION is of a number type, which stores a number constant as it is
// given: a CHAR column cuts it to its width and a DATE column reads it as a date, as an update
// does and a copy would not.
bool holds_numbers_as_given(const TableDefinition& definition, std::string_view column) {
  static constexpr std::string_view number_types[] = {
      "INTEGER", "INT",        "SMALLINT", "DECIMAL", "DEC",  "NUMERIC",
      "FLOAT",   "SMALLFLOAT", "REAL",     "DOUBLE",  "MONEY"};
  for (const TableItem& item : definition.items) {
    if (!item.column_name || !same_name(*item.column_name, column)) continue;
    const std::optional<std::vector<Token>> tokens = tokenize(item.sqlite_text, Quotes::sqlite);
    if (!tokens || tokens->size() < 2) return false;
    for (std::string_view type : number_types) {
      if (is_keyword((*tokens)[1], type)) return true;
    }
    return false;
  }
  return false;
}

}  // namespace

StatusReport hold_alteration(sqlite3* database, std::optional<HeldRebuild>& held,
                             const AlterRequest& request, const RebuildObserver& observer) {
  if (held && !same_name(held->table, request.table)) {
    if (StatusReport report = carry_out(database, held, observer); failed(report)) return report;
  }
  if (!held && adds_only_at_end(request)) return alter_table(database, request, observer);
  const std::optional<StoredTable> table = stored_table(database, request.table);
  if (!table) return {status::no_such_table, request.table};
  // The held alterations are checked against the table as they leave it.
  std::optional<TableDefinition> definition;
  if (held) {
    definition = held->plan.definition;
  } else {
    definition = parse_table_definition(table->sql);
  }
  if (!definition)
    return {status::operation_failed, "the table " + table->name + " cannot be altered"};
  auto planned = plan_rebuild(*definition, request);
  if (auto* failure = std::get_if<StatusReport>(&planned)) return *failure;
  RebuildPlan& plan = std::get<RebuildPlan>(planned);
  if (held) {
    // Only the stored columns are copied: the ones that earlier held alterations add are new.
    plan.kept_columns = held->plan.kept_columns;
    plan.filled_columns = std::move(held->plan.filled_columns);
  } else {
    held = HeldRebuild{table->name, {}, {}};
  }
  held->plan = std::move(plan);
  for (const AddedColumn& added : request.added) {
    held->added_columns.push_back(added.definition.name);
  }
  return {status::done, ""};
}

bool hold_fill(sqlite3* database, HeldRebuild& held, const ConstantFill& fill) {
  if (!same_name(held.table, fill.table) || fill.values.empty()) return false;
  const auto added = [&](const std::string& column) {
    return std::any_of(held.added_columns.begin(), held.added_columns.end(),
                       [&](const std::string& name) { return same_name(name, column); });
  };
  for (const auto& [column, constant] : fill.values) {
    if (!added(column) || !holds_numbers_as_given(held.plan.definition, column)) return false;
  }
  if (!text_rows(database,
                 "SELECT name FROM main.sqlite_schema WHERE type = 'trigger' AND tbl_name = ? "
                 "COLLATE NOCASE",
                 held.table)
           .empty()) {
    return false;
  }
  std::vector<std::pair<std::string, std::string>>& filled = held.plan.filled_columns;
  for (const std::pair<std::string, std::string>& value : fill.values) {
    const auto earlier = std::find_if(filled.begin(), filled.end(), [&](const auto& entry) {
      return same_name(entry.first, value.first);
    });
    if (earlier != filled.end()) {
      earlier->second = value.second;  // the later update of a column wins, as it would
    } else {
      filled.push_back(value);
    }
  }
  return true;
}

StatusReport carry_out(sqlite3* database, std::optional<HeldRebuild>& held,
                       const RebuildObserver& observer) {
  if (!held) return {status::done, ""};
  const HeldRebuild rebuild = std::move(*held);
  held.reset();
  const std::optional<StoredTable> table = stored_table(database, rebuild.table);
  if (!table) return {status::no_such_table, rebuild.table};
  return rebuild_table(database, *table, rebuild.plan, observer);
}

}  // namespace dbservices
