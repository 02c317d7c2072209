// The designers' stand-ins: they record each start and return, as a person
// who closes the designer at once would leave every row as it was.
#include "platform/datalib_designers.h"

#include <mutex>

#include "platform/dictionary/xreportes.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

// Never destroyed: a designer thread that is still ending while the process
// exits must find the record intact.
struct Starts {
  std::mutex mutex;
  std::vector<DesignerStart> list;
};
Starts& starts() {
  static Starts* record = new Starts;
  return *record;
}

void remember(DesignerStart start) {
  start.thread = std::this_thread::get_id();
  start.threadNumber = threadNumber();
  Starts& s = starts();
  std::lock_guard lock(s.mutex);
  s.list.push_back(std::move(start));
}

}  // namespace

void XVENTANAS_CONFIG_CALL(std::string_view windowId) {
  DesignerStart start;
  start.kind = DesignerStart::Kind::Window;
  start.id = std::string(windowId);
  remember(std::move(start));
}

void REPORTES_CONFIG() {
  DesignerStart start;
  start.kind = DesignerStart::Kind::Report;
  start.id = clip(XREP.Id_Reporte);
  start.request = GLOBALREQUEST;
  start.report = XREP;
  GLOBALREQUEST = 0;
  remember(std::move(start));
}

std::vector<DesignerStart> designerStarts() {
  Starts& s = starts();
  std::lock_guard lock(s.mutex);
  return s.list;
}

void clearDesignerStarts() {
  Starts& s = starts();
  std::lock_guard lock(s.mutex);
  s.list.clear();
}

}  // namespace tolv
