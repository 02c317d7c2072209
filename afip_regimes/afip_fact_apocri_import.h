// Afip_Fact_Apocri:Import: loads AFIP's list of apocryphal invoices into the
// database. The library does not read the list itself: it copies the file
// the user chose into the folder "Importar" of the system's installation
// folder (the setting "Instalar"/"Origen") and hands the copy's path to the
// database's stored procedure QRT_AR_Fact_Apocrifas_Import, which checks and
// stores it and answers a code and a message; the window shows the answer
// and closes. The import runs only when the parameter Afip_Fact_Apocri is 1,
// and never without the installation folder: an unset setting would put the
// folder at the root of the file system.
//
// The copy keeps only the chosen file's name and extension, so whatever the
// user types, the copy lands inside the import folder; a name that cannot
// stand there (empty, "." or "..", or holding a double quote or a control
// character, which the call's argument cannot carry) is refused as a copy
// that failed.
//
// One procedure object per call, on the calling thread; it uses that
// thread's record buffers and statement functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/skeleton/procedure_skeleton.h"
#include "frame/data/ruvo_file.h"
#include "platform/classlib.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Afip_Fact_Apocri_Import();

namespace fact_apocri {

inline constexpr std::string_view kProcedureName = "Afip_Fact_Apocri:Import";
inline constexpr std::string_view kWindowDefinition = "P1$WINDOW";

// The copy's path: the target folder, "\" and the file's name and extension
// (what follows its last "\", "/" or drive colon). nullopt when the name
// cannot stand in the folder (see above).
std::optional<std::string> copyPath(std::string_view targetFolder, std::string_view chosenFile);

// The statement that hands the copy to the stored procedure: its argument
// '{"Archivo":"<path>","ModoDebug":"0",}' as one quoted SQL text, the path
// unchanged inside it.
std::string importStatement(std::string_view path);

}  // namespace fact_apocri

// The procedure's window object (P1$WINDOW of the window module TOLV006).
class AfipFactApocriImport : public PlainProcedure {
 public:
  static constexpr int kArchivoEntry = 3;
  static constexpr int kLookupButton = 4;
  static constexpr int kProcesarButton = 6;
  static constexpr int kCancelButton = 7;

  AfipFactApocriImport();
  void InitOwnControls() override;
  void ControlAccepted(int control) override;
  uint8_t Kill() override;

  std::string Loc_Archivo;          // STRING(255): the file to import
  std::string Loc_Mensaje;          // STRING(500): the status line
  // Kept per user as the rate-roll import windows keep them; unused here.
  std::string Loc_Id_Tipo_Reten;    // STRING(10)
  std::string Loc_Id_Tipo_Reten_P;  // STRING(10)
  std::string Loc_Tipo_Padron;      // STRING(1)

  SelectFileClass FileDialog;
  RuvoFile Proveedores;
  RuvoFile Clientes;

 private:
  void process();
};

}  // namespace tolv
