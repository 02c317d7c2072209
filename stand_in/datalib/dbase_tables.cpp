// The data library's dBase tables: DbaseFileManager over shapelib's DBF
// interface, and the legacy DOS system's article table ZGV02ART with its
// field definitions. The file is locked with flock beside shapelib's own
// handle (shared for Open, exclusive for OpenExclusive), so that another
// manager, thread or program that holds it is seen, and the file never
// changes under an exclusive opener.
#include <fcntl.h>
#include <shapefil.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/datalib.h"
#include "platform/dictionary/zgv02art.h"
#include "platform/runtime.h"
#include "stand_in/datalib/datalib_internal.h"

namespace tolv {

namespace {

// The language driver byte of code page 1252 (ANSI Windows), so that a
// reader decodes the texts as they were written.
constexpr const char* kCodePage = "LDID/87";

std::string reason(int e) { return std::strerror(e); }

// The number as the field holds it: rounded half away from zero to the
// field's decimals and right-aligned in its width; nullopt when it needs
// more characters than the field has.
std::optional<std::string> numberText(double value, const DbaseField& field) {
  // The first test is true only for NaN. It and numbers beyond 1e30 are refused as not fitting,
  // before any conversion is tried.
  if (value != value || value > 1e30 || value < -1e30) return std::nullopt;
  // Going through 9 places first removes binary noise: 1.005 is held as slightly less, yet with
  // two decimals it gives 1.01 and not 1.00.
  const std::string text = Decimal::fromDouble(value, 9).rounded(field.decimals).toString();
  // The sign and the decimal point take room too: in a width of 3, "100" fits while "-100" does
  // not.
  if (text.size() > static_cast<size_t>(field.width)) return std::nullopt;
  return std::string(static_cast<size_t>(field.width) - text.size(), ' ') + text;
}

DBFHandle createFile(const std::string& path, const std::vector<DbaseField>& fields) {
  DBFHandle dbf = DBFCreateEx(path.c_str(), kCodePage);
  if (!dbf) return nullptr;
  for (const DbaseField& f : fields) {
    const DBFFieldType type = f.type == 'N' ? (f.decimals > 0 ? FTDouble : FTInteger) : FTString;
    if (DBFAddField(dbf, f.name.c_str(), type, f.width, f.type == 'N' ? f.decimals : 0) < 0) {
      DBFClose(dbf);
      return nullptr;
    }
  }
  return dbf;
}

}  // namespace

struct DbaseFileManager::Handle {
  std::string path;
  DBFHandle dbf = nullptr;
  int lockFd = -1;
  bool exclusive = false;
  std::vector<int> index;  // each field's column in the file
  int next = 0;            // the record Next reads

