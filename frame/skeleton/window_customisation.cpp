// Window customisation over xVentanas, xVentanas_Items and
// xVentanas_Items_Users, and the window designer's start.
//
// The window id is the procedure's name as the host calls it; the per-user
// table keeps it in 50 characters, so it is looked up there cut to that
// length. Controls are known to the tables by their field name: a control
// without one cannot be told apart from another unnamed control, so it is
// neither recorded nor customised.
#include "frame/skeleton/window_customisation.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frame/lifetime/debug_trace.h"
#include "frame/data/silent_errors.h"
#include "frame/lifetime/thread_hooks.h"
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/datalib_designers.h"
#include "platform/dictionary/seg_useringroup.h"
#include "platform/dictionary/xventanas.h"
#include "platform/dictionary/xventanas_items.h"
#include "platform/dictionary/xventanas_items_users.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

constexpr long kWindowIdLength = 255;       // xVentanas, xVentanas_Items
constexpr long kUsersWindowIdLength = 50;   // xVentanas_Items_Users
constexpr long kNameLength = 200;
constexpr long kTextLength = 5000;
constexpr long kFontNameLength = 31;
constexpr long kColourTextLength = 50;

std::string num(int64_t n) { return std::to_string(n); }

// ------------------------------------------------------------ justification

char justificationCode(Justification j) {
  switch (j) {
    case Justification::Left: return 'L';
    case Justification::Right: return 'R';
    case Justification::Centre: return 'C';
    case Justification::Decimal: return 'D';
    case Justification::None: break;
  }
  return ' ';
}

// The justification a stored code asks for; a code that is none of the four
// leaves the control's as it is.
bool justificationFromCode(std::string_view code, Justification& out) {
  if (code.empty()) return false;
  switch (code.front()) {
    case 'L': out = Justification::Left; return true;
    case 'R': out = Justification::Right; return true;
    case 'C': out = Justification::Centre; return true;
    case 'D': out = Justification::Decimal; return true;
    default: return false;
  }
}

// ------------------------------------------------------------ applying one row

// Both change tables share these columns, so one routine applies a row of
// either.
template <class Row>
bool modeMatches(const Row& row, int request) {
  if (row.Modo_Siempre != 0) return true;
  switch (request) {
    case kInsertRecord: return row.Modo_Alta != 0;
    case kChangeRecord: return row.Modo_Cambio != 0;
    case kDeleteRecord: return row.Modo_Baja != 0;
    case kViewRecord: return row.Modo_Ver != 0;
    default: return false;
  }
}

// Puts a default into the control's variable, which is what the control
// shows. A default that the variable cannot hold (letters for a number)
// leaves it as it was.
void putDefault(Window& window, const Control& control, const std::string& value) {
  if (control.use.empty()) return;
  VarRef* variable = window.variable(control.use);
  if (variable == nullptr) return;
  try {
    variable->setText(variable->kind() == VarRef::Kind::Text ? std::string_view(value) : trim(value));
  } catch (const std::exception&) {
    DebugTrace(0, "Valor por defecto no válido para el control: " + control.name + " Valor: " + value);
  }
}

// The content change: the states and the text (a blank text too), and in
// insert mode the default; the global level's default only when it is not
// blank.
template <class Row>
void applyContent(Window& window, int number, const Row& row, int request, bool globalLevel) {
  window.hide(number, row.Oculto != 0);
  window.control(number).required = row.Requerido != 0;
  window.enable(number, row.Deshabilitado == 0);
  window.setText(number, row.Texto);
  if (request == kInsertRecord && (!globalLevel || !clip(row.Valor_Defecto).empty()))
    putDefault(window, window.control(number), row.Valor_Defecto);
}

template <class Row>
void applyPosition(Window& window, int number, const Row& row) {
  Control& control = window.control(number);
  control.x = row.Pos_X;
  control.y = row.Pos_Y;
  control.width = row.Ancho;
  control.height = row.Alto;
  justificationFromCode(row.Justificacion, control.justification);
}

