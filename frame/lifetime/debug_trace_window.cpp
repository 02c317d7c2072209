// The trace window: the traced text, and the debug settings bound to their
// globals so that what the user changes here holds for the next traces.
#include <string>

#include "frame/lifetime/debug_trace.h"
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

constexpr const char* kDefinition = "P32$WINDOWDBG";
constexpr size_t kFileNameLength = 120;

class DebugTraceWindowManager : public WindowManager {
 public:
  using WindowManager::WindowManager;

  uint8_t Init() override {
    uint8_t level = WindowManager::Init();
    if (level != kLevelBenign) return level;
    OkControl = window().resolveControl("CONTINUAR");
    Open();
    // The user goes on with Enter at once.
    if (OkControl != 0) window().select(OkControl);
    return kLevelBenign;
  }
};

}  // namespace

void DebugTraceWindow(std::string_view text) {
  std::string shown(text);
  try {
    Window window(kDefinition);
    window.bind("Loc:Mensaje", VarRef::text(shown));
    const struct {
      const char* name;
      uint8_t* setting;
    } switches[] = {
        {"Glo:Dbg_ActivarDbg", &Glo_Dbg_ActivarDbg},   {"Glo:Dbg_Categoria", &Glo_Dbg_Categoria},
        {"Glo:Dbg_WinDebug", &Glo_Dbg_WinDebug},       {"Glo:Dbg_Fecha", &Glo_Dbg_Fecha},
        {"Glo:Dbg_Hora", &Glo_Dbg_Hora},               {"Glo:Dbg_ErroresRuntime", &Glo_Dbg_ErroresRuntime},
        {"Glo:Dbg_ErroresMotor", &Glo_Dbg_ErroresMotor}, {"Glo:Dbg_Pantalla", &Glo_Dbg_Pantalla},
        {"Glo:Dbg_CatPantalla", &Glo_Dbg_CatPantalla}, {"Glo:Dbg_Clip", &Glo_Dbg_Clip},
        {"Glo:Dbg_Archivo", &Glo_Dbg_Archivo},         {"Glo:Dbg_CatArchivo", &Glo_Dbg_CatArchivo},
    };
    for (const auto& entry : switches) window.bind(entry.name, VarRef::byte(*entry.setting));
    window.bind("Glo:Dbg_NombreArchivo", VarRef::text(Glo_Dbg_NombreArchivo, kFileNameLength));
    DebugTraceWindowManager manager(window);
    manager.Run();
  } catch (const DefinitionError&) {
    // A trace never fails its caller; without its definition the window is
    // simply not shown.
  }
}

}  // namespace tolv
