// DynamicFileClass: the description's queues, the runtime file built from
// them, the copies into and out of it, and its declaration text.
#include "frame/data/dynamic_file.h"

#include <algorithm>
#include <map>

#include "platform/datalib.h"
#include "platform/os.h"

namespace tolv {

namespace {

// Text that clip reduces to nothing counts as not given. The callers use this for optional names,
// owners, drivers and pictures.
bool blank(std::string_view text) { return clip(text).empty(); }
// Looks for the word anywhere in the type, so "PDECIMAL" counts as a DECIMAL and "CSTRING" as a
// STRING. Only the type is put in capitals, so the word must be passed in capitals.
bool typeHas(std::string_view type, std::string_view word) { return upper(type).find(word) != std::string::npos; }
bool isGroup(std::string_view type) { return upper(clip(type)) == "GROUP"; }
// Positions in sub count from 1, so "INDEX" gives "I" and "KEY" gives "K".
std::string firstLetter(std::string_view text) { return sub(trimLeft(text), 1, 1); }

// However a copy ends (a stop message included): undoes its changes to the
// target unless they were committed, and closes what it opened.
class CopyGuard {
 public:
  // The values are bits and can be combined with |. A guard made with 0 does nothing, which is how
  // a copy leaves a source alone that its caller already had open.
  enum What { kRollBack = 1, kClose = 2 };
  CopyGuard(RuntimeDynamicFile& file, int what) : file_(file), what_(what) {}
  ~CopyGuard() {
    // After a successful commit this changes nothing, since the stores have dropped their
    // transaction by then. The same holds when begin was never reached or failed.
    if (what_ & kRollBack) file_.rollback();
    if (what_ & kClose) file_.close();
  }
  // A copied guard would roll back and close the same file a second time, perhaps while the copy
  // is still running.
  CopyGuard(const CopyGuard&) = delete;
  CopyGuard& operator=(const CopyGuard&) = delete;

