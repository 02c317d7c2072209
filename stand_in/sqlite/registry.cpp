// The registries of the database's stored procedures and scalar functions,
// and the flat JSON objects their arguments carry (platform/database.h).
#include <cctype>
#include <map>
#include <mutex>

#include "platform/database.h"
#include "stand_in/runtime/utf8.h"
#include "stand_in/sqlite/sql_tokenizer.h"

namespace tolv::db {

namespace {

// The name as it is looked up: capitals, without a schema prefix.
std::string registryKey(std::string_view name) {
  // Only the part behind the last dot counts, so "dbo.Foo" and "foo" both give FOO. Registration
  // and lookup both pass through here, which makes them agree on the spelling.
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name.remove_prefix(dot + 1);
  return sql::upperWord(name);
}

// One mutex guards both maps and both counters, so a version read under the lock belongs to the
// map contents seen under that same lock.
struct Registry {
  std::mutex mutex;
  std::map<std::string, StoredProcedure> procedures;
  uint64_t proceduresVersion = 0;  // grows with every procedure registered
  // Keyed by name and argument count, as in "TRIM/1", so one name can be registered for several
  // counts side by side.
  std::map<std::string, RegisteredFunction> functions;
  uint64_t functionsVersion = 0;
};

// The instance is built on first use, and the language makes that safe between threads.
// Registrations made while the program starts therefore find it ready.
Registry& registry() {
  static Registry instance;
  return instance;
}

// A cursor that moves over the text once. It holds a view, so the text must outlive it, and
// object() can be called once per reader because pos_ is not set back.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Values come out as text whatever their JSON type. A nested object or array gives nullopt,
  // since scalar() finds no word at "{" or "[". A comma before the closing brace is refused too,
  // because a name must follow it.
  std::optional<std::map<std::string, std::string>> object() {
    std::map<std::string, std::string> members;
    blanks();
    if (!take('{')) return std::nullopt;
    blanks();
    if (take('}')) return finish(members);
    while (true) {
      blanks();
      std::string name;
      if (!string(name)) return std::nullopt;
      blanks();
      if (!take(':')) return std::nullopt;
      blanks();
      std::string value;
      if (!scalar(value)) return std::nullopt;
      // A name that occurs twice keeps its last value.
      members[name] = value;
      blanks();
      if (take(',')) continue;
      if (take('}')) return finish(members);
      return std::nullopt;
    }
  }

