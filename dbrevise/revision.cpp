#include "dbrevise/revision.h"

#include "dbrevise/revision_steps.h"
#include "dbservices/statuses.h"

namespace dbrevise {

namespace {

using dbservices::DatabaseServices;
namespace status = dbservices::status;

Flow display(DatabaseServices& services, std::string_view text, int number) {
  services.display_line(text);
  return check(services, number);
}

Flow execute(DatabaseServices& services, std::string_view statement, int number) {
  services.execute_statement(statement);
  return check(services, number);
}

// Asks the catalogue; only the status tells whether the row is there.
Flow select(DatabaseServices& services, std::string_view statement, int number) {
  services.select_one_row(statement, {}, {});
  return check(services, number);
}

// A step of several statements is one transaction: the catalogue test of a repeated run
// takes a step for done once its first statement is, so a run stopped or killed after that
// must leave none of it (the transaction is rolled back when the database is closed or
// opened again).
constexpr std::string_view begin_work = "begin work";
constexpr std::string_view commit_work = "commit work";

Flow column_step(DatabaseServices& services, const ColumnStep& step) {
  if (select(services, catalogue_test(step.table, step.tested_column), step.catalogue_number) ==
      Flow::stopped) {
    return Flow::stopped;
  }
  if (services.status_code() == status::no_row) {
    if (display(services, step.adding_message, step.adding_number) == Flow::stopped) {
      return Flow::stopped;
    }
    const bool together = step.statements.size() > 1;
    if (together &&
        execute(services, begin_work, step.statements.front().number) == Flow::stopped) {
      return Flow::stopped;
    }
    for (const NumberedStatement& statement : step.statements) {
      if (execute(services, statement.text, statement.number) == Flow::stopped) {
        return Flow::stopped;
      }
    }
    if (together &&
        execute(services, commit_work, step.statements.back().number) == Flow::stopped) {
      return Flow::stopped;
    }
  } else if (services.status_code() == status::done) {
    return display(services, step.present_message, step.present_number);
  }
  return Flow::go_on;
}

// An audit_trail without akey is of an older layout: it is dropped, rows and all, and made anew.
Flow audit_trail_table_step(DatabaseServices& services) {
  namespace step = audit_trail_step;
  if (select(services, catalogue_test("audit_trail", "akey"), step::catalogue_number) ==
      Flow::stopped) {
    return Flow::stopped;
  }
  if (services.status_code() == status::no_row) {
    if (select(services, step::table_test, step::table_test_number) == Flow::stopped) {
      return Flow::stopped;
    }
    // The old table is dropped and the new one made in one transaction, so that a stop
    // between them leaves the old one.
    const bool drop = services.status_code() == status::done;
    if (drop && (execute(services, begin_work, step::drop_number) == Flow::stopped ||
                 execute(services, step::drop, step::drop_number) == Flow::stopped)) {
      return Flow::stopped;
    }
    if (display(services, step::adding_message, step::adding_number) == Flow::stopped ||
        execute(services, step::create, step::create_number) == Flow::stopped) {
      return Flow::stopped;
    }
    return drop ? execute(services, commit_work, step::create_number) : Flow::go_on;
  }
  if (services.status_code() == status::done) {
    return display(services, step::present_message, step::present_number);
  }
  return Flow::go_on;
}

}  // namespace

Flow revise_schema(DatabaseServices& services) {
  if (display(services, opening_message, opening_number) == Flow::stopped ||
      display(services, blank_line, blank_line_number) == Flow::stopped) {
    return Flow::stopped;
  }
  for (const ColumnStep& step : column_steps()) {
    if (column_step(services, step) == Flow::stopped) return Flow::stopped;
  }
  return audit_trail_table_step(services);
}

}  // namespace dbrevise
