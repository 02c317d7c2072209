// L_DEBUG_CONFIG: the data library's debug-settings window. It shows the
// shared debug settings for the user to change and closes with its button or
// Esc; the changes stay in the settings.
#include <string_view>

#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

namespace {

// Describes the settings window as text, parses that text once and runs the window on the shared
// Glo_Dbg_ variables. Controls are linked to variables by name: the word after "use" in the layout
// must be spelled as in the matching bind call of L_DEBUG_CONFIG. The binds come first, then the
// window opens, and an event loop runs until it closes. Nothing is copied back afterwards, because
// the controls work on the bound variables themselves.
constexpr std::string_view kDebugConfigWindow = R"(
window L_DEBUG_CONFIG "Configuración de Depuración"
  at 0 0 330 110
  font "Microsoft Sans Serif" 8
  control 1 check "Activar" use Glo:Dbg_ActivarDbg at 6 6 60 10
  control 2 prompt "Categoría:" at 70 6 40 10
  control 3 spin use Glo:Dbg_Categoria picture n3 at 112 4 30 12
  control 4 check "Win Debug" use Glo:Dbg_WinDebug at 6 20 60 10
  control 5 check "Fecha" use Glo:Dbg_Fecha at 70 20 50 10
  control 6 check "Hora" use Glo:Dbg_Hora at 124 20 50 10
  control 7 check "Error Runtime" use Glo:Dbg_ErroresRuntime at 178 20 70 10
  control 8 check "Error Motor" use Glo:Dbg_ErroresMotor at 252 20 70 10
  control 9 check "  Pantalla" use Glo:Dbg_Pantalla at 6 34 60 10
  control 10 spin use Glo:Dbg_CatPantalla picture n3 at 70 32 30 12
  control 11 check "Protapapeles" use Glo:Dbg_Clip at 6 48 60 10
  control 12 check "Archivo" use Glo:Dbg_Archivo at 6 62 60 10
  control 13 entry use Glo:Dbg_NombreArchivo picture s120 at 70 60 200 12
  control 14 spin use Glo:Dbg_CatArchivo picture n3 at 274 60 30 12
  control 15 button "&Aceptar" default at 250 86 70 16
end
)";

const WindowDefinition& debugConfigDefinition() {
  // The static keeps the parsed definition for later openings. front() needs at least one parsed
  // window, so the id given here has to stay the same as the one in the layout text.
  static const WindowDefinition definition = parseWindowDefinitions(kDebugConfigWindow, "L_DEBUG_CONFIG").front();
  return definition;
}

}  // namespace

void L_DEBUG_CONFIG() {
  Window window(debugConfigDefinition());
  window.bind("Glo:Dbg_ActivarDbg", VarRef::byte(Glo_Dbg_ActivarDbg));
  window.bind("Glo:Dbg_Categoria", VarRef::byte(Glo_Dbg_Categoria));
  window.bind("Glo:Dbg_WinDebug", VarRef::byte(Glo_Dbg_WinDebug));
  window.bind("Glo:Dbg_Fecha", VarRef::byte(Glo_Dbg_Fecha));
  window.bind("Glo:Dbg_Hora", VarRef::byte(Glo_Dbg_Hora));
  window.bind("Glo:Dbg_ErroresRuntime", VarRef::byte(Glo_Dbg_ErroresRuntime));
  window.bind("Glo:Dbg_ErroresMotor", VarRef::byte(Glo_Dbg_ErroresMotor));
  window.bind("Glo:Dbg_Pantalla", VarRef::byte(Glo_Dbg_Pantalla));
  window.bind("Glo:Dbg_CatPantalla", VarRef::byte(Glo_Dbg_CatPantalla));
  window.bind("Glo:Dbg_Clip", VarRef::byte(Glo_Dbg_Clip));
  window.bind("Glo:Dbg_Archivo", VarRef::byte(Glo_Dbg_Archivo));
  // The length 120 agrees with the picture s120 of control 13; change both together.
  window.bind("Glo:Dbg_NombreArchivo", VarRef::text(Glo_Dbg_NombreArchivo, 120));
  window.bind("Glo:Dbg_CatArchivo", VarRef::byte(Glo_Dbg_CatArchivo));
  window.open();
  // Control 15 is the Aceptar button. Closing the window makes accept() end the loop, and other
  // accepted controls need no code here.
  while (window.accept())
    if (window.event().code == event::kAccepted && window.event().control == 15) window.close();
}

}  // namespace tolv
