// Puts one system parameter straight into the parameters cache, so a test
// decides what GetParam answers without a row in XPARAMETROS. Call it after
// the cache was loaded for the test's database (LoadParams), or the load
// would run again and keep the cached entry anyway.
#pragma once

#include <string_view>
#include <vector>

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

// A whole-number parameter given another value: cacheParam keeps the value
// of one cached already, so the cache is refilled without it first.
inline void recacheParam(std::string_view name, int32_t whole) {
  std::vector<ParamEntry> kept = XPARAM.Entries();
  XPARAM.Clear();
  for (const ParamEntry& entry : kept)
    if (entry.id != ParametersClass::idOf(name)) XPARAM.Add(entry);
  cacheParam(name, whole);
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
