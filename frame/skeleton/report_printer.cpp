// The kept printer of a report window, through the saved user variables.
#include "frame/skeleton/report_printer.h"

#include "frame/lifetime/user_vars.h"
#include "platform/runtime.h"

namespace tolv {

// The current printer is stored first, so it stands when keep is 0 or the saved name is blank.
void restorePrinterChoice(std::string_view procedure, std::string& printer, uint8_t& keep) {
  printer = printerName();
  keep = static_cast<uint8_t>(longFromText(FetchUserVar(procedure, "UsarSiempreMismaImpresora")));
  if (!keep) return;
  const std::string saved = clip(FetchUserVar(procedure, "Impresora"));
  if (!saved.empty()) printer = sub(saved, 1, 255);
}

void savePrinterChoice(std::string_view procedure, std::string_view printer, uint8_t keep) {
  SaveUserVar(procedure, "UsarSiempreMismaImpresora", std::to_string(keep));
  // With keep at 0 an earlier saved name is not overwritten, but restorePrinterChoice returns
  // before it reads that name.
  if (keep) SaveUserVar(procedure, "Impresora", clip(printer));
}

}  // namespace tolv
