// The printer options of a procedure window with a printed report: the
// printer the report goes to and whether the user keeps it for the next
// opening, saved per user under the procedure's name as
// "UsarSiempreMismaImpresora" and "Impresora" (the printer only while it is
// kept). On the calling thread, with its saved-variables table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolv {

// At the window's opening: the printer current now, or the kept one when
// the user asked to keep it; `keep` is restored too.
void restorePrinterChoice(std::string_view procedure, std::string& printer, uint8_t& keep);
// At the window's kill: `keep` always, the printer only when it is kept.
void savePrinterChoice(std::string_view procedure, std::string_view printer, uint8_t keep);

}  // namespace tolv
