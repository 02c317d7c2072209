// Vouchers: the table Cbtes_Tipos.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_TIPOS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_TIPOS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_TIPOS, "Cbtes_Tipos", CBTT)
  TOLV_STRING(Id_Tipo_Cbte, 4)
  TOLV_STRING(Descripcion, 100)
  TOLV_STRING(Id_Tributario, 3)
  TOLV_SHORT(Id_Sucursal)
  TOLV_STRING(Letra, 1)
  TOLV_STRING(Id_Unid_Negocio, 10)
  TOLV_BYTE(Activo)
  TOLV_SHORT(Compromete_Factura)
  TOLV_SHORT(Compromete_Compras)
  TOLV_SHORT(Compromete_Pagos)
  TOLV_SHORT(Compromete_Recibos)
  TOLV_SHORT(Compromete_Impuestos)
  TOLV_SHORT(Compromete_Remitos)
  TOLV_SHORT(Compromete_Stock)
  TOLV_SHORT(Compromete_Promos)
  // named here: nonzero when the type is issued by a fiscal printer
  TOLV_BYTE(Controlador_Fiscal)
  // named here: next voucher number handed out for the type
  TOLV_LONG(Proximo_Nro)
  // named here: state given to a new voucher of the type
  TOLV_SHORT(Id_Estado_Inicial)
  TOLV_STRING(Id_Anmat, 10)
  TOLV_KEY(PORID, UNIQUE, Id_Tipo_Cbte)
TOLV_END_TABLE(CBTES_TIPOS)

#include "platform/dictionary/table_end.h"
#endif
