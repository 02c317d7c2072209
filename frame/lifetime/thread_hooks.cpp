// The library's thread hooks.
#include "frame/lifetime/thread_hooks.h"

#include "platform/classlib.h"

namespace tolv {

// The error-status object of a thread is the runtime's own per-thread one,
// so the messages of the library's error handler quote what the platform's
// objects recorded on that thread.
LibraryThread::LibraryThread() : errorStatus_(&threadErrorStatus()) {}

LibraryThread::~LibraryThread() {
  while (!cleanUps_.empty()) {
    std::function<void()> cleanUp = std::move(cleanUps_.back());
    cleanUps_.pop_back();
    cleanUp();
  }
}

void LibraryThread::atThreadEnd(std::function<void()> cleanUp) { cleanUps_.push_back(std::move(cleanUp)); }

LibraryThread& enterLibraryThread() {
  thread_local LibraryThread thread;
  return thread;
}

}  // namespace tolv