// The three levels of a change: their word in the trace, whether a blank
// default is put too, whether the window's mode must match.
struct Level {
  const char* word;
  bool global;
  bool anyMode;
};
constexpr Level kGlobalLevel{"global", true, false};
constexpr Level kGroupLevel{"por grupo", false, false};
constexpr Level kUserLevel{"por usuario", false, true};

template <class Row>
void applyRow(Window& window, int number, const Row& row, int request, const Level& level) {
  if (row.Flag_Modif != 0 && (level.anyMode || modeMatches(row, request))) {
    DebugTrace(0, std::string("Se encontro una modificación ") + level.word + ".");
    applyContent(window, number, row, request, level.global);
  }
  if (row.Flag_Modif_Pos != 0) {
    DebugTrace(0, std::string("Se encontro una modificación de la posición ") + level.word + ".");
    applyPosition(window, number, row);
  }
}

// ------------------------------------------------------------ reading the lists

// Column 1 of every row of the statement; nothing when it fails.
std::vector<std::string> firstColumn(const std::string& statement) {
  std::vector<std::string> values;
  SQLODBCCLASS query;
  if (query.EXEC(statement) != 0) return values;
  while (query.NEXT() == 0) values.push_back(query.COL(1));
  return values;
}

std::vector<int32_t> userGroups(int32_t user) {
  std::vector<int32_t> groups;
  for (const std::string& group :
       firstColumn("SELECT UGrpNo FROM Seg_UserInGroup WHERE UserNo = " + sqlNumber(int64_t{user})))
    groups.push_back(toLong(longFromText(group)));
  return groups;
}

// Looks a change up in xVentanas_Items_Users: true when found (in XVENU).
bool fetchUsersRow(const std::string& windowId, int32_t number, const std::string& name) {
  ACCESS_XVENTANAS_ITEMS_USERS.Clear();
  XVENU.Id_Ventana = windowId;
  XVENU.Id_Usuario = toShort(number);
  XVENU.Nombre = name;
  return ACCESS_XVENTANAS_ITEMS_USERS.Fetch(XVENTANAS_ITEMS_USERS_Record::PorId) == 0;
}

// Opens a table for the customisation without troubling the user: a store
// that cannot be opened means that nothing is changed.
bool openQuietly(TableManager& table) {
  SilentErrors quiet(table);
  return table.Open() == 0;
}

// ------------------------------------------------------------ the designer thread

// The designer threads the library started. They are joined, never left
// running: a thread still inside the designer when the library goes away
// would run code that is no longer there.
class DesignerThreads {
 public:
  ~DesignerThreads() { joinAll(); }

  void start(std::string windowId) {
    std::lock_guard lock(mutex_);
    reapFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([windowId = std::move(windowId), done] {
      run(windowId);
      done->store(true);
    });
    threads_.push_back(Running{std::move(thread), std::move(done)});
  }

  void joinAll() {
    std::vector<Running> taken;
    {
      std::lock_guard lock(mutex_);
      taken.swap(threads_);
    }
    for (Running& r : taken)
      if (r.thread.joinable()) r.thread.join();
  }

 private:
  struct Running {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  // The designer has only the window id: the procedure's window belongs to
  // the procedure's thread.
  static void run(const std::string& windowId) {
    try {
      enterLibraryThread();
      runProcedure([&] { XVENTANAS_CONFIG_CALL(windowId); });
    } catch (const std::exception& e) {
      DebugTrace(0, "Error en el diseñador de la ventana " + windowId + ": " + e.what());
    } catch (...) {
      DebugTrace(0, "Error en el diseñador de la ventana " + windowId);
    }
  }

