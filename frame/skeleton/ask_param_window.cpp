// The window in which the user adds a missing system parameter: its type
// chooses which value tab is shown, F2 stores it through SetDatos.
#include <array>
#include <string>

#include "frame/lifetime/params.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

// The value tabs of the window's second sheet, in the order of its tabs.
constexpr std::array<std::string_view, 6> kTypeTabs = {"DECIMAL", "STRING", "INTEGER", "MEMO", "DATE", "TIME"};

class AskParamWindow {
 public:
  explicit AskParamWindow(std::string_view name) : window_("P29$ASKWINDOW") {
    // Every value cleared, the id and the description both the name.
    Loc_IdParametro = sub(clip(name), 1, 20);
    Loc_Descrip = sub(clip(name), 1, 80);
    Loc_TipoDato = "STRING";
    window_.bind("Loc:SetDatos", VarRef::shortInt(Loc_SetDatos));
    window_.bind("Loc:IdParametro", VarRef::text(Loc_IdParametro, 20));
    window_.bind("Loc:Descrip", VarRef::text(Loc_Descrip, 80));
    window_.bind("Loc:TipoDato", VarRef::text(Loc_TipoDato, 10));
    window_.bind("Loc:Valor_Decimal", VarRef::decimal(Loc_Valor_Decimal));
    window_.bind("Loc:Valor_String", VarRef::text(Loc_Valor_String, 40));
    window_.bind("Loc:Valor_Integer", VarRef::longInt(Loc_Valor_Integer));
    window_.bind("Loc:Valor_Memo", VarRef::text(Loc_Valor_Memo, 5000));
    window_.bind("Loc:Valor_Date", VarRef::date(Loc_Valor_Date));
    window_.bind("Loc:Valor_Time", VarRef::time(Loc_Valor_Time));
    typeControl_ = window_.controlOf("Loc:TipoDato");
    memoControl_ = window_.controlOf("Loc:Valor_Memo");
    okControl_ = window_.resolveControl("F2-Aceptar");
    cancelControl_ = window_.resolveControl("F10-Cancelar");
  }

  uint8_t Run() {
    window_.alert(kKeyEnter);
    window_.open();
    showType();
    window_.select(window_.controlOf("Loc:Descrip"));
    bool store = false;
    while (window_.accept()) {
      const Event& e = window_.event();
      if (e.code == event::kAlertKey && e.key == kKeyEnter) {
        takeEnter();
      } else if (e.code == event::kAccepted && e.control != 0) {
        if (e.control == typeControl_) {
          showType();
        } else if (e.control == okControl_) {
          store = true;
          window_.close();
        } else if (e.control == cancelControl_) {
          window_.close();
        }
      }
    }
    if (!store) return 5;
    return SetDatos(Loc_IdParametro, Loc_TipoDato, Loc_Descrip, "", chosenValue(), 0, "");
  }

 private:
  // Enter goes on to the next field, as Tab does; in the memo it is a line
  // break (Shift+Enter) and on a button it presses the button.
  void takeEnter() {
    int focus = window_.focus();
    const Control* c = window_.find(focus);
    if (c && focus == memoControl_) {
      window_.pressKey(kShift | kKeyEnter);
    } else if (c && c->kind == ControlKind::Button) {
      window_.userAccept(focus);
    } else {
      window_.userKey(kKeyTab);
    }
  }

  // Shows the tab of the current type and clears the values of the others.
  void showType() {
    const std::string type = upper(clip(Loc_TipoDato));
    if (type != "DECIMAL") Loc_Valor_Decimal = Decimal(0);
    if (type != "STRING") Loc_Valor_String.clear();
    if (type != "INTEGER") Loc_Valor_Integer = 0;
    if (type != "MEMO") Loc_Valor_Memo.clear();
    if (type != "DATE") Loc_Valor_Date = 0;
    if (type != "TIME") Loc_Valor_Time = 0;
    for (size_t i = 0; i < kTypeTabs.size(); ++i)
      if (type == kTypeTabs[i]) {
        if (Control* sheet = valueSheet()) sheet->selected = static_cast<int>(i) + 1;
      }
  }

  Control* valueSheet() {
    int tab = window_.controlOf("Loc:Valor_Decimal");
    while (Control* c = window_.find(tab)) {
      if (c->kind == ControlKind::Sheet) return c;
      if (c->parent == 0 || c->parent == tab) return nullptr;
      tab = c->parent;
    }
    return nullptr;
  }

  ParamValue chosenValue() const {
    const std::string type = upper(clip(Loc_TipoDato));
    if (type == "STRING") return ParamValue::ofText(Loc_Valor_String);
    if (type == "MEMO") return ParamValue::ofText(Loc_Valor_Memo);
    if (type == "INTEGER") return ParamValue::ofWhole(Loc_Valor_Integer);
    if (type == "DATE") return ParamValue::ofWhole(Loc_Valor_Date);
    if (type == "TIME") return ParamValue::ofWhole(Loc_Valor_Time);
    if (type == "DECIMAL") return ParamValue::ofReal(Loc_Valor_Decimal.toDouble());
    return ParamValue::ofText("");
  }

  int16_t Loc_SetDatos = 0;
  std::string Loc_IdParametro;
  std::string Loc_Descrip;
  std::string Loc_TipoDato;
  Decimal Loc_Valor_Decimal{15, 4};
  std::string Loc_Valor_String;
  int32_t Loc_Valor_Integer = 0;
  std::string Loc_Valor_Memo;
  DayNumber Loc_Valor_Date = 0;
  TimeNumber Loc_Valor_Time = 0;

  Window window_;
  int typeControl_ = 0;
  int memoControl_ = 0;
  int okControl_ = 0;
  int cancelControl_ = 0;
};

}  // namespace

uint8_t AskParamValue(std::string_view name) {
  AskParamWindow window(name);
  return window.Run();
}

}  // namespace tolv
