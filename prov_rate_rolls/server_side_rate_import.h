// The server-side rate-roll imports IB:ARBA:Import:Porc (Buenos Aires
// Province), IB:CABA:Import:Porc (Buenos Aires City) and IB:STAFE:Import:Porc
// (Santa Fe): "&Procesar" copies the chosen roll into the folder "Importar"
// that the database server reads and hands it to the database's import
// QRT_AR_Padron_IIBB_Import, whose answer is shown; the roll is never read
// here.
//
// One window object per call, on the calling thread; the statement builder
// is a pure function.
#pragma once

#include <string>
#include <string_view>

#include "prov_rate_rolls/rate_roll_window.h"

namespace tolv {

// The exported procedures: each builds its window, runs it and returns when
// it closes.
void IB_ARBA_Import_Porc();
void IB_CABA_Import_Porc();
void IB_STAFE_Import_Porc();

// What tells the three server-side imports apart besides their window.
struct ServerSideImportKind {
  std::string_view provincia;  // AFIP's province number: "1", "0" or "12"
  bool inicializar = false;    // the argument carries "Inicializar":"1"
};
inline constexpr ServerSideImportKind kArbaImportKind{"1", false};
inline constexpr ServerSideImportKind kCabaImportKind{"0", false};
inline constexpr ServerSideImportKind kStafeImportKind{"12", true};

// The statement that runs the database's import: EXEC, the procedure's name
// and its one argument, the JSON text quoted as an SQL text.
std::string padronImportStatement(std::string_view withholdingCode, std::string_view perceptionCode,
                                  std::string_view serverPath, const ServerSideImportKind& kind);

// The window of a server-side import.
class ServerSideRateImport : public RateRollWindow {
 public:
  ServerSideRateImport(const RateRollForm& form, const ServerSideImportKind& kind);

 protected:
  void Import() override;

 private:
  void showStatus(const std::string& text);

  ServerSideImportKind kind_;
};

}  // namespace tolv
