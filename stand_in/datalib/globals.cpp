// The GLO: globals, the debug settings and the request variables, and their
// reading and setting by name for the host's command line.
#include <cctype>
#include <cstdlib>

#include "platform/datalib.h"
#include "platform/runtime/text.h"

namespace tolv {

// Keeps the program's shared settings and per-thread request state as plain variables, and lets
// text commands read, set and clear them by name. A table ties each spelled name to a value kind
// and a way to reach the variable. Setting and reading both look the name up there, then use the
// kind to choose how the untyped address is cast and the text converted. Resetting walks the same
// table, so a variable without a row is out of reach of all three. Nothing here locks the
// variables that threads share.
int32_t GLO_ID_EMPRESA = 0;
std::string GLO_ID_UNID_NEGOCIO;
std::string GLO_MOTORDB;
int32_t GLO_VENTANAS_AB_THREAD = 0;
int32_t GLO_NAVEGACION_THREAD = 0;
std::string GLO_ENCABEZADO_RPT;
int32_t GLO_ID_PERIODO_CAJA = 0;
int32_t GLO_ID_CAJA = 0;
DayNumber GLO_FECHA_DESDE = 0;
DayNumber GLO_FECHA_HASTA = 0;
int32_t GLO_VENTANAS_AB_ACTUAL = 0;
int32_t GLO_ID_IDIOMA = 0;
int32_t GLO_BROWSEALTOFILA = 0;
// Each thread has its own copy, which starts empty, so a value set by name on one thread is not
// seen on another.
thread_local std::string GLO_QUERY;
thread_local std::string GLO_ARCHIVOASCII;

uint8_t Glo_Dbg_ActivarDbg = 0;
uint8_t Glo_Dbg_Categoria = 0;
uint8_t Glo_Dbg_WinDebug = 0;
uint8_t Glo_Dbg_Fecha = 0;
uint8_t Glo_Dbg_Hora = 0;
uint8_t Glo_Dbg_ErroresRuntime = 0;
uint8_t Glo_Dbg_ErroresMotor = 0;
uint8_t Glo_Dbg_Pantalla = 0;
uint8_t Glo_Dbg_CatPantalla = 0;
uint8_t Glo_Dbg_Clip = 0;
uint8_t Glo_Dbg_Archivo = 0;
std::string Glo_Dbg_NombreArchivo;
uint8_t Glo_Dbg_CatArchivo = 0;

thread_local int32_t GLOBALREQUEST = 0;
thread_local int32_t GLOBALRESPONSE = 0;
thread_local int32_t VCRREQUEST = 0;

namespace {

// The kind decides the cast applied to a variable's address, so it must match the declared type:
// Long for int32_t, Byte for uint8_t, Text for std::string, Date for DayNumber. The compiler can't
// check this through the void pointer.
enum class Kind { Long, Byte, Text, Date };

struct Global {
  const char* name;  // as the system spells it
  Kind kind;
  // A function rather than a stored pointer, because a thread_local variable has a different
  // address in each thread; calling it gives the calling thread's copy.
  void* (*address)();
  size_t size;  // STRING(n); 0 for no limit
};

// The lambda captures nothing, which is what lets it convert to the plain function pointer in
// Global.
#define TOLV_GLOBAL(label, variable, kind, size) \
  Global { label, kind, []() -> void* { return &variable; }, size }

const Global kGlobals[] = {
    TOLV_GLOBAL("GLO:ID_EMPRESA", GLO_ID_EMPRESA, Kind::Long, 0),
    TOLV_GLOBAL("GLO:ID_UNID_NEGOCIO", GLO_ID_UNID_NEGOCIO, Kind::Text, 10),
    TOLV_GLOBAL("GLO:MOTORDB", GLO_MOTORDB, Kind::Text, 100),
    TOLV_GLOBAL("GLO:VENTANAS_AB_THREAD", GLO_VENTANAS_AB_THREAD, Kind::Long, 0),
    TOLV_GLOBAL("GLO:NAVEGACION_THREAD", GLO_NAVEGACION_THREAD, Kind::Long, 0),
    TOLV_GLOBAL("GLO:ENCABEZADO_RPT", GLO_ENCABEZADO_RPT, Kind::Text, 0),
    TOLV_GLOBAL("GLO:ID_PERIODO_CAJA", GLO_ID_PERIODO_CAJA, Kind::Long, 0),
    TOLV_GLOBAL("GLO:ID_CAJA", GLO_ID_CAJA, Kind::Long, 0),
    TOLV_GLOBAL("GLO:FECHA_DESDE", GLO_FECHA_DESDE, Kind::Date, 0),
    TOLV_GLOBAL("GLO:FECHA_HASTA", GLO_FECHA_HASTA, Kind::Date, 0),
    TOLV_GLOBAL("GLO:VENTANAS_AB_ACTUAL", GLO_VENTANAS_AB_ACTUAL, Kind::Long, 0),
    TOLV_GLOBAL("GLO:ID_IDIOMA", GLO_ID_IDIOMA, Kind::Long, 0),
    TOLV_GLOBAL("GLO:BROWSEALTOFILA", GLO_BROWSEALTOFILA, Kind::Long, 0),
    TOLV_GLOBAL("GLO:QUERY", GLO_QUERY, Kind::Text, 65536),
    TOLV_GLOBAL("GLO:ARCHIVOASCII", GLO_ARCHIVOASCII, Kind::Text, 300),
    TOLV_GLOBAL("Glo:Dbg_ActivarDbg", Glo_Dbg_ActivarDbg, Kind::Byte, 0),
    TOLV_GLOBAL("Glo:Dbg_Categoria", Glo_Dbg_Categoria, Kind::Byte, 0),
    TOLV_GLOBAL("Glo:Dbg_WinDebug", Glo_Dbg_WinDebug, Kind::Byte, 0),
    TOLV_GLOBAL("Glo:Dbg_Fecha", Glo_Dbg_Fecha, Kind::Byte, 0),
    TOLV_GLOBAL("Glo:Dbg_Hora", Glo_Dbg_Hora, Kind::Byte, 0),
    TOLV_GLOBAL("Glo:Dbg_ErroresRuntime", Glo_Dbg_ErroresRuntime, Kind::Byte, 0),
    TOLV_GLOBAL("Glo:Dbg_ErroresMotor", Glo_Dbg_ErroresMotor, Kind::Byte, 0),
    TOLV_GLOBAL("Glo:Dbg_Pantalla", Glo_Dbg_Pantalla, Kind::Byte, 0),
    TOLV_GLOBAL("Glo:Dbg_CatPantalla", Glo_Dbg_CatPantalla, Kind::Byte, 0),
    TOLV_GLOBAL("Glo:Dbg_Clip", Glo_Dbg_Clip, Kind::Byte, 0),
    TOLV_GLOBAL("Glo:Dbg_Archivo", Glo_Dbg_Archivo, Kind::Byte, 0),
    TOLV_GLOBAL("Glo:Dbg_NombreArchivo", Glo_Dbg_NombreArchivo, Kind::Text, 120),
    TOLV_GLOBAL("Glo:Dbg_CatArchivo", Glo_Dbg_CatArchivo, Kind::Byte, 0),
    TOLV_GLOBAL("GLOBALREQUEST", GLOBALREQUEST, Kind::Long, 0),
    TOLV_GLOBAL("GLOBALRESPONSE", GLOBALRESPONSE, Kind::Long, 0),
    TOLV_GLOBAL("VCRREQUEST", VCRREQUEST, Kind::Long, 0),
};
#undef TOLV_GLOBAL

// "GLO:ID_EMPRESA", "glo_id_empresa" and "Glo:Id_Empresa" are one name.
std::string normalName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == ' ') continue;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a signed char holds for bytes above 127.
    out += c == ':' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// Normalises both sides, so table names may keep their own spelling. The result points into the
// constant table and stays valid; an unknown name gives nullptr.
const Global* findGlobal(std::string_view name) {
  std::string wanted = normalName(name);
  for (const Global& global : kGlobals) {
    if (normalName(global.name) == wanted) return &global;
  }
  return nullptr;
}

// Accepts an optional sign followed by digits only, and leaves value untouched on failure. "+5"
// gives 5, while "-", "1.5" and "" are refused.
bool wholeNumber(std::string_view text, int64_t& value) {
  std::string t = trim(text);
  if (t.empty()) return false;
  size_t start = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  // The limit of 12 characters, sign included, keeps the number well inside 64 bits, so strtoll
  // can't overflow.
  if (start == t.size() || t.size() > 12 || t.find_first_not_of("0123456789", start) != std::string::npos)
    return false;
  value = std::strtoll(t.c_str(), nullptr, 10);
  return true;
}

}  // namespace

