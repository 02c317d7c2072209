// The rate-roll window as a person uses it: the options it opens with and
// remembers, the code look-ups and pickers, the file dialog, the kind of
// roll of the Buenos Aires Province and Santa Fe windows, and the keys.
#include "prov_rate_rolls/rate_roll_window.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frame/lifetime/user_vars.h"
#include "prov_rate_rolls/caba_rate_roll_ant211221.h"
#include "tests/prov_rate_rolls/rate_roll_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

// A window of one of the forms whose import only notes the codes it was given.
class ProbeWindow : public RateRollWindow {
 public:
  explicit ProbeWindow(const RateRollForm& form) : RateRollWindow(form) {}

  struct Call {
    std::string perception, withholding, file;
    bool perceptionGroupEnabled = false, withholdingGroupEnabled = false;
  };
  std::vector<Call> calls;

  bool enabled(int control) const { return control != 0 && window().control(control).enabled; }

 protected:
  void Import() override {
    calls.push_back({perceptionCode(), withholdingCode(), clip(Loc_Archivo), enabled(PerceptionGroup),
                     enabled(WithholdingGroup)});
  }
};

class RateRollWindowTest : public RateRollTest {
 protected:
  // One opening of a probe window with the user's actions.
  ProbeWindow::Call openProbe(const RateRollForm& form, const std::function<void(ScriptedUser&)>& actions,
                              std::vector<ProbeWindow::Call>* calls = nullptr, bool* groupsAtClose = nullptr) {
    ScriptedUser script;
    actions(script);
    ProbeWindow probe(form);
    play(probe, script);
    if (calls) *calls = probe.calls;
    if (groupsAtClose) {
      groupsAtClose[0] = probe.enabled(probe.PerceptionGroup);
      groupsAtClose[1] = probe.enabled(probe.WithholdingGroup);
    }
    return probe.calls.empty() ? ProbeWindow::Call{} : probe.calls.back();
  }

  static std::string saved(std::string_view procedure, std::string_view variable) {
    return sqlRows("SELECT Valor FROM Seg_Usuarios_Var WHERE Id_Usuario = 1 AND Procedimiento = '" +
                   std::string(procedure) + "' AND Variable = '" + std::string(variable) + "'")
        .at(0);
  }
};

TEST_F(RateRollWindowTest, EveryWindowIsTitledWithItsProvince) {
  const std::vector<std::pair<std::string_view, std::string>> windows = {
      {"P18$WINDOW", "Provincia de Buenos Aires"},
      {"P16$WINDOW", "Provincia de Santa Fe"},
      {"P89$WINDOW", "C.A.B.A."},
      {"P155$WINDOW", "C.A.B.A."},
  };
  for (const auto& [name, province] : windows) {
    EXPECT_EQ(windowDefinition(name).caption, std::string(kRateRollTitle) + province) << name;
  }
  EXPECT_EQ(kRateRollTitle, "Importación % de Percepciones / Retenciones  de Ingresos Brutos ");
}

TEST_F(RateRollWindowTest, OptionsAreRememberedPerUserAndComeBackAtTheNextOpening) {
  // First opening: nothing remembered, everything blank.
  runWindow<CabaRateRollAnt211221>([](ScriptedUser& u) {
    u.set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Id_Tipo_Reten_P", "RIBCABA").set("Loc:Archivo", "padron.txt");
    u.press("&Salir");
  });
  EXPECT_EQ(saved("IB:CABA:Import:Porc:Ant211221", "Loc:Id_Tipo_Reten"), "PIBCABA");
  EXPECT_EQ(saved("IB:CABA:Import:Porc:Ant211221", "Loc:Archivo"), "padron.txt");
  EXPECT_EQ(saved("IB:CABA:Import:Porc:Ant211221", "Loc:Id_Tipo_Reten_P"), "RIBCABA");
  // The status line is not remembered, and no other option is.
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Seg_Usuarios_Var WHERE Procedimiento = 'IB:CABA:Import:Porc:Ant211221'"),
            3);

  CabaRateRollAnt211221 again;
  play(again, ScriptedUser().press("&Salir"));
  EXPECT_EQ(again.Loc_Id_Tipo_Reten, "PIBCABA");
  EXPECT_EQ(again.Loc_Id_Tipo_Reten_P, "RIBCABA");
  EXPECT_EQ(again.Loc_Archivo, "padron.txt");
  // The window closes with the close box too, and saves then as well.
  runWindow<CabaRateRollAnt211221>([](ScriptedUser& u) { u.set("Loc:Archivo", "otro.txt"); });
  EXPECT_EQ(saved("IB:CABA:Import:Porc:Ant211221", "Loc:Archivo"), "otro.txt");
}

