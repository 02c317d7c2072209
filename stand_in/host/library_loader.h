// libtolv.so loaded into the host: found beside the tolv command (or where the
// environment variable TOLV_LIBRARY says), opened, its C interface resolved
// and its load hook called; the destructor calls the unload hook and closes
// it. One object per process; owned by the command that runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tolv::host {

class LoadedLibrary {
 public:
  // Opens the library and calls tolv_load. On failure returns null and puts
  // a message for the user (naming the file) in `error`.
  static std::unique_ptr<LoadedLibrary> open(std::string& error);
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  const std::string& path() const { return path_; }
  std::vector<std::string> procedures() const;
  // The exported name that `name` stands for, without regard to case (the
  // system's callers write "SUJETOS_VINCULADOS"); empty when there is none.
  std::string exportedName(const std::string& name) const;
  bool exports(const std::string& name) const { return !exportedName(name).empty(); }
  void init(void* errorHandler, void* settings) const { init_(errorHandler, settings); }
  void kill() const { kill_(); }
  // tolv_call's result (0 done, 1 not exported, 2 other arguments, 3 failed).
  int call(const std::string& name) const { return call_(name.c_str()); }
  // An entry that takes a LONG; a function of two texts, its answer in `result`.
  int callLong(const std::string& name, int32_t value) const { return callLong_(name.c_str(), value); }
  int callText(const std::string& name, const std::string& first, const std::string& second,
               std::string& result) const;
  std::string lastError() const { return lastError_(); }
  // The subsystem folder of an exported procedure ("frame" for the frame's).
  std::string subsystem(const std::string& name) const { return subsystem_(name.c_str()); }

 private:
  LoadedLibrary() = default;

  void* handle_ = nullptr;
  std::string path_;
  void (*load_)() = nullptr;
  void (*unload_)() = nullptr;
  void (*init_)(void*, void*) = nullptr;
  void (*kill_)() = nullptr;
  int (*call_)(const char*) = nullptr;
  int (*callLong_)(const char*, int32_t) = nullptr;
  int (*callText_)(const char*, const char*, const char*, char*, size_t) = nullptr;
  const char* const* (*procedures_)() = nullptr;
  const char* (*lastError_)() = nullptr;
  const char* (*subsystem_)(const char*) = nullptr;
};

// Where the library is looked for: TOLV_LIBRARY when set, else libtolv.so in
// the folder of the running command.
std::string libraryPath();

}  // namespace tolv::host
