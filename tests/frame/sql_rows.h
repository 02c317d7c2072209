// What a statement answers, as tests compare it: each row's columns joined
// by "|", and a count as a number. Runs on the calling thread's connection.
#pragma once

#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

inline std::vector<std::string> sqlRows(const std::string& statement) {
  std::vector<std::string> rows;
  SQLODBCCLASS query;
  if (query.EXEC(statement) != 0) return {"failed: " + query.LastError().engineMessage};
  while (query.NEXT() == 0) {
    std::string row;
    for (int c = 1; c <= query.ColumnCount(); ++c) row += (c > 1 ? "|" : "") + query.COL(c);
    rows.push_back(row);
  }
  return rows;
}

inline int sqlCount(const std::string& statement) {
  SQLODBCCLASS query;
  return static_cast<int>(longFromText(query.FETCH(1, statement)));
}

}  // namespace tolv