 private:
  // Blanks may follow the closing brace, but other text makes the whole reading fail: {"a":1} x
  // gives nullopt.
  std::optional<std::map<std::string, std::string>> finish(std::map<std::string, std::string>& members) {
    blanks();
    if (pos_ != text_.size()) return std::nullopt;
    return members;
  }
  void blanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Takes four hex digits, the highest first: 00e9 becomes 0xE9. After a bad digit the position
  // has already moved, which does no harm because the callers give up the whole text.
  bool hex4(uint32_t& value) {
    if (pos_ + 4 > text_.size()) return false;
    value = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text_[pos_++];
      value <<= 4;
      if (c >= '0' && c <= '9') value |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') value |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value |= static_cast<uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }
  bool string(std::string& out) {
    if (!take('"')) return false;
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      char e = text_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t cp = 0;
          if (!hex4(cp)) return false;
          // A character beyond 0xFFFF is written as two escapes, and the second must follow at
          // once. For D83D and DE00 the sum is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (!take('\\') || !take('u') || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          utf8::append(out, cp);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }
  bool scalar(std::string& out) {
    if (pos_ < text_.size() && text_[pos_] == '"') return string(out);
    size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '-' ||
                                   text_[pos_] == '+' || text_[pos_] == '.'))
      ++pos_;
    std::string_view word = text_.substr(start, pos_ - start);
    if (word.empty()) return false;
    // null leaves out untouched. object() passes a fresh string, so null and "" both arrive as
    // empty text.
    if (word == "null") return true;
    if (word == "true" || word == "false") {
      out = word;
      return true;
    }
    // A number: digits with an optional sign, point and exponent.
    bool digit = false;
    for (char c : word) {
      if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
      else if (c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E') return false;
    }
    // Without this test a lone "-" or "e" would pass as a number. The number is kept as written,
    // so 1.50 does not lose its zero.
    if (!digit) return false;
    out = word;
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<std::map<std::string, std::string>> parseFlatJsonObject(std::string_view text) {
  return JsonReader(text).object();
}

namespace {

// The value of an argument that is exactly {"member":"value"}, without
// blanks or escapes, as the reading of the whole object gives it; nullopt
// for any other text. A routine run for every voucher of an import gets such
// an argument each time.
std::optional<std::string_view> onlyMember(std::string_view text, std::string_view member) {
  auto plain = [](std::string_view piece) { return piece.find_first_of("\"\\") == std::string_view::npos; };
  // The 7 counts the fixed characters: two before the member, three between member and value, two
  // at the end. The length test comes first so that start and end cannot overlap and the
  // subtraction below cannot wrap. For member id, {"id":"5"} has 10 characters and the value is 1
  // long, from position 7.
  if (!plain(member) || text.size() < member.size() + 7 || text.substr(0, 2) != "{\"" ||
      text.substr(2, member.size()) != member || text.substr(2 + member.size(), 3) != "\":\"" ||
      text.substr(text.size() - 2) != "\"}")
    return std::nullopt;
  const std::string_view value = text.substr(member.size() + 5, text.size() - member.size() - 7);
  if (!plain(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> ProcedureCall::jsonMember(std::string_view member) const {
  // Only the first argument is looked at. A call without arguments, or with a first argument that
  // is no text, gives nullopt just as an absent member does.
  if (arguments.empty() || arguments.front().value.type() != Value::Type::Text) return std::nullopt;
  const std::string text = arguments.front().value.asText();
  // The view points into the local text, so it is copied into a string before that text goes away.
  if (std::optional<std::string_view> value = onlyMember(text, member)) return std::string(*value);
  auto members = parseFlatJsonObject(text);
  if (!members) return std::nullopt;
  auto found = members->find(std::string(member));
  if (found == members->end()) return std::nullopt;
  return found->second;
}

void registerStoredProcedure(std::string_view name, StoredProcedure procedure) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.procedures[registryKey(name)] = std::move(procedure);
  // Raised under the lock together with the change, so that callStoredProcedure stops using the
  // copy a thread kept from before. Registering a name again replaces its procedure.
  ++r.proceduresVersion;
}

bool hasStoredProcedure(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.procedures.count(registryKey(name)) > 0;
}

EngineError callStoredProcedure(ProcedureCall& call) {
  // The thread's last procedure, found again by the name as the caller
  // wrote it while nothing was registered since: a posting calls one
  // procedure for every voucher.
  struct Last {
    std::string name;
    uint64_t version = 0;
    StoredProcedure procedure;
  };
  thread_local Last last;
  // The procedure is copied out under the lock and runs after the lock is released. It can thus
  // call or register other procedures without blocking on this mutex, and a replacement made
  // meanwhile does not destroy the one that is running.
  StoredProcedure procedure;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (last.procedure && last.version == r.proceduresVersion && last.name == call.name) {
      procedure = last.procedure;
    } else {
      auto found = r.procedures.find(registryKey(call.name));
      if (found != r.procedures.end()) {
        procedure = found->second;
        last = Last{call.name, r.proceduresVersion, procedure};
      }
    }
  }
  if (!procedure) return EngineError{2812, "Could not find stored procedure '" + call.name + "'."};
  return procedure(call);
}

void registerScalarFunction(std::string_view name, int argumentCount, ScalarFunction function) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  RegisteredFunction entry;
  entry.name = registryKey(name);
  entry.argumentCount = argumentCount;
  entry.function = std::move(function);
  // std::move is only a cast here: the key is built from entry.name before the assignment empties
  // the entry.
  r.functions[entry.name + "/" + std::to_string(argumentCount)] = std::move(entry);
  ++r.functionsVersion;
}

// Returns copies, so the caller can go through the list without the lock.
std::vector<RegisteredFunction> scalarFunctions() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::vector<RegisteredFunction> out;
  for (const auto& [key, entry] : r.functions) out.push_back(entry);
  return out;
}

// Reading this before scalarFunctions() is the careful order: a registration in between then shows
// up as a newer version later, while the other order would hide it.
uint64_t scalarFunctionsVersion() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.functionsVersion;
}

}  // namespace tolv::db