TEST_F(RateRollWindowTest, FirstOpeningOfTheProvinceWindowsEnablesTheWithholdingGroupOnly) {
  for (const RateRollForm* form : {&kArbaImportForm, &kStafeImportForm}) {
    bool groups[2] = {true, true};
    openProbe(*form, [](ScriptedUser& u) { u.press("&Salir"); }, nullptr, groups);
    EXPECT_FALSE(groups[0]) << form->procedure;
    EXPECT_TRUE(groups[1]) << form->procedure;
    EXPECT_EQ(saved(form->procedure, "Loc:Tipo_Padron"), "");
    EXPECT_EQ(saved(form->procedure, "Loc:FinRegistro"), "0");
  }
}

TEST_F(RateRollWindowTest, TheKindOfRollChoosesTheGroupAndTheOnlyCodeImported) {
  std::vector<ProbeWindow::Call> calls;
  openProbe(kArbaImportForm, [](ScriptedUser& u) {
    u.set("Loc:Id_Tipo_Reten_P", "RIBCABA").set("Loc:Archivo", "padron.txt");
    // Choosing "Percepciones" enables the perception group and disables the
    // other, whose code keeps its text until "&Procesar".
    u.set("Loc:Tipo_Padron", "P").set("Loc:Id_Tipo_Reten", "PIBARBA").press("&Procesar");
  }, &calls);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].perception, "PIBARBA");
  EXPECT_EQ(calls[0].withholding, "");
  EXPECT_TRUE(calls[0].perceptionGroupEnabled);
  EXPECT_FALSE(calls[0].withholdingGroupEnabled);

  // Reopened: "Percepciones" is chosen, its group enabled, and the
  // withholding code comes back blank, as "&Procesar" left it.
  ScriptedUser script;
  script.press("&Procesar");
  ProbeWindow again(kArbaImportForm);
  play(again, script);
  EXPECT_EQ(again.Loc_Tipo_Padron, "P");
  EXPECT_EQ(again.Loc_Id_Tipo_Reten, "PIBARBA");
  EXPECT_EQ(again.Loc_Id_Tipo_Reten_P, "");
  ASSERT_EQ(again.calls.size(), 1u);
  EXPECT_TRUE(again.calls[0].perceptionGroupEnabled);

  // "Retenciones" (and no choice at all) import the withholding code only.
  openProbe(kStafeImportForm, [](ScriptedUser& u) {
    u.set("Loc:Id_Tipo_Reten", "PIBARBA").set("Loc:Id_Tipo_Reten_P", "RIBCABA").press("&Procesar");
    u.set("Loc:Tipo_Padron", "R").set("Loc:Id_Tipo_Reten_P", "RIBCABA").press("&Procesar");
  }, &calls);
  ASSERT_EQ(calls.size(), 2u);
  for (const ProbeWindow::Call& call : calls) {
    EXPECT_EQ(call.perception, "");
    EXPECT_EQ(call.withholding, "RIBCABA");
    EXPECT_FALSE(call.perceptionGroupEnabled);
    EXPECT_TRUE(call.withholdingGroupEnabled);
  }
}

TEST_F(RateRollWindowTest, TheEndOfLineOptionCannotBeChangedButIsKept) {
  SaveUserVar("IB:ARBA:Import:Porc", "Loc:FinRegistro", "2", 1, 0);
  ScriptedUser script;
  script.press("&Salir");
  ProbeWindow probe(kArbaImportForm);
  play(probe, script);
  EXPECT_EQ(probe.Loc_FinRegistro, 2);
  int option = probe.window().controlOf("Loc:FinRegistro");
  ASSERT_NE(option, 0);
  EXPECT_FALSE(probe.window().control(option).enabled);
  EXPECT_EQ(saved("IB:ARBA:Import:Porc", "Loc:FinRegistro"), "2");
  // The windows without the option neither remember nor show it.
  runWindow<CabaRateRollAnt211221>([](ScriptedUser& u) { u.press("&Salir"); });
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Seg_Usuarios_Var WHERE Variable = 'Loc:FinRegistro' AND "
                     "Procedimiento = 'IB:CABA:Import:Porc:Ant211221'"),
            0);
}

