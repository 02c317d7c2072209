// Puts one system parameter straight into the parameters cache, so a test
// decides what GetParam answers without a row in XPARAMETROS. Call it after
// the cache was loaded for the test's database (LoadParams), or the load
// would run again and keep the cached entry anyway.
#pragma once

#include <string_view>

#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv::testing {

// A whole number (INTEGER) or, with `decimal` given, a DECIMAL parameter.
inline void cacheParam(std::string_view name, int32_t whole, std::string_view decimal = {}) {
  ParamEntry entry;
  entry.id = ParametersClass::idOf(name);
  entry.type = decimal.empty() ? "INTEGER" : "DECIMAL";
  entry.integerValue = whole;
  if (!decimal.empty()) entry.decimalValue = Decimal::parse(decimal);
  XPARAM.Add(entry);
}

// A text (STRING) parameter.
inline void cacheTextParam(std::string_view name, std::string_view value) {
  ParamEntry entry;
  entry.id = ParametersClass::idOf(name);
  entry.type = "STRING";
  entry.textValue = std::string(value);
  XPARAM.Add(entry);
}

}  // namespace tolv::testing
