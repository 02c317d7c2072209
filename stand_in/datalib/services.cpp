// The data library's services: the parameters object, the security object,
// the audit entries, the host's window list, folder creation, the system
// settings and the tag sets.
#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

#include "platform/datalib.h"
#include "platform/dictionary/seg_auditoria.h"
#include "stand_in/datalib/datalib_internal.h"
#include "platform/runtime/text.h"

namespace tolv {

ParametersClass XPARAM;
SecurityClass Security;

// ---------------------------------------------------------------- XPARAM

std::string ParametersClass::idOf(std::string_view name) { return sub(upper(clip(name)), 1, 20); }

std::optional<ParamEntry> ParametersClass::Find(std::string_view name) const {
  // Readers share the lock while Add and Clear take it alone. The entry is returned as a copy, so
  // it outlives a later Clear.
  std::shared_lock lock(mutex_);
  auto found = cache_.find(idOf(name));
  if (found == cache_.end()) return std::nullopt;
  return found->second;
}

bool ParametersClass::Add(ParamEntry entry) {
  // The id is normalised exactly as Find does it, so names that differ only in case or after the
  // 20th character are the same parameter.
  entry.id = idOf(entry.id);
  std::unique_lock lock(mutex_);
  // emplace does not overwrite: adding an id already present returns false and keeps the first
  // entry.
  return cache_.emplace(entry.id, entry).second;
}

size_t ParametersClass::Count() const {
  std::shared_lock lock(mutex_);
  return cache_.size();
}

std::vector<ParamEntry> ParametersClass::Entries() const {
  std::shared_lock lock(mutex_);
  std::vector<ParamEntry> entries;
  entries.reserve(cache_.size());
  for (const auto& [id, entry] : cache_) entries.push_back(entry);
  return entries;
}

void ParametersClass::Clear() {
  std::unique_lock lock(mutex_);
  cache_.clear();
}

// ---------------------------------------------------------------- SEG:AUDITAR

std::string SEG_AUDITAR(std::string_view entryId, std::string_view procedure, std::string_view caption,
                        uint8_t requestOrResponse) {
  // The audit must not disturb what the procedure holds in the buffer.
  const SEG_AUDITORIA_Record saved = SAUD;
  // Declared after the saved copy and therefore destroyed before it, so SAUD is put back on every
  // return below while the copy still exists.
  struct Restore {
    const SEG_AUDITORIA_Record& saved;
    ~Restore() { SAUD = saved; }
  } restore{saved};
  FileManager& file = ACCESS_SEG_AUDITORIA;
  if (file.UseFile() != 0) return "";
  std::string id = clip(entryId);
  // An empty id opens a new entry and returns its number; passing that number back later closes
  // the same entry. An empty result means failure in both cases.
  if (id.empty()) {
    Transaction transaction;
    if (!transaction.active()) {
      file.Errors().reportDataError(lastDataError());
      return "";
    }
    // The ids are numbers kept as text: the next one is the largest plus one.
    std::string next =
        SQL.FETCH(1, "SELECT MAX(CAST([Id_Auditoria] AS BIGINT)) FROM [Seg_Auditoria]");
    // The cast in the query makes the maximum numeric: as text "9" sorts above "10", and the next
    // id would come out as 10 a second time.
    id = std::to_string(longFromText(next) + 1);
    file.Clear();
    SAUD.Id_Auditoria = id;
    SAUD.Procedimiento = sub(procedure, 1, 100);
    SAUD.Ventana = sub(caption, 1, 200);
    SAUD.Usuario = toShort(Security.UserNumber());
    SAUD.Fecha_Inicio = today();
    SAUD.Hora_Inicio = clockTime();
    SAUD.Request = requestOrResponse;
    // The id is handed out only once the commit has succeeded, so a caller never holds the number
    // of an entry that was not stored.
    if (file.Insert() != 0 || transaction.commit() != 0) return "";
    return id;
  }
  file.Clear();
  SAUD.Id_Auditoria = id;
  if (file.Fetch(SAUD.PORID) != 0) {
    file.Errors().reportDataError(datalib::failure(DataOperation::Fetch, file.Label(), kErrRecordNotFound));
    return "";
  }
  // The fetch has loaded the opening row into SAUD, so only the closing fields are set here and
  // the start fields keep their values.
  SAUD.Fecha_Fin = today();
  SAUD.Hora_Fin = clockTime();
  SAUD.Response = requestOrResponse;
  if (file.Update() != 0) return "";
  return id;
}

// ---------------------------------------------------------------- the host's window list

namespace {

// Guards the list below, which all threads share; each entry carries the number of the thread that
// registered it.
std::mutex windowsMutex;
std::vector<RegisteredWindow> windows;

}  // namespace

void REGISTRARVENTANA(std::string_view procedure, std::string_view caption) {
  RegisteredWindow window{threadNumber(), std::string(procedure), std::string(caption)};
  std::lock_guard lock(windowsMutex);
  windows.push_back(std::move(window));
}

void DESREGISTRARVENTANA() {
  const int thread = threadNumber();
  std::lock_guard lock(windowsMutex);
  // Searches from the back, so a thread's latest window goes first. With entries of threads 1, 2,
  // 1, a call from thread 1 removes the third.
  auto last = std::find_if(windows.rbegin(), windows.rend(),
                           [thread](const RegisteredWindow& w) { return w.thread == thread; });
  // base() of a reverse iterator points one past its element, so it is advanced once before the
  // conversion. A thread with no window removes nothing.
  if (last != windows.rend()) windows.erase(std::next(last).base());
}

std::vector<RegisteredWindow> registeredWindows() {
  std::lock_guard lock(windowsMutex);
  return windows;
}

// ---------------------------------------------------------------- folders

int CREATEDIRECTORY(std::string_view folder) {
  // Cleared first so that an old error is not reported as this one. If the failure sets no errno,
  // EIO is returned, because 0 means success.
  errno = 0;
  if (createDirectory(folder)) return 0;
  return errno ? errno : EIO;
}

// ---------------------------------------------------------------- system settings

namespace {

std::mutex settingsMutex;
std::map<std::pair<std::string, std::string>, std::string> settings;

std::pair<std::string, std::string> settingKey(std::string_view section, std::string_view key) {
  // Reads and writes both build their key here, so upper and lower case name the same setting.
  return {upper(clip(section)), upper(clip(key))};
}

}  // namespace

std::string GETXSYS(std::string_view section, std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(settingsMutex);
  auto found = settings.find(settingKey(section, key));
  // The default applies only to a missing key; a setting stored as empty text is returned empty.
  return found != settings.end() ? found->second : std::string(defaultValue);
}

void setSystemSetting(std::string_view section, std::string_view key, std::string_view value) {
  std::lock_guard lock(settingsMutex);
  settings[settingKey(section, key)] = std::string(value);
}

void clearSystemSettings() {
  std::lock_guard lock(settingsMutex);
  settings.clear();
}

// ---------------------------------------------------------------- tag sets

void TagSet::clear() {
  ids_.clear();
  walk_ = 0;
}

void TagSet::add(std::string_view id) {
  // Duplicates are dropped and insertion order is kept, which is the order first() and next()
  // walk.
  if (!contains(id)) ids_.push_back(clip(id));
}

void TagSet::remove(std::string_view id) {
  std::string wanted = clip(id);
  ids_.erase(std::remove(ids_.begin(), ids_.end(), wanted), ids_.end());
}

bool TagSet::contains(std::string_view id) const {
  return std::find(ids_.begin(), ids_.end(), clip(id)) != ids_.end();
}

std::string TagSet::first() {
  walk_ = 0;
  return next();
}

std::string TagSet::next() {
  // An empty string marks the end of the walk, and further calls keep returning it until first()
  // restarts.
  if (walk_ >= ids_.size()) return "";
  return ids_[walk_++];
}

TagSet& tagSet(int number) {
  thread_local std::map<int, TagSet> sets;
  // Each thread has its own sets, and an unused number creates an empty one. The reference stays
  // valid when other sets are added, since map nodes do not move.
  return sets[number];
}

int32_t CNTTAG_POSM(int set) { return static_cast<int32_t>(tagSet(set).count()); }
std::string FSTTAG_POSM(int set) { return tagSet(set).first(); }
std::string NXTTAG_POSM(int set) { return tagSet(set).next(); }
int32_t CNTTAG_PTRM(int set) { return static_cast<int32_t>(tagSet(set).count()); }
uint8_t GETTAG_PTRM(int set, std::string_view id) { return tagSet(set).contains(id) ? 1 : 0; }
// Compares as decimal text, so 42 matches a tag stored as "42" but not "042".
uint8_t GETTAG_PTRM(int set, int64_t id) { return GETTAG_PTRM(set, std::to_string(id)); }

}  // namespace tolv
