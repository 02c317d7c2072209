// Outside programs started with posix_spawn: the program's path as the file
// layer maps it, the arguments as an argument vector, the caller's
// environment, no shell and no search path.
#include <errno.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/os.h"
#include "platform/runtime.h"

extern char** environ;

namespace tolv {

ProgramOutcome startProgram(const ProgramStart& start) {
  ProgramOutcome outcome;
  std::string path = mapPath(start.program);
  // A bare name would be looked up nowhere but the working folder anyway;
  // saying so keeps the spawn from reading it as a search-path name.
  if (path.find('/') == std::string::npos) path = "./" + path;
  std::vector<std::string> words;
  words.reserve(start.arguments.size() + 1);
  words.push_back(path);
  words.insert(words.end(), start.arguments.begin(), start.arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int rc = posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    outcome.reason = strerror(rc);
    return outcome;
  }
  outcome.started = true;
  if (!start.wait) return outcome;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return outcome;
  }
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

}  // namespace tolv
