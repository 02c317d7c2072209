// `tolv procedures`: the library's exported entry points, one a line.
#include <iostream>
#include <memory>

#include "stand_in/host/library_commands.h"
#include "stand_in/host/library_loader.h"

namespace tolv::host {

// Lists what the loaded library exports, printing names to standard output and messages to
// standard error; a stray argument returns 2 before the library is opened, and a library that
// fails to open returns 1.
int proceduresCommand(const std::vector<std::string>& args) {
  if (!args.empty()) {
    std::cerr << "tolv procedures: unexpected argument \"" << args.front() << "\" (it takes none)\n";
    return 2;
  }
  std::string error;
  std::unique_ptr<LoadedLibrary> library = LoadedLibrary::open(error);
  if (!library) {
    std::cerr << "tolv procedures: " << error << "\n";
    return 1;
  }
  for (const std::string& name : library->procedures()) std::cout << name << "\n";
  return 0;
}

}  // namespace tolv::host
