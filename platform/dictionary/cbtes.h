// Vouchers: the table Cbtes and its second buffer CBTES2.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES, "Cbtes", CBT)
  TOLV_LONG(Id_Trans)
  TOLV_STRING(Id_Tipo_Cbte, 4)
  TOLV_LONG(Comprobante_Nro)
  TOLV_SHORT(Id_Estado_Cbte)
  TOLV_STRING(Lote, 20)
  TOLV_DATE(Fecha)
  // named here: time of the voucher date (lines copy it)
  TOLV_TIME(Hora)
  TOLV_DATE(Fecha_Venc)
  TOLV_DATE(Periodo_Iva)
  // named here: imputation date of a purchase, beside Fecha and Fecha_Venc
  TOLV_DATE(Fecha_Imputacion)
  TOLV_DATE(Fecha_Estimada)
  // named here: the day the voucher row was made
  TOLV_DATE(Fecha_Creacion)
  TOLV_SHORT(Id_Sucursal)
  TOLV_LONG(Id_Cliente)
  TOLV_LONG(Suc_Destina)
  TOLV_LONG(Id_Proveedor)
  TOLV_STRING(Id_Iva, 3)
  TOLV_STRING(Id_Moneda, 3)
  TOLV_SHORT(Id_Cond_Pago)
  // named here: one-byte flag that follows the payment terms (imports write NULL)
  TOLV_BYTE(Flag_Pago)
  // named here: 16-byte reference that the imports write NULL
  TOLV_STRING(Ref_Externa, 16)
  // named here: copy of the client's 10-character salesman code
  TOLV_STRING(Id_Vendedor, 10)
  // named here: the supplier's 11-character gross-income number, copied
  TOLV_STRING(Nro_IIBB, 11)
  TOLV_STRING(Cuit, 19)
  TOLV_STRING(Destinatario, 100)
  // An exchange rate: a voucher written without one is in the national currency.
  TOLV_DECIMAL_DEFAULT(Cotizacion, 15, 4, "1")
  // named here: second exchange-rate column (4 places)
  TOLV_DECIMAL(Cotizacion2, 15, 4)
  TOLV_DECIMAL(Porc_Iva, 5, 2)
  TOLV_DECIMAL(Porc_Iva2, 5, 2)
  TOLV_DECIMAL(Porc_Iva3, 5, 2)
  TOLV_DECIMAL(Imp_Gravado, 21, 2)
  TOLV_DECIMAL(Imp_Gravado2, 21, 2)
  TOLV_DECIMAL(Imp_Gravado3, 21, 2)
  // named here: the second net column, filled like Imp_Gravado
  TOLV_DECIMAL(Imp_Neto, 21, 2)
  TOLV_DECIMAL(Imp_IVA, 21, 2)
  TOLV_DECIMAL(Imp_IVA2, 21, 2)
  TOLV_DECIMAL(Imp_IVA3, 21, 2)
  TOLV_DECIMAL(Imp_NoGravado, 21, 2)
  TOLV_DECIMAL(Imp_Exento, 21, 2)
  TOLV_DECIMAL(Imp_Percep, 21, 2)
  TOLV_DECIMAL(Imp_Total, 21, 2)
  // named here: the second total column, filled like Imp_Total
  TOLV_DECIMAL(Imp_Total2, 21, 2)
  // named here: the voucher's open balance
  TOLV_DECIMAL(Imp_Saldo, 21, 2)
  // named here: the header's total quantity (4 places)
  TOLV_DECIMAL(Cantidad_Total, 15, 4)
  // CAI / CAE authorisation code, 14 characters
  TOLV_STRING(Nro_Auto_Trib, 14)
  TOLV_DATE(Cai_Vence)
  TOLV_LONG(Id_Trans_Origen)
  TOLV_BYTE(Des_Anio)
  TOLV_STRING(Des_Aduana, 3)
  TOLV_STRING(Des_Destina, 4)
  TOLV_LONG(Des_Nro)
  TOLV_STRING(Des_Verif, 1)
  // first reference of an imported delivery note
  TOLV_STRING(Remito_Nro, 25)
  // named here: second reference of an imported voucher
  TOLV_STRING(Referencia, 25)
  // named here: 20-character reference of an imported voucher
  TOLV_STRING(Referencia_Ext, 20)
  // named here: the 10-character reference and the third 25-character
  // reference of an imported coupon
  TOLV_STRING(Cupon_Nro, 10)
  TOLV_STRING(Referencia2, 25)
  TOLV_STRING(Nota_Part1, 250)
  TOLV_STRING(Nota_Part2, 250)
  // named here: delivery address (branch street and locality)
  TOLV_STRING(Direccion_Entrega, 255)
  // named here: send number of the PAMI delivery sheet
  TOLV_SHORT(Nro_Envio)
  // the voucher's long free text
  TOLV_MEMO(Observacion, 5000)
  TOLV_KEY(PORCOD, UNIQUE, Id_Trans)
  TOLV_KEY(PORFECHA_COMP, DUP, Fecha, Comprobante_Nro)
  // named here: imports look a voucher up by its number before they post it again
  TOLV_KEY(PORNRO, DUP, Comprobante_Nro)
TOLV_END_TABLE(CBTES)

TOLV_ALIAS(CBTES2, CBTES, CBT2)

#include "platform/dictionary/table_end.h"
#endif
