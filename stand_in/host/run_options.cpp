// Reading the options of `tolv run`.
#include "stand_in/host/run_options.h"

namespace tolv::host {
namespace {

using Kind = UserAction::Kind;

// Turns the argument list into a RunOptions in one pass from left to right: a word without a
// leading "--" is the procedure, and an option takes the word after it as its value. Options in
// the table below go through makeAction, the rest are handled in parseRunOptions, and user actions
// from both routes join one list, which keeps their order. The first bad argument ends the pass
// with a message in `error` and no options at all.
struct ActionOption {
  const char* name;  // without the leading "--"
  Kind kind;
};

// "script" is absent because parseRunOptions builds that action itself. A word added here is
// accepted at once, but makeAction decides which field its value goes into.
constexpr ActionOption kActionOptions[] = {
    {"set", Kind::Set},       {"press", Kind::Press}, {"key", Kind::Key},
    {"answer", Kind::Answer}, {"file", Kind::File},   {"pick", Kind::Pick},
};

const ActionOption* findAction(const std::string& word) {
  for (const ActionOption& option : kActionOptions) {
    if (word == option.name) return &option;
  }
  return nullptr;
}

// Splits at the first '=': "A=B=C" gives "A" and "B=C", and "A=" gives an empty value. The outputs
// are written only on success.
bool splitAssignment(const std::string& text, std::string& name, std::string& value) {
  size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  name = text.substr(0, equals);
  value = text.substr(equals + 1);
  return true;
}

// The limit of four characters keeps std::stoi in range, here and when the scripted user is built:
// "9999" passes, "0" and "10000" do not.
bool isPositiveNumber(const std::string& text) {
  if (text.empty() || text.size() > 4) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return std::stoi(text) > 0;
}

// One action from its option word and value; a message in `error` when bad.
std::optional<UserAction> makeAction(const ActionOption& option, const std::string& value,
                                     const std::string& origin, std::string& error) {
  UserAction action;
  action.kind = option.kind;
  action.origin = origin;
  if (option.kind == Kind::Set) {
    if (!splitAssignment(value, action.name, action.value)) {
      error = "--set needs NAME=VALUE, not \"" + value + "\"";
      return std::nullopt;
    }
  } else if (option.kind == Kind::Answer) {
    if (!isPositiveNumber(value)) {
      error = "--answer needs a button number (1 = the first button), not \"" + value + "\"";
      return std::nullopt;
    }
    action.value = value;
  } else if (value.empty()) {
    // Set and Answer have been dealt with above, so "--set NAME=" can still assign an empty text.
    error = std::string("--") + option.name + " needs a value";
    return std::nullopt;
  } else if (option.kind == Kind::Press || option.kind == Kind::Key) {
    action.name = value;
  } else {
    action.value = value;
  }
  return action;
}

}  // namespace

std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error) {
  RunOptions options;
  bool haveName = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only a double dash marks an option; "-x" would be taken as the procedure name.
    if (arg.rfind("--", 0) != 0) {
      if (haveName) {
        error = "unexpected argument \"" + arg + "\" (the procedure is \"" + options.procedure + "\")";
        return std::nullopt;
      }
      options.procedure = arg;
      haveName = true;
      continue;
    }
    const std::string word = arg.substr(2);
    // A word accepted here needs its own branch below or a row in the action table, since the last
    // branch dereferences findAction's result without a null check.
    const bool known = word == "db" || word == "global" || word == "setting" || word == "arg" || word == "script" ||
                       word == "print" ||
                       findAction(word) != nullptr;
    if (!known) {
      error = "unknown option \"" + arg + "\"";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    // The next word is the value whatever it looks like, so "--arg -5" works and "--db --arg"
    // names a file "--arg".
    const std::string& value = args[++i];
    if (word == "db") {
      if (value.empty()) {
        error = "--db needs a file name";
        return std::nullopt;
      }
      options.database = value;
    } else if (word == "global") {
      std::string name, text;
      if (!splitAssignment(value, name, text)) {
        error = "--global needs NAME=VALUE, not \"" + value + "\"";
        return std::nullopt;
      }
      options.globals.emplace_back(name, text);
    } else if (word == "print") {
      if (value.empty()) {
        error = "--print needs a file name";
        return std::nullopt;
      }
      options.printFile = value;
    } else if (word == "setting") {
      std::string name, text;
      const bool assignment = splitAssignment(value, name, text);
      // The '=' is split off first, so a colon in the value does not count. "A:B=1" passes; ":B=1"
      // and "A:=1" lack a section or a key.
      const size_t colon = name.find(':');
      if (!assignment || colon == std::string::npos || colon == 0 || colon + 1 >= name.size()) {
        error = "--setting needs SECTION:KEY=VALUE, not \"" + value + "\"";
        return std::nullopt;
      }
      options.settings.push_back({name.substr(0, colon), name.substr(colon + 1), text});
    } else if (word == "arg") {
      options.arguments.push_back(value);
    } else if (word == "script") {
      if (value.empty()) {
        error = "--script needs a file name";
        return std::nullopt;
      }
      options.actions.push_back({Kind::Script, "", value, arg});
    } else {
      std::optional<UserAction> action = makeAction(*findAction(word), value, arg, error);
      if (!action) return std::nullopt;
      options.actions.push_back(std::move(*action));
    }
  }
  if (!haveName) {
    error = "which procedure? usage: tolv run NAME [options] (tolv procedures lists them)";
    return std::nullopt;
  }
  return options;
}

}  // namespace tolv::host