TEST_F(RateRollWindowTest, TypedCodesAreLookedUpAndAnUnknownOneOpensThePicker) {
  struct Case {
    const char* name;
    std::function<void(ScriptedUser&)> actions;
    std::string perception;  // the code after the user's actions
    int pickers;             // pickers shown
    bool focusBack;          // the focus went back to the perception entry
  };
  const std::vector<Case> cases = {
      {"a known code stays exactly as typed", [](ScriptedUser& u) { u.set("Loc:Id_Tipo_Reten", "pibcaba"); },
       "pibcaba", 0, false},
      {"an unknown code is replaced by the chosen type",
       [](ScriptedUser& u) { u.set("Loc:Id_Tipo_Reten", "XX").pickRow("PIBARBA"); }, "PIBARBA", 1, false},
      {"a cancelled picker leaves the typed code, the focus back on it",
       [](ScriptedUser& u) { u.set("Loc:Id_Tipo_Reten", "XX"); }, "XX", 1, true},
      {"a blank code is not looked up", [](ScriptedUser& u) { u.set("Loc:Id_Tipo_Reten", ""); }, "", 0, false},
      {"the picker button takes the chosen type",
       [](ScriptedUser& u) { u.press("?LOOKUP:PERCEPCION").pickRow("PIBCABA"); }, "PIBCABA", 1, false},
      {"a cancelled picker button leaves the code",
       [](ScriptedUser& u) { u.set("Loc:Id_Tipo_Reten", "PIBARBA").press("?LOOKUP:PERCEPCION"); }, "PIBARBA", 1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUser script;
    c.actions(script);
    // The focus as the last accepted event left it, seen by the next one.
    ProbeWindow probe(kCabaAnt211221Form);
    play(probe, script);
    EXPECT_EQ(probe.Loc_Id_Tipo_Reten, c.perception);
    int pickers = 0;
    for (const TranscriptEntry& e : user_.transcript()) pickers += e.kind == TranscriptEntry::Kind::Pick;
    EXPECT_EQ(pickers, c.pickers);
    if (c.focusBack) {
      EXPECT_EQ(probe.window().focus(), probe.PerceptionEntry);
    }
  }
  // The withholding code is looked up the same way.
  ScriptedUser script;
  script.set("Loc:Id_Tipo_Reten_P", "NOPE").pickRow("RIBCABA");
  ProbeWindow probe(kCabaAnt211221Form);
  play(probe, script);
  EXPECT_EQ(probe.Loc_Id_Tipo_Reten_P, "RIBCABA");
  EXPECT_NE(shown().find("pick: RETENCIONES_TIPOS:ELEGIR -> RIBCABA"), std::string::npos) << shown();
}

TEST_F(RateRollWindowTest, TheFileDialogChoosesTheRollAndCancellingKeepsIt) {
  std::vector<ProbeWindow::Call> calls;
  openProbe(kCabaAnt211221Form, [](ScriptedUser& u) {
    u.press("?LOOKUP:ARCHIVO").file("/datos/padron.txt").press("&Procesar");
    u.press("?LOOKUP:ARCHIVO").press("&Procesar");
  }, &calls);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].file, "/datos/padron.txt");
  EXPECT_EQ(calls[1].file, "/datos/padron.txt");
  EXPECT_NE(shown().find("file: Elegir Padrón -> /datos/padron.txt"), std::string::npos) << shown();
}

TEST_F(RateRollWindowTest, F10PressesProcesar) {
  std::vector<ProbeWindow::Call> calls;
  openProbe(kCabaAnt211221Form, [](ScriptedUser& u) { u.set("Loc:Id_Tipo_Reten", "PIBCABA").key("F10"); }, &calls);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].perception, "PIBCABA");
}

}  // namespace
}  // namespace tolv
