#include "kit/dbsql/dbsql.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "dbservices/database_search.h"
#include "dbservices/sqlite_services.h"
#include "dbservices/tokens.h"

namespace dbsql {

namespace {

using dbservices::SqliteServices;

constexpr const char* usage =
    "usage: dbsql [--create] [--headings] DATABASE [SCRIPT]\n"
    "       dbsql --help\n"
    "  runs the statements of SCRIPT (or standard input), separated by \";\", against DATABASE:\n"
    "  a database name (a letter or \"_\", then letters, digits and \"_\") found in the current\n"
    "  DOS directory and then along DBPATH, or else the host path of a database file\n"
    "  (TALLY.DBS, data/tally.dbs). --create makes the database when it is missing;\n"
    "  --headings writes the column names before the rows of a select.\n";

struct CommandLine {
  bool help = false;
  bool create = false;
  bool headings = false;
  std::string database;
  std::optional<std::string> script;
};

std::optional<CommandLine> command_line(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::vector<std::string> names;
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    line.help = true;
    return line;
  }
  for (const std::string& argument : arguments) {
    if (argument == "--create") {
      line.create = true;
    } else if (argument == "--headings") {
      line.headings = true;
    } else if (argument.starts_with("-") && argument != "-") {
      return std::nullopt;
    } else {
      names.push_back(argument);
    }
  }
  if (names.empty() || names.size() > 2) return std::nullopt;
  line.database = names[0];
  if (names.size() == 2 && names[1] != "-") line.script = names[1];
  return line;
}

// Statements whose rows are written out.
bool selects_rows(const std::string& statement) {
  const auto tokens = dbservices::tokenize(statement, dbservices::Quotes::informix);
  if (!tokens || tokens->empty()) return false;
  for (std::string_view word : {"select", "pragma", "with", "values", "explain"}) {
    if (dbservices::is_keyword(tokens->front(), word)) return true;
  }
  return false;
}

void write_row(std::ostream& out, const std::vector<std::optional<std::string>>& row) {
  for (std::size_t column = 0; column < row.size(); ++column) {
    if (column > 0) out << '|';
    out << row[column].value_or("");
  }
  out << '\n';
}

std::string failure_text(const SqliteServices& services) {
  return "status " + std::to_string(services.status_code()) + ": " +
         dbservices::engine_message(services.status_code(), services.status_detail(),
                                    services.status_reason());
}

void open(SqliteServices& services, const CommandLine& line,
          const dbservices::EnvironmentLookup& environment) {
  const auto creation = line.create ? dbservices::Connection::Creation::create_if_missing
                                    : dbservices::Connection::Creation::existing_only;
  // Whatever is no database name ("TALLY.DBS", "./tally.dbs") can only be a host file.
  if (!dbservices::is_database_name(line.database)) {
    services.open_database_file(line.database, creation);
    return;
  }
  services.open_database(line.database);
  if (services.status_code() != dbservices::status::database_not_found || !line.create) return;
  auto place = dbservices::new_database_place(line.database, environment);
  if (std::holds_alternative<std::filesystem::path>(place)) {
    services.open_database_file(std::get<std::filesystem::path>(place), creation, {},
                                line.database);
  }
}

}  // namespace

int run_dbsql(const std::vector<std::string>& arguments, std::istream& input, std::ostream& out,
              std::ostream& errors, const dbservices::EnvironmentLookup& environment) {
  const std::optional<CommandLine> line = command_line(arguments);
  if (!line) {
    errors << usage;
    return 2;
  }
  if (line->help) {
    out << usage;
    return 0;
  }
  std::ostringstream script;
  if (line->script) {
    std::ifstream file(*line->script, std::ios::binary);
    if (!file) {
      errors << "dbsql: " << *line->script << ": the script cannot be read\n";
      return 1;
    }
    script << file.rdbuf();
  } else {
    script << input.rdbuf();
  }
  const auto statements = dbservices::split_script(script.str());
  if (!statements) {
    errors << "dbsql: the script has a text or comment that is not closed\n";
    return 1;
  }
  dbservices::RunTimeSetup setup;
  setup.out = &out;
  setup.environment = environment;
  SqliteServices services(std::move(setup));
  open(services, *line, environment);
  if (services.status_code() != 0) {
    errors << "dbsql: " << line->database << ": " << failure_text(services) << "\n";
    return 1;
  }
  const std::string source = line->script.value_or("standard input");
  for (const dbservices::ScriptStatement& statement : *statements) {
    if (selects_rows(statement.text)) {
      const dbservices::SelectedRows selected = services.select_rows(statement.text);
      if (services.status_code() == 0) {
        if (line->headings) {
          std::vector<std::optional<std::string>> names(selected.column_names.begin(),
                                                        selected.column_names.end());
          write_row(out, names);
        }
        for (const auto& row : selected.rows) write_row(out, row);
      }
    } else {
      services.execute_statement(statement.text);
    }
    if (services.status_code() != 0) {
      errors << "dbsql: " << source << " line " << statement.line << ": " << failure_text(services)
             << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace dbsql
