// The debugger channel on Linux: the system log, which is where a developer
// looks for a program's diagnostics (journalctl -t tolv, /var/log/syslog).
#include <syslog.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/os.h"
#include "stand_in/os/debugger_channel.h"

namespace tolv {
namespace {

std::mutex gCaptureMutex;
std::vector<std::string>* gCapture = nullptr;

}  // namespace

void captureDebuggerOutput(std::vector<std::string>* lines) {
  std::lock_guard<std::mutex> lock(gCaptureMutex);
  gCapture = lines;
}

void debuggerOutput(std::string_view text) {
  {
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    if (gCapture != nullptr) {
      gCapture->emplace_back(text);
      return;
    }
  }
  // The line's own end (CR LF) is left out: the log keeps one message per call.
  std::string message(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  // openlog's identity must stay valid, hence the literal; LOG_NDELAY is not
  // asked for, so nothing is opened before the first line.
  static std::once_flag opened;
  std::call_once(opened, [] { openlog("tolv", LOG_PID, LOG_USER); });
  syslog(LOG_DEBUG, "%s", message.c_str());
}

}  // namespace tolv
