// The window that the nine provincial rate-roll imports share: the two type
// codes of Cbtes_Reten_Tipos (perception for the clients, withholding for the
// suppliers) with their look-ups and pickers, the roll file with its dialog,
// the option "Tipo Padrón a Importar" with the end-of-line option where a
// window has them, the options remembered per user, and the way the window
// opens and closes. Each import derives from RateRollWindow and gives its
// work in Import(); the server-side imports (which hand the copied roll to
// the database) and the client-side ones (client_side_rates.h) both stand
// on it.
//
// The window definitions name their controls so that this class finds them
// in each of the nine windows: the code entries use Loc:Id_Tipo_Reten and
// Loc:Id_Tipo_Reten_P, the file entry Loc:Archivo; the picker buttons are
// ?LOOKUP:PERCEPCION and ?LOOKUP:RETENCION, the file button ?LOOKUP:ARCHIVO,
// the buttons ?PROCESAR and ?SALIR, the code groups ?GPER and ?GRET, and the
// option "Tipo Padrón a Importar" uses Loc:Tipo_Padron.
//
// One window object per call, on the calling thread; it owns its file
// dialog and its two file openers and refers to the thread's record buffers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/skeleton/procedure_skeleton.h"
#include "frame/data/ruvo_file.h"
#include "platform/classlib.h"
#include "platform/datalib.h"

namespace tolv {

// The table a rate-roll window opens beside XRESPUESTA: the roll's copy in
// Ar_Padron_IIBB, or the type codes themselves.
enum class RateRollTable { ArPadronIibb, CbtesRetenTipos };

// What tells one rate-roll window from another.
struct RateRollForm {
  std::string_view procedure;  // the exported name, also the name the options are remembered under
  std::string_view window;     // the window definition ("P155$WINDOW")
  RateRollTable table = RateRollTable::ArPadronIibb;
  // The window has "Tipo Padrón a Importar" (Loc:Tipo_Padron) and the
  // end-of-line option (Loc:FinRegistro), both remembered after the three
  // options every window remembers.
  bool kindOfRoll = false;
  // The kind of roll enables one code group and, at "&Procesar", blanks the
  // other kind's code, so that only one side is imported.
  bool kindOfRollChoosesSide = false;
  // The file dialog offers "CSV" before "Todos los Archivos" (else "TXT").
  bool csvFirst = false;
};

// The nine rate-roll imports.
inline constexpr RateRollForm kArbaImportForm{"IB:ARBA:Import:Porc", "P18$WINDOW", RateRollTable::ArPadronIibb,
                                              true, true, false};
inline constexpr RateRollForm kCabaImportForm{"IB:CABA:Import:Porc", "P89$WINDOW", RateRollTable::ArPadronIibb,
                                              false, false, false};
inline constexpr RateRollForm kStafeImportForm{"IB:STAFE:Import:Porc", "P16$WINDOW", RateRollTable::ArPadronIibb,
                                               true, true, false};
inline constexpr RateRollForm kCabaAnt211221Form{"IB:CABA:Import:Porc:Ant211221", "P155$WINDOW",
                                                 RateRollTable::ArPadronIibb, false, false, false};
inline constexpr RateRollForm kArbaAnt211215Form{"IB:ARBA:Import:Porc:Ant211215", "P139$WINDOW",
                                                 RateRollTable::ArPadronIibb, true, false, false};
inline constexpr RateRollForm kBaImportForm{"IB:BA:Import:Porc", "P117$WINDOW", RateRollTable::ArPadronIibb,
                                            false, false, false};
inline constexpr RateRollForm kFormosaImportForm{"IB:Formosa:Import:Porc", "P171$WINDOW",
                                                 RateRollTable::CbtesRetenTipos, false, false, true};
inline constexpr RateRollForm kSaltaImportForm{"IB:Salta:Import:Porc", "P123$WINDOW", RateRollTable::CbtesRetenTipos,
                                               false, false, false};
inline constexpr RateRollForm kTucumanImportForm{"IB:Tucuman:Import:Porc", "P107$WINDOW",
                                                 RateRollTable::CbtesRetenTipos, false, false, false};

// Every title is this text followed by the province ("C.A.B.A.").
inline constexpr std::string_view kRateRollTitle = "Importación % de Percepciones / Retenciones  de Ingresos Brutos ";

class RateRollWindow : public PlainProcedure {
 public:
  explicit RateRollWindow(const RateRollForm& form);
  ~RateRollWindow() override;

  const RateRollForm& form() const { return form_; }

  // The window's options.
  std::string Loc_Id_Tipo_Reten;    // STRING(10): perception type, the clients' side
  std::string Loc_Id_Tipo_Reten_P;  // STRING(10): withholding type, the suppliers' side
  std::string Loc_Archivo;          // STRING(255): the roll, as chosen
  std::string Loc_Tipo_Padron;      // STRING(1): "R" withholdings, "P" perceptions, blank until chosen
  uint8_t Loc_FinRegistro = 0;      // line end of the roll: 0 CR LF, 1 CR, 2 LF
  std::string Loc_Mensaje;          // the status line

  // The codes as the imports use them: trailing blanks removed, "" when blank.
  std::string perceptionCode() const { return clip(Loc_Id_Tipo_Reten); }
  std::string withholdingCode() const { return clip(Loc_Id_Tipo_Reten_P); }

  // The file dialog, and the file openers over PROVEEDORES and CLIENTES
  // (the client-side imports walk them).
  SelectFileClass FileChooser;
  RuvoFile SuppliersFile;
  RuvoFile ClientsFile;

  // The controls this class handles (0 where a window lacks one).
  int PerceptionEntry = 0;
  int PerceptionLookup = 0;
  int WithholdingEntry = 0;
  int WithholdingLookup = 0;
  int FileLookup = 0;
  int ProcesarButton = 0;
  int KindOfRollOption = 0;
  int PerceptionGroup = 0;
  int WithholdingGroup = 0;

  void InitOwnControls() override;
  void ControlAccepted(int control) override;
  uint8_t Kill() override;

 protected:
  // The import that "&Procesar" runs, after the window's values are taken
  // and, where the kind of roll chooses the side, the other kind's code is
  // blanked. The server-side imports copy the roll and call the database's
  // import; the client-side imports read it here (client_side_rates.h).
  virtual void Import() = 0;
  // Enables the perception group for "P" and the withholding group
  // otherwise (blank included).
  void applyKindOfRollToGroups();
  // Ends the run: the window closes through its kill, which saves the options.
  void closeWindow() { window().post(event::kCloseWindow); }

 private:
  void codeEntryAccepted(std::string& code, int entry);
  void lookupAccepted(std::string& code);
  void fileLookupAccepted();
  void procesar();
  void closeFileOpeners();

  RateRollForm form_;
  bool fileOpenersOpen_ = false;
};

}  // namespace tolv