// Returns false for an unknown name or an unacceptable value, and the variable then keeps its old
// content.
bool setGlobal(std::string_view name, std::string_view value) {
  const Global* global = findGlobal(name);
  if (!global) return false;
  void* address = global->address();
  int64_t number = 0;
  switch (global->kind) {
    case Kind::Long:
      // The range is checked before narrowing: "3000000000" passes wholeNumber but exceeds
      // 2147483647, so it is refused instead of wrapping.
      if (!wholeNumber(value, number) || number < INT32_MIN || number > INT32_MAX) return false;
      *static_cast<int32_t*>(address) = static_cast<int32_t>(number);
      return true;
    case Kind::Byte:
      if (!wholeNumber(value, number) || number < 0 || number > 255) return false;
      *static_cast<uint8_t*>(address) = static_cast<uint8_t>(number);
      return true;
    case Kind::Text:
      // Text that is too long is refused, not cut: with a size of 10, ten characters pass and
      // eleven fail. Accepted text is stored as given, without trimming.
      if (global->size && charLength(value) > global->size) return false;
      *static_cast<std::string*>(address) = std::string(value);
      return true;
    case Kind::Date: {
      // Written as a person writes a date; a bare day number is refused, as
      // "20240315" would be a day past the calendar's end.
      std::optional<DayNumber> date = readTypedDate(value);
      if (!date) return false;
      *static_cast<DayNumber*>(address) = *date;
      return true;
    }
  }
  return false;
}