 private:
  RuntimeDynamicFile& file_;
  int what_;
};

std::string errorLine(const RuntimeDynamicFile& f) {
  return std::to_string(f.errorCode()) + " " + f.errorText() + " " + std::to_string(f.fileErrorCode()) + " " +
         f.fileError();
}

}  // namespace

DynamicFileClass::DynamicFileClass() : RDYNF(std::make_unique<RuntimeDynamicFile>()) {}

DynamicFileClass::~DynamicFileClass() = default;

// Makes an empty runtime file when DetachFile has given the last one away, so that callers can
// hold a reference without testing a pointer.
RuntimeDynamicFile& DynamicFileClass::file() {
  if (!RDYNF) RDYNF = std::make_unique<RuntimeDynamicFile>();
  return *RDYNF;
}

// ---------------------------------------------------------------- the description

void DynamicFileClass::AddField(const DynamicFieldRecord& field) { FIELDQ.push_back(field); }

void DynamicFileClass::AddKeyField(std::string_view key, std::string_view field, uint8_t ascending, uint8_t position) {
  // The first key with this label gets the component. Trailing blanks do not count in the
  // comparison but case does, unlike in fieldNumber, which ignores case.
  auto k = std::find_if(KEYQ.begin(), KEYQ.end(), [&](const DynamicKeyRecord& r) { return clip(r.LABEL) == clip(key); });
  if (k == KEYQ.end()) return;
  // A numeric text is taken as a field number and nothing else, so "3" finds the field with
  // FIELDNBR 3 and never a field labelled "3".
  const bool byNumber = isNumeric(field);
  const int64_t number = byNumber ? longFromText(field) : 0;
  auto f = std::find_if(FIELDQ.begin(), FIELDQ.end(), [&](const DynamicFieldRecord& r) {
    return byNumber ? r.FIELDNBR == number : clip(r.LABEL) == clip(field);
  });
  if (f == FIELDQ.end()) return;
  // The component keeps both label and number: BuildStructure passes the number on to the runtime
  // key, and DeclarationText writes the label.
  DynamicKeyFieldRecord component{f->LABEL, f->FIELDNBR, ascending, position};
  // Keeps the components in RANK order whatever order they are added in. With ranks 1 and 3
  // present, a new 2 goes between them; a second 2 goes after the first.
  auto at = std::upper_bound(k->FIELDQ.begin(), k->FIELDQ.end(), component,
                             [](const DynamicKeyFieldRecord& a, const DynamicKeyFieldRecord& b) { return a.RANK < b.RANK; });
  k->FIELDQ.insert(at, component);
}

void DynamicFileClass::AddKey(const DynamicKeyDescription& key) {
  DynamicKeyRecord record;
  // Assigns the base part alone, so the new key starts without components. AddKeyField looks the
  // key up in KEYQ, so it has to be called after this.
  static_cast<DynamicKeyDescription&>(record) = key;
  KEYQ.push_back(std::move(record));
}

void DynamicFileClass::AddMemo(const DynamicMemoRecord& memo) { MEMOQ.push_back(memo); }

// Empties the queues only. The runtime file, STRUCTCREATED and attributes such as the name, driver
// and owner stay as they are, so CreateFromFile resets the flag itself.
void DynamicFileClass::ClearDefinition() {
  FIELDQ.clear();
  MEMOQ.clear();
  for (DynamicKeyRecord& key : KEYQ) key.FIELDQ.clear();
  KEYQ.clear();
}

// Appends to FIELDQ, so both callers clear the description first. Numbers run from 1 in the order
// of the file's fields, which is also how key parts and OVER refer to them.
void DynamicFileClass::describeFields(const RuntimeDynamicFile& from) {
  for (size_t i = 0; i < from.fields.size(); ++i) {
    const DynamicField& f = from.fields[i];
    DynamicFieldRecord r;
    r.FIELDNBR = static_cast<int32_t>(i) + 1;
    r.LABEL = f.label;
    r.NAME = f.name;
    r.TYPE = f.type;
    r.PICTURE = f.picture;
    r.OVER = f.over;
    r.DIM = f.dim;
    r.SIZE = f.size;
    r.PLACES = typeHas(f.type, "DECIMAL") ? f.places : 0;
    r.FIELDS = isGroup(f.type) ? f.fields : 0;
    FIELDQ.push_back(std::move(r));
  }
}

void DynamicFileClass::ApplyKeyFields(DynamicKey& key, const std::vector<DynamicKeyFieldRecord>& components) {
  // Components are applied only while BuildStructure is at work: it sets the flag to 0 at its
  // start and to 1 when everything is in place. A call at another time on a built structure
  // changes nothing.
  if (STRUCTCREATED != 0) return;
  for (const DynamicKeyFieldRecord& c : components) {
    if (c.RANK < 1) continue;
    // Ranks count from 1 and parts from 0. Ranks 1 and 3 make three parts, the middle one left at
    // its defaults; when two components share a rank, the later one replaces the earlier.
    if (key.parts.size() < c.RANK) key.parts.resize(c.RANK);
    key.parts[c.RANK - 1] = DynamicKeyPart{c.FIELDNBR, c.ASCENDING != 0};
  }
}

void DynamicFileClass::BuildStructure() {
  // A new runtime file: until it is built, the structure is not there, so a
  // rebuild defines the keys with their components again.
  RDYNF = std::make_unique<RuntimeDynamicFile>();
  STRUCTCREATED = 0;
  RuntimeDynamicFile& f = *RDYNF;

  // A file set in SFILEDRIVER wins over SDRIVER here, whereas CreateFromSQL turns to it only when
  // SDRIVER is blank.
  f.driver = SFILEDRIVER != nullptr ? SFILEDRIVER->driver : clip(SDRIVER.value_or(""));
  const bool memory = upper(clip(f.driver)) == "MEMORY";
  // A table in memory exists only after something has created it, so the create attribute is set
  // whatever BCREATE says.
  f.create = memory ? 1 : BCREATE;
  f.reclaim = BRECLAIM;
  f.oem = BOEM;
  f.locale = ULOCALE;
  f.codePage = UCODEPAGE;
  f.owner = SOWNER ? clip(*SOWNER) : std::string();
  // Encryption goes with an owner: without SOWNER the runtime file gets 0 even when BENCRYPT is
  // set.
  f.encrypt = SOWNER ? BENCRYPT : 0;
  f.driverString = SDRIVERSTRING ? clip(*SDRIVERSTRING) : std::string();
  if (SNAME) f.name = *SNAME;
  f.prefix = SPREFIX.value_or("");

  // Fields in number order, renumbered 1, 2, ...; the numbers that key
  // components and fields over others hold follow the renumbering.
  std::stable_sort(FIELDQ.begin(), FIELDQ.end(),
                   [](const DynamicFieldRecord& a, const DynamicFieldRecord& b) { return a.FIELDNBR < b.FIELDNBR; });
  // Maps old numbers to new ones. Fields numbered 5, 9 and 9 become 1, 2 and 3, and a reference to
  // 9 becomes 2, because emplace keeps the first entry for a number.
  std::map<int32_t, int32_t> renumbered;
  for (size_t i = 0; i < FIELDQ.size(); ++i) renumbered.emplace(FIELDQ[i].FIELDNBR, static_cast<int32_t>(i) + 1);
  // A number that no field has is passed through unchanged; for a key component, fixFormat then
  // refuses it if it lies outside the fields.
  auto renumber = [&](int32_t number) {
    auto it = renumbered.find(number);
    return it == renumbered.end() ? number : it->second;
  };
  for (size_t i = 0; i < FIELDQ.size(); ++i) {
    DynamicFieldRecord& r = FIELDQ[i];
    DynamicField field;
    field.label = r.LABEL;
    if (!blank(r.NAME)) field.name = r.NAME;
    field.type = r.TYPE;
    field.size = r.SIZE;
    if (typeHas(r.TYPE, "DECIMAL")) field.places = r.PLACES;
    if (isGroup(r.TYPE)) field.fields = r.FIELDS;
    field.dim = r.DIM;
    // The new number is written back to the queue as well. With fields 5 and 9, the second lying
    // over 5, the second becomes field 2 and its OVER becomes 1.
    if (r.OVER != 0) r.OVER = renumber(r.OVER);
    field.over = r.OVER;
    if (!blank(r.PICTURE)) field.picture = r.PICTURE;
    f.fields.push_back(std::move(field));
  }
  // This has to come before the loop that makes the runtime keys, since ApplyKeyFields copies the
  // numbers as they stand.
  for (DynamicKeyRecord& key : KEYQ)
    for (DynamicKeyFieldRecord& c : key.FIELDQ) c.FIELDNBR = renumber(c.FIELDNBR);
  // From here on the queue counts as the runtime file does, so building again without changes maps
  // each number to itself.
  for (size_t i = 0; i < FIELDQ.size(); ++i) FIELDQ[i].FIELDNBR = static_cast<int32_t>(i) + 1;

  // Keys with equal KEYNBR keep the order in which they were added.
  std::stable_sort(KEYQ.begin(), KEYQ.end(),
                   [](const DynamicKeyRecord& a, const DynamicKeyRecord& b) { return a.KEYNBR < b.KEYNBR; });
  for (const DynamicKeyRecord& r : KEYQ) {
    DynamicKey key;
    key.index = upper(r.TYPE) != "K";
    key.label = r.LABEL;
    key.name = blank(r.NAME) ? std::string() : r.NAME;
    key.nocase = r.NOCASE != 0;
    key.opt = r.OPT != 0;
    key.primary = r.PRIMARY != 0;
    key.dup = r.DUP != 0;
    ApplyKeyFields(key, r.FIELDQ);
    f.keys.push_back(std::move(key));
  }

  for (const DynamicMemoRecord& r : MEMOQ) {
    DynamicMemo memo;
    memo.label = r.LABEL;
    memo.blob = upper(r.TYPE) != "M";
    memo.binary = r.BINARY != 0;
    if (!memo.blob) memo.size = r.SIZE;
    memo.name = r.NAME;
    f.memos.push_back(std::move(memo));
  }
  // Set last, because ApplyKeyFields does nothing once the flag is on.
  STRUCTCREATED = 1;
}

// Builds the structure first when there is none. An error is both shown and returned; Open and
// FillTo drop the result, as opening a file whose format is not yet fixed runs the same checks
// again.
int32_t DynamicFileClass::FixFormat() {
  if (STRUCTCREATED == 0) BuildStructure();
  RuntimeDynamicFile& f = file();
  int rc = f.fixFormat();
  if (rc != 0)
    message("FileError() = " + f.fileError() + "|FileERRORCODE() = " + std::to_string(f.fileErrorCode()),
            "FixFormat - FIXFORMAT");
  return rc;
}

int32_t DynamicFileClass::CreateFromSQL(std::string_view statement) {
  if (blank(SDRIVER.value_or("")) && SFILEDRIVER == nullptr) return kDynNoDriver;
  if (blank(SOWNER.value_or(""))) return kDynNoOwner;
  RuntimeDynamicFile& f = file();
  f.driver = SFILEDRIVER != nullptr && blank(SDRIVER.value_or("")) ? SFILEDRIVER->driver : clip(SDRIVER.value_or(""));
  f.owner = clip(*SOWNER);
  if (SDRIVERSTRING) f.driverString = clip(*SDRIVERSTRING);
  // Returns before the queues are touched, so a statement that cannot be prepared leaves the
  // description as it was.
  if (int rc = f.defineFromStatement(clip(statement))) return rc;
  if (int rc = f.fixFormat())
    message("ERRORCODE = " + std::to_string(rc) + "|FileError() = " + f.fileError(), "CreateFromSQL - FIXFORMAT");
  ClearDefinition();
  // The reverse of BuildStructure: here the runtime file comes first and the queues are filled
  // from it.
  describeFields(f);
  // CopyFrom reads this flag, as rows of a statement need no opening of the source. STRUCTCREATED
  // is not set here; a later BuildStructure makes a new runtime file from the queues, which no
  // longer holds the statement.
  CREATEDFROMSQL = 1;
  return 0;
}

void DynamicFileClass::CreateFromFile(RuntimeDynamicFile& from) {
  ClearDefinition();
  // With the flag off, the setters below change only the description and leave the runtime file of
  // an earlier structure alone.
  STRUCTCREATED = 0;
  SetDriver(from.driver);
  BCREATE = from.create;
  BRECLAIM = from.reclaim;
  BENCRYPT = from.encrypt;
  BOEM = from.oem;
  ULOCALE = from.locale;
  UCODEPAGE = from.codePage;
  // A blank owner or name in the source leaves the value set earlier on this object in place.
  if (!blank(from.owner)) SetOwner(from.owner);
  if (!blank(from.name)) SetName(from.name);
  describeFields(from);
  for (const DynamicMemo& m : from.memos) {
    DynamicMemoRecord r;
    r.TYPE = m.blob ? "B" : "M";
    if (!m.blob) r.SIZE = m.size;
    r.LABEL = m.label;
    r.NAME = m.name;
    r.BINARY = m.binary ? 1 : 0;
    MEMOQ.push_back(std::move(r));
  }
  for (size_t k = 0; k < from.keys.size(); ++k) {
    const DynamicKey& key = from.keys[k];
    DynamicKeyDescription d;
    d.KEYNBR = static_cast<int32_t>(k) + 1;
    d.TYPE = firstLetter(key.index ? "INDEX" : "KEY");
    d.LABEL = key.label;
    if (!blank(key.name)) d.NAME = key.name;
    d.NOCASE = key.nocase;
    d.OPT = key.opt;
    d.PRIMARY = key.primary;
    d.DUP = key.dup;
    AddKey(d);
    // Part 0 gets position 1. The field is passed as a numeric text, which matches the numbers
    // describeFields has just given; the key is found by its label, so labels have to tell the
    // keys apart.
    for (size_t c = 0; c < key.parts.size(); ++c)
      AddKeyField(key.label, std::to_string(key.parts[c].field), key.parts[c].ascending ? 1 : 0,
                  static_cast<uint8_t>(c + 1));
  }
  BuildStructure();
}

// ---------------------------------------------------------------- copies

void DynamicFileClass::copyRecord(const RuntimeDynamicFile& from, RuntimeDynamicFile& to, bool wholeRecord) {
  // Clearing first gives fields without a counterpart in the source an empty text or a zero
  // instead of the value of the previous row. Memos go by position in both ways of copying.
  to.clearRecord();
  for (size_t m = 0; m < to.memoValues.size() && m < from.memoValues.size(); ++m) to.memoValues[m] = from.memoValues[m];
  if (wholeRecord) {
    // The same structure under another driver or name: field by position.
    for (size_t i = 0; i < to.record.size() && i < from.record.size(); ++i)
      to.record[i] = to.normalised(static_cast<int>(i) + 1, from.record[i]);
    return;
  }
  // Matches by label, so order and number of fields may differ. Each value is brought to the
  // target field's form: "ABCDE" arrives in a STRING(3) as "ABC".
  for (size_t i = 0; i < to.fields.size(); ++i) {
    int n = from.fieldNumber(to.fields[i].label);
    if (n != 0 && static_cast<size_t>(n) <= from.record.size())
      to.record[i] = to.normalised(static_cast<int>(i) + 1, from.record[static_cast<size_t>(n) - 1]);
  }
}

int32_t DynamicFileClass::CopyFrom(DynamicFileClass& other) {
  // The other description is added to whatever this object already holds, not put in its place.
  FIELDQ.insert(FIELDQ.end(), other.FIELDQ.begin(), other.FIELDQ.end());
  // The key is taken by value, so sorting its components does not touch the other object.
  for (DynamicKeyRecord key : other.KEYQ) {
    std::stable_sort(key.FIELDQ.begin(), key.FIELDQ.end(),
                     [](const DynamicKeyFieldRecord& a, const DynamicKeyFieldRecord& b) { return a.RANK < b.RANK; });
    KEYQ.push_back(std::move(key));
  }
  MEMOQ.insert(MEMOQ.end(), other.MEMOQ.begin(), other.MEMOQ.end());
  BuildStructure();
  if (STRUCTCREATED == 0) return kDynNoStructure;
  if (int rc = FixFormat()) return rc;
  RuntimeDynamicFile& to = file();
  // Creating also empties a stored file of that name, and it happens before begin, so the rollback
  // further down does not bring such older rows back.
  if (int rc = to.createFile()) return rc;
  if (int rc = to.open(kAccessShared)) return rc;

  RuntimeDynamicFile* from = other.GetFile();
  if (from == nullptr) return kDynNoStructure;
  // A file that is not open is opened for the copy, so that a closed source
  // is not taken for an empty one.
  const bool openedHere = other.CREATEDFROMSQL == 0 && !from->isOpen();
  if (openedHere)
    if (int rc = from->open(kAccessShared)) return rc;
  CopyGuard source(*from, openedHere ? CopyGuard::kClose : 0);
  // A statement is read from where it stands; any other source is put back to its first row.
  if (other.CREATEDFROMSQL == 0)
    if (int rc = from->set()) return rc;

  // Declared after the source's guard and so destroyed before it: the target is rolled back first,
  // then the source is closed.
  CopyGuard target(to, CopyGuard::kRollBack);
  if (int rc = to.begin()) return rc;
  for (;;) {
    int rc = from->next();
    if (rc == kErrRecordNotAvailable) break;
    if (rc != 0) return rc;
    to.clearRecord();
    // Values travel by label through the two record buffers, and SetFieldValue brings them to the
    // form of this object's field.
    for (const DynamicFieldRecord& field : other.FIELDQ)
      if (const std::string* value = other.GetField(field.LABEL)) SetFieldValue(field.LABEL, *value);
    if (int added = to.add()) return added;
  }
  return to.commit();
}

int32_t DynamicFileClass::FillFrom(RuntimeDynamicFile& source, uint8_t wholeRecord) {
  // The source's structure is taken over only when this object has none; a structure built earlier
  // stays and its fields are then filled.
  if (STRUCTCREATED == 0) CreateFromFile(source);
  if (STRUCTCREATED == 0) return kDynNoStructure;
  if (int rc = FixFormat()) return rc;
  RuntimeDynamicFile& to = file();
  int rc = to.open(kAccessShared);
  // Only a missing file is created. Other errors, such as one that is open elsewhere, go back to
  // the caller.
  if (rc == kErrFileNotFound) {
    if (int created = to.createFile()) return created;
    rc = to.open(kAccessShared);
  }
  if (rc != 0) return rc;

  const bool openedHere = !source.isOpen();
  if (openedHere)
    if (int opened = source.open(kAccessShared)) return opened;
  CopyGuard from(source, openedHere ? CopyGuard::kClose : 0);

  // The old records go only when the new ones are all in.
  CopyGuard target(to, CopyGuard::kRollBack);
  if (int begun = to.begin()) return begun;
  // Runs inside the transaction, so the rollback can bring the old rows back. It refuses a file
  // that another object has open, which also stops a copy of a file onto itself.
  if (int emptied = to.emptyFile()) return emptied;
  if (int set = source.set()) return set;
  for (;;) {
    int read = source.next();
    if (read == kErrRecordNotAvailable) break;
    if (read != 0) return read;
    copyRecord(source, to, wholeRecord == 1);
    if (int added = to.add()) return added;
  }
  return to.commit();
}

int32_t DynamicFileClass::FillTo(RuntimeDynamicFile& target, uint8_t wholeRecord) {
  if (STRUCTCREATED == 0) return 0;
  FixFormat();
  RuntimeDynamicFile& from = file();
  int rc = from.open(kAccessShared);
  if (rc == kErrFileNotFound) {
    if (from.createFile() != 0)
      stop("Error Creating " + std::to_string(from.errorCode()) + " " + from.errorText() + " " + from.name);
    rc = from.open(kAccessShared);
  }
  if (rc != 0) stop("FillTo : Error Opening " + errorLine(from));

  // Taken exclusively, so that no other file object can open the target while its rows are being
  // replaced.
  rc = target.open(kAccessExclusive);
  if (rc == kErrFileNotFound) {
    if (target.createFile() != 0) stop("FillTo : Error Creating Source File|" + errorLine(target));
    rc = target.open(kAccessExclusive);
  }
  if (rc != 0) return rc;

  // The target keeps its records unless every new one is in.
  CopyGuard guard(target, CopyGuard::kRollBack | CopyGuard::kClose);
  if (int begun = target.begin()) return begun;
  if (int emptied = target.emptyFile()) return emptied;
  target.stream();

  // Holds the first read error. While it is 0 the copy goes on to keys and commit; otherwise both
  // are skipped and the guard undoes the rows.
  int pending = from.set();
  while (pending == 0) {
    int read = from.next();
    if (read == kErrRecordNotAvailable) break;
    if (read != 0) {
      pending = read;
      break;
    }
    copyRecord(from, target, wholeRecord == 1);
    // Rows are appended without a key check; buildKeys below checks them together. FillFrom uses
    // add instead, which checks row by row.
    if (target.append() != 0)
      stop("Error Appending " + std::to_string(target.errorCode()) + " " + target.errorText());
  }
  if (pending == 0 && target.records() > 0 && target.buildKeys() != 0)
    stop("Error Building " + clip(target.name) + " : " + std::to_string(target.errorCode()) + " " + target.errorText());
  if (pending == 0) pending = target.commit();
  target.flush();
  return pending;
}

int32_t DynamicFileClass::Open() {
  if (STRUCTCREATED == 0) return 0;
  FixFormat();
  RuntimeDynamicFile& f = file();
  if (int rc = f.open(kAccessShared))
    stop("Error Opening " + std::to_string(rc) + " " + f.errorText());
  return 0;
}

void DynamicFileClass::describeAs(RuntimeDynamicFile& file, std::string_view driver, std::string_view name,
                                  std::string_view owner, uint8_t useFileName, uint8_t useFileOwner) {
  // Builds the structure, so the setters after it change the description and the runtime file
  // together. The file's own name and owner are taken over here too.
  CreateFromFile(file);
  SetDriver(driver);
  // With useFileName 1 or a blank name the file's own name is used; the given name counts only
  // when neither applies.
  SetName(useFileName == 1 || blank(name) ? std::string_view(file.name) : name);
  if (useFileOwner != 1 && !blank(owner)) SetOwner(owner);
}

void DynamicFileClass::LoadFrom(RuntimeDynamicFile& target, std::string_view driver, std::string_view name,
                                std::string_view owner, uint8_t useFileName, uint8_t useFileOwner) {
  const bool wasOpen = target.isOpen();
  const int mode = target.accessMode();
  // FillTo needs the target exclusively, and open on a file that is already open keeps its old
  // mode. So it is closed here and opened again at the end in the mode it had.
  target.close();
  describeAs(target, driver, name, owner, useFileName, useFileOwner);
  FillTo(target, 1);
  Close();
  if (wasOpen) target.open(mode);
}

void DynamicFileClass::SaveTo(RuntimeDynamicFile& source, std::string_view driver, std::string_view name,
                              std::string_view owner, uint8_t useFileName, uint8_t useFileOwner) {
  const bool wasOpen = source.isOpen();
  // Opened here rather than in FillFrom, which would close what it opened; this way the source
  // stays open until the end and is closed only if it was closed before.
  if (!wasOpen) source.open(kAccessShared);
  describeAs(source, driver, name, owner, useFileName, useFileOwner);
  FillFrom(source, 1);
  Close();
  if (!wasOpen) source.close();
}

void DynamicFileClass::CacheInMemory(RuntimeDynamicFile& target, std::string_view driver, std::string_view name,
                                     std::string_view owner, uint8_t useFileDriver) {
  if (upper(clip(target.driver)) == "MEMORY") return;
  // Read before the driver is overwritten below, since the rows have to be fetched with the old
  // one.
  const std::string sourceDriver = useFileDriver == 0 && !blank(driver) ? std::string(driver) : target.driver;
  // Closing drops the store made for the old driver; a store that is in place would go on being
  // used after the change of driver.
  target.close();
  target.driver = "MEMORY";
  Trace("Caching " + target.name);
  // The structure is taken from the file, which now says MEMORY, and describeAs then puts the
  // source driver on this object's side. As the file was closed above, LoadFrom leaves it closed.
  LoadFrom(target, sourceDriver, name, owner, 0, 0);
}

// ---------------------------------------------------------------- fields, names, the rest

std::string* DynamicFileClass::GetField(std::string_view label) {
  if (!RDYNF) return nullptr;
  int n = RDYNF->fieldNumber(label);
  // The record can be shorter than the field list until clearRecord has sized it. The pointer
  // returned is into the record buffer and does not outlast the next row read.
  if (n == 0 || static_cast<size_t>(n) > RDYNF->record.size()) return nullptr;
  return &RDYNF->record[static_cast<size_t>(n) - 1];
}

void DynamicFileClass::GetFieldValue(std::string_view label, VarRef target) {
  const std::string* value = GetField(label);
  if (value == nullptr || !target.bound()) return;
  // Dates and times pass as whole numbers, text as it is, and other kinds as decimals.
  switch (target.kind()) {
    case VarRef::Kind::Text: target.setText(*value); break;
    case VarRef::Kind::Date:
    case VarRef::Kind::Time: target.setInt(longFromText(*value)); break;
    default: target.setDecimal(numberFromText(*value)); break;
  }
}

void DynamicFileClass::SetFieldValue(std::string_view label, std::string_view value) {
  if (!RDYNF) return;
  int n = RDYNF->fieldNumber(label);
  if (n == 0 || static_cast<size_t>(n) > RDYNF->record.size()) return;
  // Unlike a write through the pointer from GetField, this cuts, rounds or converts the value as
  // the field's type asks.
  RDYNF->record[static_cast<size_t>(n) - 1] = RDYNF->normalised(n, value);
}

void DynamicFileClass::SetDriver(std::string_view driver) {
  SDRIVER = clip(driver);
  // Once the structure is built the runtime file holds its own copy of the driver, so both have to
  // change. SetName and SetOwner do the same.
  if (STRUCTCREATED == 1) file().driver = *SDRIVER;
}

void DynamicFileClass::SetName(std::string_view name) {
  SNAME = clip(name);
  if (STRUCTCREATED == 1) file().name = *SNAME;
}

void DynamicFileClass::SetOwner(std::string_view owner) {
  std::string clipped = clip(owner);
  // A blank owner removes the attribute, so that DeclarationText writes no OWNER and
  // BuildStructure turns encryption off.
  if (clipped.empty())
    SOWNER.reset();
  else
    SOWNER = std::move(clipped);
  if (STRUCTCREATED == 1) file().owner = SOWNER.value_or("");
}

void DynamicFileClass::Close() {
  if (!RDYNF) return;
  RDYNF->close();
  // The structure stays, but its format has to be fixed again; the next open does that by itself.
  RDYNF->unfixFormat();
}

void DynamicFileClass::Trace(std::string_view text) { debuggerOutput(sub(text, 1, 254)); }

std::string DynamicFileClass::DeclarationText() {
  constexpr size_t kLimit = 4096;
  std::string text;
  // Each piece goes after the text so far without its trailing blanks; what
  // passes the limit is cut.
  auto put = [&](std::string_view piece) {
    // Clipping removes the trailing blanks of the text so far, so padding must be in the same
    // piece as what follows it, as the labels and types below are.
    text = clip(text);
    text += piece;
    if (charLength(text) > kLimit) text = sub(text, 1, kLimit);
  };
  // Cuts or pads the label to 25 characters, so that the words after it start in column 26.
  auto label = [](std::string_view l) { return fit(sub(l, 1, 25), 25); };
  const std::string eol = "\r\n";

  put(std::string(25, ' ') + "FILE");
  put(",DRIVER('" + clip(SDRIVER.value_or("")));
  // The option string is a second quoted argument: the driver's quote is
  // closed before it, so the attribute reads DRIVER('X', 'options').
  if (SDRIVERSTRING) put("', '" + clip(*SDRIVERSTRING));
  put("')");
  put(",PRE(" + clip(SPREFIX.value_or("")) + ")");
  if (BCREATE == 1) put(",CREATE");
  if (BRECLAIM != 0) put(",RECLAIM");
  if (BENCRYPT != 0) put(",ENCRYPT");
  if (BOEM != 0) put(",OEM");
  // A zero is left out but its comma stays: locale 0 with code page 1252 gives ",LOCALE(,1252)".
  if (ULOCALE != 0 || UCODEPAGE != 0)
    put(",LOCALE(" + (ULOCALE != 0 ? std::to_string(ULOCALE) : std::string()) + "," +
        (UCODEPAGE != 0 ? std::to_string(UCODEPAGE) : std::string()) + ")");
  if (SNAME) put(",NAME('" + clip(*SNAME) + "')");
  if (SOWNER) put(",OWNER('" + clip(*SOWNER) + "')");
  put(eol);

  for (const DynamicKeyRecord& key : KEYQ) {
    put(label(key.LABEL) + (key.TYPE == "K" ? "KEY(" : "INDEX("));
    // Writes the components in queue order with their direction, such as "+A,-B".
    for (size_t c = 0; c < key.FIELDQ.size(); ++c)
      put((c ? "," : "") + std::string(key.FIELDQ[c].ASCENDING ? "+" : "-") + clip(key.FIELDQ[c].FIELDLABEL));
    put(")");
    if (key.DUP) put(",DUP");
    if (key.NOCASE) put(",NOCASE");
    if (key.OPT) put(",OPT");
    if (key.PRIMARY) put(",PRIMARY");
    if (!blank(key.NAME)) put(",NAME(" + clip(key.NAME) + ")");
    put(eol);
  }

  for (const DynamicMemoRecord& memo : MEMOQ) {
    put(label(memo.LABEL) + (memo.TYPE == "M" ? "MEMO(" + std::to_string(memo.SIZE) + ")" : std::string("BLOB")));
    if (memo.BINARY == 1) put(" ,BINARY");
    if (!blank(memo.NAME)) put(" ,NAME(" + clip(memo.NAME) + ")");
    put(eol);
  }

  // Six letters and 19 blanks make 25 characters, in line with the padded labels.
  put("Record" + std::string(19, ' ') + "RECORD,PRE()");
  put(eol);
  for (const DynamicFieldRecord& field : FIELDQ) {
    put(label(field.LABEL) + clip(field.TYPE));
    // A picture takes the place of the size. DECIMAL with size 7 and places 2 gives
    // "DECIMAL(7,2)", and a STRING of 20 without places gives "STRING(20)".
    if (typeHas(field.TYPE, "DECIMAL") || typeHas(field.TYPE, "STRING"))
      put("(" + (blank(field.PICTURE) ? std::to_string(field.SIZE) : clip(field.PICTURE)) +
          (field.PLACES != 0 ? "," + std::to_string(field.PLACES) : std::string()) + ")");
    if (!blank(field.NAME)) put(",NAME(" + clip(field.NAME) + ")");
    if (field.OVER != 0) {
      // Named by the label of the field it lies over, as a declaration does.
      auto over = std::find_if(FIELDQ.begin(), FIELDQ.end(),
                               [&](const DynamicFieldRecord& r) { return r.FIELDNBR == field.OVER; });
      if (over != FIELDQ.end()) put(",OVER(" + clip(over->LABEL) + ")");
    }
    if (field.DIM != 0) put(",DIM(" + std::to_string(field.DIM) + ")");
    put(eol);
  }
  put("    END");
  put(eol);
  return text;
}

}  // namespace tolv
