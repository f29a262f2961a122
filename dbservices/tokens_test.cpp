#include "dbservices/tokens.h"

#include <gtest/gtest.h>

namespace dbservices {
namespace {

std::vector<std::string> texts(std::string_view statement, Quotes quotes) {
  std::vector<std::string> result;
  const std::vector<Token> tokens = tokenize(statement, quotes).value();
  for (const Token& token : tokens) result.push_back(token.text);
  return result;
}

TEST(Tokens, DoubleQuotesAreTextsInTheInformixDialectAndNamesInSqlites) {
  const auto informix = tokenize(R"(tabname = "app_def")", Quotes::informix).value();
  ASSERT_EQ(informix.size(), 3u);
  EXPECT_EQ(informix[2].kind, TokenKind::text);
  EXPECT_EQ(informix[2].text, "app_def");
  const auto sqlite = tokenize(R"(tabname = "app_def")", Quotes::sqlite).value();
  EXPECT_EQ(sqlite[2].kind, TokenKind::word);
  EXPECT_TRUE(sqlite[2].quoted);
}

TEST(Tokens, DoubledQuotesStandForOne) {
  EXPECT_EQ(texts(R"("say ""hi""" 'it''s')", Quotes::informix),
            (std::vector<std::string>{"say \"hi\"", "it's"}));
}

TEST(Tokens, SkipsAllThreeKindsOfComment) {
  EXPECT_EQ(texts("select {a comment} 1 -- to the end\n, /* block */ 2", Quotes::informix),
            (std::vector<std::string>{"select", "1", ",", "2"}));
  // Braces are no comment to SQLite.
  EXPECT_EQ(texts("{x}", Quotes::sqlite), (std::vector<std::string>{"{", "x", "}"}));
}

TEST(Tokens, RefusesWhatIsNotClosed) {
  for (std::string_view statement : {"select \"open", "select 'open", "{ open", "/* open"}) {
    EXPECT_FALSE(tokenize(statement, Quotes::informix)) << statement;
  }
}

TEST(Tokens, KeepsNumbersAndTwoCharacterSymbolsWhole) {
  EXPECT_EQ(
      texts("a<=1.5e3 or b<>.5 or c||d", Quotes::informix),
      (std::vector<std::string>{"a", "<=", "1.5e3", "or", "b", "<>", ".5", "or", "c", "||", "d"}));
}

TEST(TokensRenderSqlite, WritesTextsInSingleQuotesAndSpacesOnlyWhereNeeded) {
  const auto tokens =
      tokenize(R"(select count ( * ) from systables where tabname = "it's" and a . b = ?)",
               Quotes::informix)
          .value();
  EXPECT_EQ(render_sqlite(tokens),
            "select count(*) from systables where tabname = 'it''s' and a.b = ?");
}

TEST(TokensRenderSqlite, QuotesNamesThatWereQuoted) {
  EXPECT_EQ(render_sqlite(tokenize(R"(select "odd name" from t)", Quotes::sqlite).value()),
            R"(select "odd name" from t)");
}

TEST(TokensSplitScript, SplitsAtSemicolonsOutsideTextsAndCommentsAndKeepsLines) {
  const auto statements =
      split_script("create table t (a char(5));\n{ ; }\ninsert into t values (\"a;b\");\n\n;")
          .value();
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[0].text, "create table t (a char(5))");
  EXPECT_EQ(statements[0].line, 1);
  EXPECT_EQ(statements[1].text, "insert into t values (\"a;b\")");
  EXPECT_EQ(statements[1].line, 3);
}

TEST(TokensSplitScript, KeepsATriggerBodyWhole) {
  const std::string trigger =
      "create trigger tr after insert on u begin update t set b = 0 where a = \"zz\"; "
      "update t set b = case when b > 1 then 2 else 3 end; end";
  const auto statements =
      split_script("create table u (a text);\n" + trigger + ";\ninsert into u values (1)").value();
  ASSERT_EQ(statements.size(), 3u);
  EXPECT_EQ(statements[1].text, trigger);
  EXPECT_EQ(statements[1].line, 2);
  EXPECT_EQ(statements[2].text, "insert into u values (1)");
  // Outside a trigger, BEGIN and END are statements of their own.
  EXPECT_EQ(split_script("begin; select 1; end").value().size(), 3u);
}

}  // namespace
}  // namespace dbservices