// An unknown name gives nullopt, which differs from the empty string returned for a known text
// that is empty.
std::optional<std::string> globalValue(std::string_view name) {
  const Global* global = findGlobal(name);
  if (!global) return std::nullopt;
  void* address = global->address();
  switch (global->kind) {
    case Kind::Long:
      return std::to_string(*static_cast<int32_t*>(address));
    case Kind::Byte:
      return std::to_string(*static_cast<uint8_t*>(address));
    case Kind::Text:
      return *static_cast<std::string*>(address);
    case Kind::Date: {
      DayNumber date = *static_cast<DayNumber*>(address);
      // Day 0, the starting and reset value, is shown as "0" and does not go through the date
      // formatting.
      return date ? db::Value::date(date).asText() : std::string("0");
    }
  }
  return std::nullopt;
}

// Restores the zero and empty values the variables start with. For thread_local ones this clears
// only the calling thread's copy.
void resetGlobals() {
  for (const Global& global : kGlobals) {
    void* address = global.address();
    switch (global.kind) {
      case Kind::Long:
        *static_cast<int32_t*>(address) = 0;
        break;
      case Kind::Byte:
        *static_cast<uint8_t*>(address) = 0;
        break;
      case Kind::Text:
        static_cast<std::string*>(address)->clear();
        break;
      case Kind::Date:
        *static_cast<DayNumber*>(address) = 0;
        break;
    }
  }
}

}  // namespace tolv
