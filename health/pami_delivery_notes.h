// What the PAMI windows share about the delivery notes they work on: the
// states a note passes through between the delivery sheet and PAMI's
// answers, and the two lookup fields (voucher type and client) that each
// window has, with their pickers.
//
// A typed value is looked up by its key; one that does not exist opens the
// picker, and a picker left without a choice sends the focus back to the
// entry. A type that exists is taken as typed, whether or not it moves the
// delivery-note book: that filter belongs to the picker alone.
//
// Used on the window's own thread, on that thread's record buffers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/classlib.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/runtime.h"
#include "platform/siblings.h"

namespace tolv::pami {

// Delivery-note states (Cbtes.Id_Estado_Cbte).
inline constexpr int16_t kConfirmed = 1;   // the sheet's "Confirmados"; validation takes them
inline constexpr int16_t kPending = 5;     // "Pendientes de Confirmación"
inline constexpr int16_t kProcessed = 4;   // sent (definitive sheet) or reconfirmed
inline constexpr int16_t kValidated = 17;  // validated by PAMI's first answer

// The voucher types the type picker offers: those that move the
// delivery-note book, in either sense.
inline constexpr std::string_view kDeliveryNoteTypes = "(A.Compromete_Remitos IN(1,-1))";
// The voucher-type key holds at most 4 characters.
inline constexpr long kTypeKeyLength = 4;

// The controls of a window's two lookup fields.
struct LookupControls {
  int typeEntry = 0;
  int typeButton = 0;
  int clientEntry = 0;
  int clientButton = 0;
};

// Registers the two pickers in the order the windows number them: 1 the
// voucher types, 2 the clients.
template <class W>
void addDeliveryNotePickers(W& window) {
  window.addPicker([] { CBTES_TIPOS_ELEGIRCONFILTRO(0, kDeliveryNoteTypes); });
  window.addPicker([] { CLIENTES_ELEGIR(); });
}

// Handles an accepted lookup control of the window; false when `control`
// is none of them. The window is redisplayed after each, so that the
// descriptions show the record buffers.
template <class W>
bool lookupAccepted(W& w, const LookupControls& c, int control, std::string& typeId, int32_t& clientId) {
  const auto putType = [&] { CBTT.Id_Tipo_Cbte = sub(typeId, 1, kTypeKeyLength); };
  const auto putClient = [&] { CLI.Id_Cliente = clientId; };
  const auto takeType = [&] { typeId = clip(CBTT.Id_Tipo_Cbte); };
  const auto takeClient = [&] { clientId = CLI.Id_Cliente; };
  // A typed value: looked up, the picker only when it does not exist.
  const auto entry = [&](int number, uint16_t picker, bool blank, FileManager& table, Key key, auto put,
                         auto take) {
    if (!blank) {
      table.Clear();
      put();
      if (table.Fetch(key) != 0) {
        if (w.Run(picker, kSelectRecord) != kRequestCompleted) {
          w.window().select(number);
          return;
        }
        take();
      }
    }
    w.Reset(false);
  };
  const auto button = [&](uint16_t picker, auto put, auto take) {
    w.Update();
    put();  // the picker starts at the entry's value
    if (w.Run(picker, kSelectRecord) == kRequestCompleted) take();
    w.Reset(true);
  };
  if (control == c.typeEntry) {
    entry(c.typeEntry, 1, clip(typeId).empty(), ACCESS_CBTES_TIPOS, CBTES_TIPOS_Record::PORID, putType, takeType);
  } else if (control == c.clientEntry) {
    entry(c.clientEntry, 2, clientId == 0, ACCESS_CLIENTES, CLIENTES_Record::PORID, putClient, takeClient);
  } else if (control == c.typeButton) {
    button(1, putType, takeType);
  } else if (control == c.clientButton) {
    button(2, putClient, takeClient);
  } else {
    return false;
  }
  return true;
}

}  // namespace tolv::pami
