// Loading libtolv.so with dlopen.
#include "stand_in/host/library_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>

namespace tolv::host {
namespace {

// Finds the library, loads it and wraps its C entry points for the host. open() returns an object
// only when every symbol was found and the library's load function has run, so the other methods
// call through the pointers without checking them. Names that are not found are gathered into one
// list, so that a single message reports them all.
template <typename Function>
bool resolve(void* handle, const char* symbol, Function& target, std::string& missing) {
  target = reinterpret_cast<Function>(dlsym(handle, symbol));
  if (target == nullptr) {
    if (!missing.empty()) missing += ", ";
    missing += symbol;
  }
  return target != nullptr;
}

}  // namespace

std::string libraryPath() {
  if (const char* configured = std::getenv("TOLV_LIBRARY"); configured != nullptr && *configured != '\0') {
    return configured;
  }
  char self[PATH_MAX];
  // readlink writes no ending zero, so the string below is built from the returned length.
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  // A name without a slash makes dlopen search the system's library folders.
  if (length <= 0) return "libtolv.so";
  std::string folder(self, static_cast<size_t>(length));
  // The slash stays: "/opt/bin/tolv" becomes "/opt/bin/".
  folder.erase(folder.find_last_of('/') + 1);
  return folder + "libtolv.so";
}

std::unique_ptr<LoadedLibrary> LoadedLibrary::open(std::string& error) {
  std::unique_ptr<LoadedLibrary> library(new LoadedLibrary);
  library->path_ = libraryPath();
  // RTLD_NOW makes an unresolved function fail here rather than at its first call in the middle of
  // a procedure.
  library->handle_ = dlopen(library->path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library->handle_ == nullptr) {
    const char* why = dlerror();
    error = "cannot load the library \"" + library->path_ + "\": " + (why != nullptr ? why : "unknown error");
    return nullptr;
  }
  std::string missing;
  void* h = library->handle_;
  resolve(h, "tolv_load", library->load_, missing);
  resolve(h, "tolv_unload", library->unload_, missing);
  resolve(h, "tolv_init", library->init_, missing);
  resolve(h, "tolv_kill", library->kill_, missing);
  resolve(h, "tolv_call", library->call_, missing);
  resolve(h, "tolv_call_long", library->callLong_, missing);
  resolve(h, "tolv_call_text", library->callText_, missing);
  resolve(h, "tolv_procedures", library->procedures_, missing);
  resolve(h, "tolv_last_error", library->lastError_, missing);
  resolve(h, "tolv_procedure_subsystem", library->subsystem_, missing);
  if (!missing.empty()) {
    error = "the library \"" + library->path_ + "\" lacks " + missing;
    library->load_ = nullptr;  // nothing to unload
    return nullptr;
  }
  library->load_();
  return library;
}

LoadedLibrary::~LoadedLibrary() {
  // Unloading runs the library's own code, so it must come before dlclose. When open() failed on
  // missing symbols load_ is null, and only the handle is closed.
  if (load_ != nullptr && unload_ != nullptr) unload_();
  if (handle_ != nullptr) dlclose(handle_);
}

std::vector<std::string> LoadedLibrary::procedures() const {
  std::vector<std::string> names;
  for (const char* const* name = procedures_(); name != nullptr && *name != nullptr; ++name) {
    names.emplace_back(*name);
  }
  return names;
}

// Compares without regard to case and returns the library's own spelling: "export:rece" gives
// "Export:RECE". The result is empty when nothing matches, which guiCommand reports as not
// exported.
std::string LoadedLibrary::exportedName(const std::string& name) const {
  auto same = [](const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  };
  for (const std::string& candidate : procedures()) {
    if (same(candidate, name)) return candidate;
  }
  return {};
}

int LoadedLibrary::callText(const std::string& name, const std::string& first, const std::string& second,
                            std::string& result) const {
  std::vector<char> answer(65536, '\0');
  int status = callText_(name.c_str(), first.c_str(), second.c_str(), answer.data(), answer.size());
  // Taken up to the first zero byte, whatever the status is.
  result = answer.data();
  return status;
}

}  // namespace tolv::host