  void reapFinished() {
    for (auto it = threads_.begin(); it != threads_.end();) {
      if (it->done->load()) {
        it->thread.join();
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::mutex mutex_;
  std::vector<Running> threads_;
};

DesignerThreads& designerThreads() {
  static DesignerThreads threads;
  return threads;
}

// ------------------------------------------------------------ recording the window

// The window's row: true when it is there (found or inserted).
bool recordWindow(const Window& window, const std::string& windowId) {
  ACCESS_XVENTANAS.Clear();
  XVEN.Id_Ventana = windowId;
  if (ACCESS_XVENTANAS.Fetch(XVENTANAS_Record::PorId) == 0) return true;
  ACCESS_XVENTANAS.Clear();
  XVEN.Id_Ventana = windowId;
  XVEN.Titulo = sub(window.caption(), 1, kNameLength);
  XVEN.Font_Nombre = sub(window.definition().fontName, 1, kFontNameLength);
  XVEN.Font_Tamanio = window.definition().fontSize;
  XVEN.Font_Color = window.fontColor();
  // The model's windows have no font style or character set of their own.
  XVEN.Font_Estilo = 0;
  XVEN.Font_CharSet = 0;
  return ACCESS_XVENTANAS.Insert() == 0;
}

// Adds a row for every named control that has none; false when an insert failed.
bool recordControls(const Window& window, const std::string& windowId, int first, int last) {
  bool allRecorded = true;
  for (int number : window.controlNumbers()) {
    if (number < first || number > last || number == 0) continue;
    const Control& c = window.control(number);
    if (c.name.empty()) continue;
    std::string name = sub(c.name, 1, kNameLength);
    ACCESS_XVENTANAS_ITEMS.Clear();
    XVENI.Id_Ventana = windowId;
    XVENI.Nombre = name;
    if (ACCESS_XVENTANAS_ITEMS.Fetch(XVENTANAS_ITEMS_Record::PorId) == 0) continue;
    ACCESS_XVENTANAS_ITEMS.Clear();
    XVENI.Id_Ventana = windowId;
    XVENI.Nro_Control = number;
    XVENI.Nombre = name;
    XVENI.Texto = sub(c.text, 1, kTextLength);
    XVENI.Tipo_Control = toShort(controlTypeCode(c.kind));
    XVENI.Font_Nombre = sub(c.fontName, 1, kFontNameLength);
    XVENI.Font_Tamanio = c.fontSize;
    XVENI.Font_Color = sub(num(c.fontColor), 1, kColourTextLength);
    XVENI.Font_Estilo = c.fontStyle;
    XVENI.Font_CharSet = c.fontCharSet;
    XVENI.Color2 = XVENI.Font_Color;
    XVENI.Color_Fondo = c.color;
    XVENI.Pos_X = c.x;
    XVENI.Pos_Y = c.y;
    XVENI.Ancho = c.width;
    XVENI.Alto = c.height;
    XVENI.Justificacion = std::string(1, justificationCode(c.justification));
    XVENI.Valor_Defecto = sub(window.contents(number), 1, kTextLength);
    XVENI.Oculto = c.hidden ? 1 : 0;
    XVENI.Requerido = c.required ? 1 : 0;
    XVENI.Deshabilitado = c.enabled ? 0 : 1;
    if (ACCESS_XVENTANAS_ITEMS.Insert() != 0) allRecorded = false;
  }
  return allRecorded;
}

}  // namespace

void ApplyWindowCustomisation(WindowManager& manager, int request, int first, int last,
                              std::string_view procedure) {
  Window& window = manager.window();
  const std::string windowId = sub(procedure, 1, kWindowIdLength);
  if (!openQuietly(ACCESS_XVENTANAS)) return;
  ACCESS_XVENTANAS.Clear();
  XVEN.Id_Ventana = windowId;
  if (ACCESS_XVENTANAS.Fetch(XVENTANAS_Record::PorId) != 0) {
    ACCESS_XVENTANAS.Close();
    return;
  }
  window.setCaption(XVEN.Titulo);
  const std::string rowId = XVEN.Id_Ventana;
  const std::string usersId = sub(rowId, 1, kUsersWindowIdLength);

  const bool itemsOpen = openQuietly(ACCESS_XVENTANAS_ITEMS);
  const bool groupsOpen = openQuietly(ACCESS_SEG_USERINGROUP);
  const bool usersOpen = openQuietly(ACCESS_XVENTANAS_ITEMS_USERS);
  DebugTrace(0, "Antes de buscar los controles que se modificaron para la el procedimiento: " + windowId);

  // The candidates: every control that has an active change at some level.
  std::vector<std::string> candidates = firstColumn(
      "SELECT Nombre FROM xVentanas_Items WHERE Id_Ventana = " + sqlText(windowId) +
      " AND (Flag_Modif = 1 OR Flag_Modif_Pos = 1) ");
  DebugTrace(0, "se cargaron " + num(static_cast<int64_t>(candidates.size())) +
                    " controles para modificar del tipo globales.");
  for (std::string& name : firstColumn("SELECT Nombre FROM xVentanas_Items_Users WHERE Id_Ventana = " +
                                       sqlText(sub(windowId, 1, kUsersWindowIdLength)) +
                                       " AND (Flag_Modif = 1 OR Flag_Modif_Pos = 1) "))
    candidates.push_back(std::move(name));
  // Names compare as the tables' keys do: without regard to case or trailing blanks.
  for (std::string& name : candidates) name = upper(clip(name));
  std::sort(candidates.begin(), candidates.end());
  DebugTrace(0, "se cargaron en total con los controles del usuario: " +
                    num(static_cast<int64_t>(candidates.size())) + " para modificar. PrimerCampo: " + num(first) +
                    " UltimoCampo: " + num(last));

  const int32_t user = Security.UserNumber();
  std::vector<int32_t> groups;
  bool groupsRead = false;
  for (int number = first; number <= last; ++number) {
    if (number == 0) continue;
    const Control* control = window.find(number);
    DebugTrace(0, "Control: " + num(number) + " Tipo: " + num(control ? controlTypeCode(control->kind) : 0));
    if (control == nullptr || control->name.empty()) continue;
    const std::string name = sub(control->name, 1, kNameLength);
    if (!std::binary_search(candidates.begin(), candidates.end(), upper(clip(name)))) continue;
    DebugTrace(0, "Se va a modificar el control: " + name + " id:" + num(number));

    // Later levels overwrite earlier ones: global, then the groups, then the user.
    if (itemsOpen) {
      ACCESS_XVENTANAS_ITEMS.Clear();
      XVENI.Id_Ventana = rowId;
      XVENI.Nombre = name;
      if (ACCESS_XVENTANAS_ITEMS.Fetch(XVENTANAS_ITEMS_Record::PorId) == 0)
        applyRow(window, number, XVENI, request, kGlobalLevel);
    }
    if (!usersOpen) continue;
    // The user's groups do not change while the window opens: read them once.
    if (!groupsRead && groupsOpen) groups = userGroups(user);
    groupsRead = true;
    for (int32_t group : groups) {
      DebugTrace(0, "Buscando modificaciones del usuario: " + num(user) + " por el grupo: " + num(group));
      if (fetchUsersRow(usersId, group, name)) applyRow(window, number, XVENU, request, kGroupLevel);
    }
    if (fetchUsersRow(usersId, user, name)) applyRow(window, number, XVENU, request, kUserLevel);
  }

  if (usersOpen) ACCESS_XVENTANAS_ITEMS_USERS.Close();
  if (groupsOpen) ACCESS_SEG_USERINGROUP.Close();
  if (itemsOpen) ACCESS_XVENTANAS_ITEMS.Close();
  ACCESS_XVENTANAS.Close();
}

void OpenWindowDesigner(WindowManager& manager, std::string_view procedure) {
  const Window& window = manager.window();
  const std::string windowId = sub(procedure, 1, kWindowIdLength);
  // On the host's first thread the recording starts below every field, as
  // the customisation does.
  const int first = threadNumber() == 1 ? -1000 : manager.FirstField;
  // The window's own fields: the field inspector's label, numbered after
  // them, is not one of the window's controls.
  const int last = manager.LastField;
  if (ACCESS_XVENTANAS.Open() != 0) return;
  bool start = false;
  {
    // One transaction, so that a second designer on the same window at the
    // same moment finds these rows instead of adding them again; it ends
    // before the designer starts, so that the designer's thread sees them.
    Transaction transaction;
    if (recordWindow(window, windowId) && ACCESS_XVENTANAS_ITEMS.Open() == 0) {
      start = recordControls(window, windowId, first, last);
      ACCESS_XVENTANAS_ITEMS.Close();
    }
    if (transaction.commit() != 0) start = false;
  }
  ACCESS_XVENTANAS.Close();
  if (start) designerThreads().start(windowId);
}

void JoinWindowDesigners() { designerThreads().joinAll(); }

}  // namespace tolv
