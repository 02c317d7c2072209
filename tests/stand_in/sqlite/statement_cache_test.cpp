// The connection's statement cache: a statement held by its user survives
// any number of other cached prepares, a held text hands out a statement of
// its own, and a cached text prepared again sees the tables as they are now.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/database.h"
#include "tests/stand_in/sqlite/scratch_connection.h"

namespace tolv::db {
namespace {

class StatementCache : public ScratchConnection {
 protected:
  StatementCache() : ScratchConnection("statement_cache") {}
  int64_t single(Statement& statement) {
    EXPECT_TRUE(statement.step()) << statement.error().message;
    return statement.value(0).asInteger();
  }
};

TEST_F(StatementCache, AHeldStatementOutlivesManyOtherCachedPrepares) {
  std::shared_ptr<Statement> held = connection_->prepareCached("SELECT ? + 1");
  ASSERT_TRUE(held);
  ASSERT_TRUE(held->bind(1, Value(41)));
  // Far more other texts than the cache keeps, each run once, some twice.
  for (int i = 0; i < 700; ++i) {
    std::shared_ptr<Statement> other = connection_->prepareCached("SELECT " + std::to_string(i));
    ASSERT_TRUE(other) << i;
    EXPECT_EQ(single(*other), i);
    if (i % 7 == 0) {
      std::shared_ptr<Statement> again = connection_->prepareCached("SELECT " + std::to_string(i / 2));
      EXPECT_EQ(single(*again), i / 2);
    }
  }
  EXPECT_EQ(single(*held), 42);
  held->reset();
  ASSERT_TRUE(held->bind(1, Value(9)));
  EXPECT_EQ(single(*held), 10);
}

TEST_F(StatementCache, AHeldTextHandsOutAStatementOfItsOwnAndIsReusedOnceFree) {
  std::shared_ptr<Statement> first = connection_->prepareCached("SELECT ? * 2");
  ASSERT_TRUE(first->bind(1, Value(5)));
  std::shared_ptr<Statement> second = connection_->prepareCached("SELECT ? * 2");
  ASSERT_TRUE(second);
  EXPECT_NE(first.get(), second.get());
  ASSERT_TRUE(second->bind(1, Value(7)));
  EXPECT_EQ(single(*second), 14);
  EXPECT_EQ(single(*first), 10);  // its binding was not touched by the second user
  Statement* kept = first.get();
  first.reset();
  second.reset();
  std::shared_ptr<Statement> third = connection_->prepareCached("SELECT ? * 2");
  EXPECT_EQ(third.get(), kept);
}

TEST_F(StatementCache, APreparedTextSeesTheTablesAsTheyAreNow) {
  ASSERT_TRUE(connection_->execute("CREATE TABLE Cache_T (A INTEGER)"));
  ASSERT_TRUE(connection_->execute("INSERT INTO Cache_T (A) VALUES (1)"));
  {
    std::unique_ptr<Statement> before = connection_->prepare("SELECT * FROM Cache_T");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->columnCount(), 1);
  }
  ASSERT_TRUE(connection_->execute("ALTER TABLE Cache_T ADD COLUMN B INTEGER"));
  std::unique_ptr<Statement> after = connection_->prepare("SELECT * FROM Cache_T");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->columnCount(), 2);
  ASSERT_TRUE(connection_->execute("DROP TABLE Cache_T"));
  EXPECT_FALSE(connection_->prepare("SELECT * FROM Cache_T"));
}

}  // namespace
}  // namespace tolv::db
