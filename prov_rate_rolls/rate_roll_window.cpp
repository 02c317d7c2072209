// The rate-roll window: its options, look-ups, file dialog, kind-of-roll
// rule, and the steps it adds to the skeleton's opening and closing.
#include "prov_rate_rolls/rate_roll_window.h"

#include <initializer_list>
#include <vector>

#include "platform/dictionary/ar_padron_iibb.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_reten.h"
#include "platform/dictionary/proveedores.h"
#include "platform/dictionary/proveedores_reten.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/siblings.h"

namespace tolv {

namespace {

// Both code fields and both picker buttons run picker number 1.
constexpr uint16_t kTypePicker = 1;

RelationManager* ownTable(RateRollTable table) {
  return table == RateRollTable::CbtesRetenTipos ? &RELATE_CBTES_RETEN_TIPOS : &RELATE_AR_PADRON_IIBB;
}

}  // namespace

RateRollWindow::RateRollWindow(const RateRollForm& form)
    : PlainProcedure(form.procedure, form.window), form_(form) {
  bind("Loc:Id_Tipo_Reten", VarRef::text(Loc_Id_Tipo_Reten, 10));
  bind("Loc:Id_Tipo_Reten_P", VarRef::text(Loc_Id_Tipo_Reten_P, 10));
  bind("Loc:Archivo", VarRef::text(Loc_Archivo, 255));
  bind("Loc:Tipo_Padron", VarRef::text(Loc_Tipo_Padron, 1));
  bind("Loc:FinRegistro", VarRef::byte(Loc_FinRegistro));
  bind("Loc:Mensaje", VarRef::text(Loc_Mensaje, 500));
  remember("Loc:Id_Tipo_Reten", VarRef::text(Loc_Id_Tipo_Reten, 10));
  remember("Loc:Archivo", VarRef::text(Loc_Archivo, 255));
  remember("Loc:Id_Tipo_Reten_P", VarRef::text(Loc_Id_Tipo_Reten_P, 10));
  if (form.kindOfRoll) {
    remember("Loc:Tipo_Padron", VarRef::text(Loc_Tipo_Padron, 1));
    remember("Loc:FinRegistro", VarRef::byte(Loc_FinRegistro));
  }
  // Picker numbers 1 and 2 both list the withholding and perception types.
  addPicker([] { RETENCIONES_TIPOS_ELEGIR(); });
  addPicker([] { RETENCIONES_TIPOS_ELEGIR(); });
  std::vector<TableManager*> used;
  // Every window needs the type codes, because codeEntryAccepted fetches from them. Where the form
  // already names that table, ownTable opens it through its relation, so it is left out of this
  // list.
  if (form.table != RateRollTable::CbtesRetenTipos) used.push_back(&ACCESS_CBTES_RETEN_TIPOS);
  for (TableManager* t : std::initializer_list<TableManager*>{&ACCESS_CLIENTES_RETEN, &ACCESS_CLIENTES,
                                                              &ACCESS_PROVEEDORES, &ACCESS_PROVEEDORES_RETEN})
    used.push_back(t);
  openTables({&RELATE_XRESPUESTA, ownTable(form.table)}, used);
  FillPresets = true;

  PerceptionEntry = window().controlOf("Loc:Id_Tipo_Reten");
  WithholdingEntry = window().controlOf("Loc:Id_Tipo_Reten_P");
  PerceptionLookup = controlNamed("?LOOKUP:PERCEPCION");
  WithholdingLookup = controlNamed("?LOOKUP:RETENCION");
  FileLookup = controlNamed("?LOOKUP:ARCHIVO");
  ProcesarButton = controlNamed("?PROCESAR");
  CloseButton = controlNamed("?SALIR");
  // Without the option this stays 0, which ControlAccepted turns away before it compares anything.
  if (form.kindOfRoll) KindOfRollOption = window().controlOf("Loc:Tipo_Padron");
  PerceptionGroup = controlNamed("?GPER");
  WithholdingGroup = controlNamed("?GRET");
}

RateRollWindow::~RateRollWindow() {
  // Only after a stop message: the openers are closed by Kill otherwise.
  closeFileOpeners();
}

void RateRollWindow::InitOwnControls() {
  // Each opener is given its table before it is opened. The client-side imports walk both files,
  // so they have to be open before Import can run.
  SuppliersFile.Archivo = &ACCESS_PROVEEDORES;
  SuppliersFile.Open();
  ClientsFile.Archivo = &ACCESS_CLIENTES;
  ClientsFile.Open();
  // Kill and the destructor both end in closeFileOpeners; this flag makes the second call do
  // nothing.
  fileOpenersOpen_ = true;
  // The kind of roll is remembered per user, so the groups are set to match it here and not only
  // when the user changes the option.
  if (form_.kindOfRollChoosesSide) applyKindOfRollToGroups();
  FileChooser.Init();
  if (form_.csvFirst) {
    FileChooser.AddMask("CSV", "*.csv");
  } else {
    FileChooser.AddMask("TXT", "*.txt");
  }
  FileChooser.AddMask("Todos los Archivos", "*.*");
  FileChooser.WindowTitle = "Elegir Padrón";
}

uint8_t RateRollWindow::Kill() {
  uint8_t result = PlainProcedure::Kill();
  // When the base class does not finish its kill with a benign level, the openers stay open, and a
  // later Kill or the destructor closes them.
  if (result != kLevelBenign) return result;
  closeFileOpeners();
  return result;
}

void RateRollWindow::closeFileOpeners() {
  if (!fileOpenersOpen_) return;
  SuppliersFile.Close();
  SuppliersFile.Clear();
  ClientsFile.Close();
  ClientsFile.Clear();
  fileOpenersOpen_ = false;
}

// Any value other than "P" enables the withholding group, a blank one too, so exactly one side is
// open for entry even before the user has chosen.
void RateRollWindow::applyKindOfRollToGroups() {
  bool perceptions = Loc_Tipo_Padron == "P";
  if (PerceptionGroup != 0) window().enable(PerceptionGroup, perceptions);
  if (WithholdingGroup != 0) window().enable(WithholdingGroup, !perceptions);
}

// ---------------------------------------------------------------- accepted controls

void RateRollWindow::ControlAccepted(int control) {
  // Control fields hold 0 where the window lacks the control, so a 0 let through here would match
  // the first of those and run its handler.
  if (control == 0) return;
  if (control == FileLookup) return fileLookupAccepted();
  if (control == PerceptionEntry) return codeEntryAccepted(Loc_Id_Tipo_Reten, PerceptionEntry);
  if (control == WithholdingEntry) return codeEntryAccepted(Loc_Id_Tipo_Reten_P, WithholdingEntry);
  if (control == PerceptionLookup) return lookupAccepted(Loc_Id_Tipo_Reten);
  if (control == WithholdingLookup) return lookupAccepted(Loc_Id_Tipo_Reten_P);
  // A window can have the option without letting it choose the side, as kArbaAnt211215Form does;
  // accepting it there changes no group.
  if (control == KindOfRollOption && form_.kindOfRollChoosesSide) {
    applyKindOfRollToGroups();
    Reset(false);
    return;
  }
  if (control == ProcesarButton) return procesar();
}

void RateRollWindow::fileLookupAccepted() {
  Update();
  std::string chosen = FileChooser.Ask();
  // A cancelled dialog answers nothing: the file the user had stays.
  if (!chosen.empty()) Loc_Archivo = sub(chosen, 1, 255);
  Reset(false);
}

// Serves both sides, as code refers to either of the two type members. The typed code goes into
// the CBTRETT buffer and is fetched by key; a result of 0 means it exists and it is kept as typed.
// Otherwise the picker runs, and the record it leaves in the same buffer supplies the new code.
void RateRollWindow::codeEntryAccepted(std::string& code, int entry) {
  // A blank code means that side is not imported: nothing to look up.
  if (!clip(code).empty()) {
    CBTRETT.Id_Tipo_Reten = sub(clip(code), 1, 10);
    if (ACCESS_CBTES_RETEN_TIPOS.Fetch(CBTES_RETEN_TIPOS_Record::PORCODIGO) != 0) {
      if (Run(kTypePicker, kSelectRecord) != kRequestCompleted) {
        // The typed code stays for the user to correct.
        window().select(entry);
        // Leaves before the Reset below, with the entry selected again and the unknown code still
        // in its member.
        return;
      }
      code = sub(clip(CBTRETT.Id_Tipo_Reten), 1, 10);
    }
  }
  Reset(false);
}

// Unlike codeEntryAccepted, this opens the picker even when the code is blank or already valid.
// The choice comes back through CBTRETT, so it is copied only when the request completed; after a
// cancel the member keeps its value.
void RateRollWindow::lookupAccepted(std::string& code) {
  Update();
  CBTRETT.Id_Tipo_Reten = sub(clip(code), 1, 10);
  if (Run(kTypePicker, kSelectRecord) == kRequestCompleted) code = sub(clip(CBTRETT.Id_Tipo_Reten), 1, 10);
  Reset(true);
}

// Update comes first so that the blanking and the import work on what the window shows. The
// blanking must precede Import, since an import reads its sides from the two code members and
// takes a blank one as a side not to import.
void RateRollWindow::procesar() {
  Update();
  if (form_.kindOfRollChoosesSide) {
    // Only the code of the kind chosen goes to the import; the blanked one
    // is saved so by the kill.
    if (upper(Loc_Tipo_Padron) == "P") {
      Loc_Id_Tipo_Reten_P.clear();
    } else {
      // Reached for every kind but "P", so a blank kind runs as a withholding import.
      Loc_Id_Tipo_Reten.clear();
    }
  }
  // The derived class takes over here; FormosaRateRoll, for one, sets FullReplace from its own
  // option before passing the call on.
  Import();
}

}  // namespace tolv
