// What the window benchmarks share: a fresh folder that is TEMP, the current
// folder and the home of the database, with the dictionary's tables, the
// user and the parameters every window reads; and the process's peak
// memory for the figures.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "frame/lifetime/params.h"
#include "platform/datalib.h"
#include "platform/dictionary/empresas.h"
#include "platform/runtime.h"
#include "tests/frame/cached_param.h"

namespace tolv::bench {

// The process's peak resident set so far, in megabytes.
inline double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The parameters straight into the cache, as the tests put them.
using testing::cacheParam;
using testing::cacheTextParam;

// `folder` made anew as TEMP, the current folder and the database's, with
// company 1 current and the parameters LockTimeOut and Idioma at 0.
inline void freshWindowDatabase(const std::filesystem::path& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  setEnvVar("TEMP", folder.string());
  setDatabasePath((folder / "bench.db").string());
  ensureDictionarySchema();
  Security.SetUserNumber(1);
  LoadParams();
  cacheParam("LockTimeOut", 0);
  cacheParam("Idioma", 0);
  ACCESS_EMPRESAS.Clear();
  EPRE.Id_Empresa = 1;
  ACCESS_EMPRESAS.Insert();
  GLO_ID_EMPRESA = 1;
}

}  // namespace tolv::bench
