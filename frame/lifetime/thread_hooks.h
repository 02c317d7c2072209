// The library's thread start and end hooks: a thread-local object that is
// constructed when a thread first runs in the library (every call of an
// exported entry enters it) and destroyed when the thread ends. At start it
// makes the thread's error-status object; at end it runs, latest first, the
// clean-ups that the thread's procedures registered (closing their views),
// before the thread's error status goes.
//
// Thread safety: each thread has its own object; nothing is shared.
#pragma once

#include <functional>
#include <vector>

namespace tolv {

class ErrorStatusClass;

class LibraryThread {
 public:
  LibraryThread();
  ~LibraryThread();
  LibraryThread(const LibraryThread&) = delete;
  LibraryThread& operator=(const LibraryThread&) = delete;

  ErrorStatusClass& errorStatus() const { return *errorStatus_; }
  // Runs `cleanUp` when this thread ends.
  void atThreadEnd(std::function<void()> cleanUp);

 private:
  ErrorStatusClass* errorStatus_;
  std::vector<std::function<void()>> cleanUps_;
};

// The calling thread's object (constructed on the first call in a thread).
LibraryThread& enterLibraryThread();

}  // namespace tolv