  // The table is closed before the descriptor because shapelib writes what it still holds when
  // closing, and closing lockFd gives up the lock.
  ~Handle() {
    if (dbf) DBFClose(dbf);
    if (lockFd >= 0) ::close(lockFd);
  }
};

DbaseFileManager::DbaseFileManager(std::string label, std::string fileName, std::vector<DbaseField> fields)
    : TableManager(std::move(label)), fileName_(std::move(fileName)), fields_(std::move(fields)) {}

DbaseFileManager::~DbaseFileManager() = default;

int DbaseFileManager::failWith(DataOperation operation, int code, std::string message, bool report) {
  // The failure is kept as the thread's last error in every case and shown through Errors() only
  // when asked. The code comes back so that callers can return it in the same statement.
  DataError error = datalib::failure(operation, Label(), code);
  error.engineMessage = std::move(message);
  datalib::keepError(error);
  if (report) Errors().reportDataError(error);
  return code;
}

// Open reports its failures itself; OpenExclusive leaves that to the caller, who still finds the
// error kept for the thread.
int DbaseFileManager::Open() { return openAs(false, true); }

int DbaseFileManager::OpenExclusive() { return openAs(true, false); }

int DbaseFileManager::openAs(bool exclusive, bool report) {
  if (IsOpen()) {
    // A shared opening is not turned into an exclusive one. The other way round works: a plain
    // Open on an exclusive handle just adds to the count.
    if (exclusive && !handle_->exclusive)
      return failWith(DataOperation::Open, kErrAccessDenied, clip(fileName_) + ": abierto sin exclusividad", report);
    ++openCount_;
    return succeed();
  }
  // The handle stays local until everything has succeeded, so each early return below closes the
  // table and drops the lock through its destructor.
  auto h = std::make_unique<Handle>();
  h->path = mapPath(clip(fileName_));
  const std::string shown = clip(fileName_);
  if (!fileExists(h->path)) {
    DBFHandle made = createFile(h->path, fields_);
    if (!made) return failWith(DataOperation::Open, kErrAccessDenied, shown + ": " + reason(errno), report);
    // A new file is closed at once and then takes the same path as an existing one, lock included.
    DBFClose(made);
  }
  h->lockFd = ::open(h->path.c_str(), O_RDWR | O_CLOEXEC);
  if (h->lockFd < 0) return failWith(DataOperation::Open, kErrAccessDenied, shown + ": " + reason(errno), report);
  // LOCK_NB makes a held file fail at once instead of waiting. The lock belongs to this
  // descriptor, so a second manager in the same process is refused as well.
  if (::flock(h->lockFd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
    return failWith(DataOperation::Open, kErrAccessDenied,
                    shown + ": " + (errno == EWOULDBLOCK ? std::string("otro programa lo tiene abierto") : reason(errno)),
                    report);
  // Opened only after the lock is held, because shapelib reads the header, with the record count,
  // at this point.
  h->dbf = DBFOpen(h->path.c_str(), "rb+");
  if (!h->dbf)
    return failWith(DataOperation::Open, kErrAccessDenied, shown + ": no es una tabla dBase que se pueda abrir", report);
  for (const DbaseField& f : fields_) {
    // Columns are found by name, so the file may hold them in another order or have extra ones; a
    // missing one refuses the opening.
    const int at = DBFGetFieldIndex(h->dbf, f.name.c_str());
    if (at < 0)
      return failWith(DataOperation::Open, kErrAccessDenied, shown + ": le falta el campo " + f.name, report);
    h->index.push_back(at);
  }
  h->exclusive = exclusive;
  handle_ = std::move(h);
  openCount_ = 1;
  return succeed();
}

int DbaseFileManager::Close() {
  if (!IsOpen()) return succeed();
  // Openings are counted, and only the last Close destroys the handle and with it the lock.
  if (--openCount_ == 0) handle_.reset();
  return succeed();
}

void DbaseFileManager::Clear() {
  for (DbaseField& f : fields_) f.member.setText(f.type == 'N' ? "0" : "");
}

int DbaseFileManager::Set() {
  if (!IsOpen()) return failWith(DataOperation::Read, kErrFileNotOpen, clip(fileName_), false);
  // Next will start again at the first record; the members keep their values until then.
  handle_->next = 0;
  return succeed();
}

int DbaseFileManager::Next() {
  if (!IsOpen()) return failWith(DataOperation::Read, kErrFileNotOpen, clip(fileName_), false);
  Handle& h = *handle_;
  const int count = DBFGetRecordCount(h.dbf);
  while (h.next < count && DBFIsRecordDeleted(h.dbf, h.next)) ++h.next;
  // Reaching the end returns its code without keeping an error, since it is how a reading loop
  // normally stops. Records marked as deleted were passed over above.
  if (h.next >= count) return kErrRecordNotAvailable;
  for (size_t i = 0; i < fields_.size(); ++i) {
    DbaseField& f = fields_[i];
    if (f.type == 'N') {
      f.member.setDecimal(Decimal::fromDouble(DBFReadDoubleAttribute(h.dbf, h.next, h.index[i]), f.decimals));
    } else {
      // shapelib returns a buffer of its own that the next read overwrites, so the text is
      // converted and copied at once.
      const char* text = DBFReadStringAttribute(h.dbf, h.next, h.index[i]);
      f.member.setText(clip(cp1252ToUtf8(text ? text : "")));
    }
  }
  ++h.next;
  return succeed();
}

int DbaseFileManager::Add() {
  if (!IsOpen()) return failWith(DataOperation::Add, kErrFileNotOpen, clip(fileName_), false);
  Handle& h = *handle_;
  // Every value is checked before the record is begun, so a refused one
  // leaves no half-written record behind.
  std::vector<std::string> texts;
  for (const DbaseField& f : fields_) {
    if (f.type == 'N') {
      // The cast relies on how the field was declared: type N must be bound to a double and any
      // other type to a std::string, as zgv02artFields does.
      const double value = *static_cast<const double*>(f.member.address());
      std::optional<std::string> text = numberText(value, f);
      if (!text)
        return failWith(DataOperation::Add, kErrDriver,
                        "El valor " + Decimal::fromDouble(value, f.decimals).toString() + " no cabe en el campo " +
                            f.name + " de " + clip(fileName_) + " (" + std::to_string(f.width) + " posiciones, " +
                            std::to_string(f.decimals) + " decimales)",
                        false);
      texts.push_back(std::move(*text));
    } else {
      // Converted before it is cut, because the width counts bytes of code page 1252, one per
      // character; cutting UTF-8 could split an accented letter. Unlike a number that does not
      // fit, a long text is shortened without an error.
      const std::string value = utf8ToCp1252(*static_cast<const std::string*>(f.member.address()));
      std::string text = value.substr(0, static_cast<size_t>(f.width));
      text.resize(static_cast<size_t>(f.width), ' ');
      texts.push_back(std::move(text));
    }
  }
  // The record count is also the number of the next free record. Writing the first field there
  // adds the record, and the others fill it.
  const int record = DBFGetRecordCount(h.dbf);
  for (size_t i = 0; i < fields_.size(); ++i)
    if (!DBFWriteAttributeDirectly(h.dbf, record, h.index[i], texts[i].data()))
      return failWith(DataOperation::Add, kErrAccessDenied, clip(fileName_) + ": " + reason(errno), false);
  return succeed();
}

int DbaseFileManager::Empty() {
  if (!IsOpen()) return failWith(DataOperation::Delete, kErrFileNotOpen, clip(fileName_), false);
  Handle& h = *handle_;
  // Another holder's shapelib handle would keep the old header and record count, so the file is
  // remade only when nobody else can have it open.
  if (!h.exclusive)
    return failWith(DataOperation::Delete, kErrAccessDenied, clip(fileName_) + ": abierto sin exclusividad", false);
  // Made anew over the same file, so the lock held on it stays.
  DBFClose(h.dbf);
  h.dbf = nullptr;
  DBFHandle made = createFile(h.path, fields_);
  // shapelib finishes the new header on closing, so this comes before the file is opened again.
  // After that, made only tells whether the creation worked.
  if (made) DBFClose(made);
  h.dbf = DBFOpen(h.path.c_str(), "rb+");
  if (!made || !h.dbf) {
    // Taken before the handle is released, since closing files can change errno.
    const int e = errno;
    // The manager is left fully closed, however many openings were counted, because there is no
    // table to go on with.
    handle_.reset();
    openCount_ = 0;
    return failWith(DataOperation::Delete, kErrAccessDenied, clip(fileName_) + ": " + reason(e), false);
  }
  h.index.clear();
  // The positions are looked up anew: the remade file has its columns in the order of fields_,
  // which may differ from the old file's.
  for (const DbaseField& f : fields_) h.index.push_back(DBFGetFieldIndex(h.dbf, f.name.c_str()));
  h.next = 0;
  return succeed();
}

// Records marked as deleted are counted too, so this can be more than Next delivers. A closed
// table counts 0.
int64_t DbaseFileManager::Records() { return IsOpen() ? DBFGetRecordCount(handle_->dbf) : 0; }

// ---------------------------------------------------------------- ZGV02ART

namespace {

// The fields refer to the members of r, so the record must outlive the manager that gets them.
std::vector<DbaseField> zgv02artFields(ZGV02ART_Record& r) {
  auto number = [](const char* name, int width, int decimals, double& member) {
    return DbaseField{name, 'N', width, decimals, VarRef::real(member)};
  };
  auto text = [](const char* name, int width, std::string& member) {
    return DbaseField{name, 'C', width, 0, VarRef::text(member, static_cast<size_t>(width))};
  };
  // This is the column order of a newly made file. The names are kept to the ten characters that
  // dBase allows, which is why some are shorter than their members.
  return {
      number("CODIGO", 10, 0, r.Codigo),         text("DESCRIP", 80, r.Descripcion),
      number("LINEA", 6, 0, r.Linea),            text("CODALT", 15, r.Cod_Alternativo),
      number("TASAIVA", 3, 0, r.Tasa_Iva),       number("PRECIO1", 15, 4, r.Precio1),
      number("PRECIO2", 15, 4, r.Precio2),       number("RUBRO", 11, 0, r.Rubro),
      number("PRECIO3", 15, 4, r.Precio3),       number("UNIDAD", 3, 0, r.Unidad),
      number("PRECIO4", 15, 4, r.Precio4),       text("TEXTOADIC", 50, r.Texto_Adicional),
      number("STOCK", 15, 4, r.Stock),           number("PRECIO5", 15, 4, r.Precio5),
      number("PRECIO6", 15, 4, r.Precio6),       number("PRECIO7", 15, 4, r.Precio7),
      number("STOCK2", 15, 4, r.Stock2),         number("PRECIOLIB", 15, 4, r.Precio_Libre),
  };
}

}  // namespace

// Each thread has its own record, manager and relation, so an opening in one thread is not seen as
// open in another, and their file locks can refuse each other. The record is declared first
// because the manager's fields refer to it, and the relation refers to the manager.
thread_local ZGV02ART_Record ZGV0;
thread_local DbaseFileManager ACCESS_ZGV02ART{"ZGV02ART", ".\\Gv02art.dbf", zgv02artFields(ZGV0)};
thread_local RelationManager RELATE_ZGV02ART{ACCESS_ZGV02ART};

}  // namespace tolv
