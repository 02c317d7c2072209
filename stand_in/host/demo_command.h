// `tolv demo [--db FILE]`: makes a new database (default demo.db) with the
// demo company's data set, runs the first export, Export:RECE, on its month
// of sales through the library as `tolv run` does, and prints what the user
// was shown, where the file was written, its first lines and the batch.
//
// Runs on the host's main thread; writes to stdout, complaints to stderr.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolv::host {

// The exit status: 0 done, 1 a failure, 2 a bad argument.
int demoCommand(const std::vector<std::string>& args);

// The data set, resources/demo/demo_data.sql as compiled into the command.
std::string_view compiledDemoData();

// The data set the demo loads: demo/demo_data.sql in the folder that
// TOLV_RESOURCES names when it is there (to try data without a rebuild),
// else the compiled one. `origin` says which, for messages.
std::string demoData(std::string& origin);

}  // namespace tolv::host
