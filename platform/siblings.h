// The sibling libraries as the library calls them: the start-up and shutdown
// of the data library KUMRO and of WASMEN, FENDAL, GUDRIK, HOSKIN, TRAMEL and
// PELGAR, and the pickers they offer.
//
// INIT and KILL run on the host's calling thread, before and after the
// procedures. A picker runs on the calling procedure's thread and leaves its
// choice in that thread's record buffer (single choice) or in the data
// library's tag sets (tagging pickers), where the caller reads it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/runtime/day_time.h"

namespace tolv {

class ErrorClass;
class INIClass;

// Start-up with the host's error handler and settings manager exactly as the
// host gave them (either may be null) and shutdown. Their results are not
// used, so they have none.
// KUMRO:INIT makes a non-null error handler the one the data library's
// managers report to when nothing else was bound to them; KUMRO:KILL
// returns them to the data library's own reporting.
void KUMRO_INIT(ErrorClass* errorHandler, INIClass* settings);
void KUMRO_KILL();
void WASMEN_INIT(ErrorClass* errorHandler, INIClass* settings);
void WASMEN_KILL();
void FENDAL_INIT(ErrorClass* errorHandler, INIClass* settings);
void FENDAL_KILL();
void GUDRIK_INIT(ErrorClass* errorHandler, INIClass* settings);
void GUDRIK_KILL();
void HOSKIN_INIT(ErrorClass* errorHandler, INIClass* settings);
void HOSKIN_KILL();
void TRAMEL_INIT(ErrorClass* errorHandler, INIClass* settings);
void TRAMEL_KILL();
void PELGAR_INIT(ErrorClass* errorHandler, INIClass* settings);
void PELGAR_KILL();

// Tag sets the tagging pickers fill (read with CNTTAG/GETTAG/FSTTAG/NXTTAG of
// the data library). A picker replaces the set's content with the user's
// choice when the user confirms it and leaves it untouched when the user
// cancels; the content stays until the next choice.
inline constexpr int kVoucherTypeTagSet = 120;
inline constexpr int kWithholdingTypeTagSet = 140;
inline constexpr int kSupplierTagSet = 500;

// WASMEN: lists the voucher types (Cbtes_Tipos) that meet `condition`, an SQL
// condition written on the alias "A" of Cbtes_Tipos ("A.Compromete_Factura IN
// (1,-1)"; empty: every type), and lets the user tag any number of them into
// tag set 120. The condition is the caller's own fixed text; one that could
// reach beyond a condition (a statement separator, a comment, unbalanced
// parentheses or quotes) is refused with the runtime's stop message.
void CBTES_TIPOS_ELEGIRCONTAG(std::string_view condition = {});

// WASMEN: lists every withholding and perception type (Cbtes_Reten_Tipos)
// and lets the user tag any number of them into tag set 140. The caller sets
// GLOBALREQUEST to 4 before it.
void RETENCIONES_TIPOS_ELEGIRCONTAG();

// TRAMEL: lists the suppliers (Proveedores) and lets the user tag any number
// of them into tag set 500. The caller sets GLOBALREQUEST to 4 before it.
void PROVEEDORES_ELEGIRCONTAG();

// WASMEN: lists the voucher batches (Cbtes_Lotes) and lets the user choose
// one. The caller sets GLOBALREQUEST to 4 and may set CBTL:Lote to the
// number the list starts from. A chosen batch is read into CBTL:RECORD and
// GLOBALRESPONSE becomes 1 (completed); when the user cancels, the record is
// left as it was and GLOBALRESPONSE becomes 2 (cancelled).
void CBTES_LOTES_ELEGIR();

// Single-choice pickers (WASMEN; VALORES_MONEDAS:ELEGIR is FENDAL's): the
// user chooses one row of the table. A chosen row is read into the table's
// record buffer (CBTLT, CBTRETT, CBTEST, CBTCP, IVA, VMON, CLI, PRO, CBTT)
// and GLOBALRESPONSE becomes 1 (completed); when the user cancels, the buffer
// is left as it was and GLOBALRESPONSE becomes 2 (cancelled).
void CBTES_LOTES_TIPOS_ELEGIR();
void RETENCIONES_TIPOS_ELEGIR();
// The member accounts' pickers: a member (CLI), a product (PRO).
void CLIENTES_ELEGIR();
void PRODUCTOS_ELEGIR();
// A voucher type (CBTT) among those that meet `condition`, an SQL condition
// on the alias "A" of Cbtes_Tipos, refused as the tagging picker refuses
// one; `number` is 0 for every caller.
void CBTES_TIPOS_ELEGIRCONFILTRO(int32_t number, std::string_view condition);
void CBTES_ESTADOS_ELEGIR();
void CBTES_COND_PAGO_ELEGIR();
void IVAS_ELEGIR();
void VALORES_MONEDAS_ELEGIR();
// A credit card (TAR) of Valores_Tarjetas_Cred.
void VALORES_TARJETAS_CRED_ELEGIR();
// FENDAL: lists the open cash periods (Cajas_Periodos not closed) and lets
// the user choose one; a chosen period sets GLO:ID_PERIODO_CAJA and
// GLO:ID_CAJA (and CAJP:RECORD) and GLOBALRESPONSE becomes 1 (completed);
// when the user cancels, both globals stay as they were and GLOBALRESPONSE
// becomes 2 (cancelled).
void CAJAS_PERIODOS_ELEGIRABIERTA();

// PELGAR: the id of the chart-of-accounts account (Plan_Ctas_Cuentas_Contables)
// that carries the ledger code `code` (its digits, as text) on the day
// `date`, 0 when none does (also for a code that is not a number). An
// account without a start or an end date carries its code on that side
// without limit.
int32_t CTACONT_BUSCARID(std::string_view code, DayNumber date);

// HOSKIN: prints the report of the voucher batch of that number (the batch
// row, one line per voucher of the batch and the totals) to the printer.
void CBTES_LOTES_RPT(std::string_view batch);

}  // namespace tolv
