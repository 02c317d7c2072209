// An index made over a table's rows is sorted by a few threads with a share
// of the page cache each: the index holds what one thread would have made,
// a unique key over duplicates fails with the engine's own error, and the
// connection keeps its cache size either way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/database.h"
#include "tests/stand_in/sqlite/scratch_connection.h"

namespace tolv::db {
namespace {

class IndexBuild : public ScratchConnection {
 protected:
  IndexBuild() : ScratchConnection("index_build") {}
  Value single(std::string_view text) {
    std::unique_ptr<Statement> statement = connection_->prepare(text);
    EXPECT_TRUE(statement) << connection_->lastError().message;
    if (!statement) return {};
    EXPECT_TRUE(statement->step()) << statement->error().message;
    return statement->value(0);
  }
  bool run(std::string_view text, EngineError* error = nullptr) {
    std::unique_ptr<Statement> statement = connection_->prepare(text);
    if (!statement) return false;
    while (statement->step()) {
    }
    if (error != nullptr) *error = statement->error();
    return !statement->failed();
  }
};

TEST_F(IndexBuild, TheIndexIsWholeAndAUniqueKeyOverDuplicatesFailsAsTheEngineSays) {
  ASSERT_TRUE(connection_->execute("CREATE TABLE Copia (Codigo TEXT, Cuit TEXT)"));
  // Enough rows that the sort spills to files and merges what the threads sorted.
  ASSERT_TRUE(connection_->execute(
      "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 300000) "
      "INSERT INTO Copia SELECT CASE i % 2 WHEN 0 THEN 'PIB' ELSE 'RIB' END, "
      "CAST(20000000000 + ((i * 7919) % 300000) * 7 AS TEXT) FROM k"));
  const int64_t cache = single("PRAGMA cache_size").asInteger();

  ASSERT_TRUE(connection_->begin());
  ASSERT_TRUE(run("CREATE INDEX Copia_Clave ON Copia (Codigo, Cuit)"));
  EXPECT_EQ(single("PRAGMA cache_size").asInteger(), cache);
  EXPECT_EQ(single("PRAGMA integrity_check").asText(), "ok");
  // The index gives the rows in its order, every one of them.
  EXPECT_EQ(single("SELECT COUNT(*) FROM Copia INDEXED BY Copia_Clave WHERE Codigo >= ''").asInteger(), 300000);
  EXPECT_EQ(single("SELECT Cuit FROM Copia INDEXED BY Copia_Clave WHERE Codigo = 'RIB' ORDER BY Codigo, Cuit LIMIT 1")
                .asText(),
            single("SELECT MIN(Cuit) FROM Copia NOT INDEXED WHERE Codigo = 'RIB'").asText());
  ASSERT_TRUE(connection_->commit());

  EngineError refused;
  EXPECT_FALSE(run("CREATE UNIQUE INDEX Copia_Codigo ON Copia (Codigo)", &refused));
  EXPECT_TRUE(refused.failed());
  EXPECT_TRUE(refused.duplicateKey) << refused.message;
  EXPECT_NE(refused.message.find("UNIQUE"), std::string::npos) << refused.message;
  EXPECT_EQ(single("PRAGMA cache_size").asInteger(), cache);
  EXPECT_EQ(single("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Copia_Codigo'").asInteger(), 0);
}

}  // namespace
}  // namespace tolv::db
