// Parties: the table Clientes and its second buffer CLIENTES2.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CLIENTES) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CLIENTES
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CLIENTES, "Clientes", CLI)
  TOLV_LONG(Id_Cliente)
  TOLV_STRING(Id_Cliente_Externo, 14)
  TOLV_STRING(Razon_Social, 100)
  TOLV_STRING(CUIT, 19)
  TOLV_BYTE(Activo)
  // named here: document type (Documentos_Tipos)
  TOLV_SHORT(Id_Doc_Tipo)
  TOLV_DECIMAL(Doc_Nro, 11, 0)
  TOLV_STRING(Direccion, 100)
  // named here: door number and the address after it
  TOLV_LONG(Nro_Puerta)
  TOLV_STRING(Direccion_Compl, 50)
  // named here: postal code
  TOLV_STRING(Cp, 10)
  TOLV_STRING(Localidad_Descrip, 50)
  // named here: country and province (Tab_Provincias)
  TOLV_SHORT(Id_Pais)
  TOLV_STRING(Id_Provincia, 3)
  TOLV_STRING(Telefono, 50)
  // named here: the client's VAT category and currency (copied to its vouchers)
  TOLV_STRING(Id_Iva, 3)
  TOLV_STRING(Id_Moneda, 3)
  // named here: the client's payment terms
  TOLV_SHORT(Id_Cond_Pago)
  // named here: the client's 10-character salesman code
  TOLV_STRING(Id_Vendedor, 10)
  TOLV_LONG(Id_Cliente_Ref)
  TOLV_SHORT(Id_Cli_Relac)
  // named here: promoter (Clientes_Promotores)
  TOLV_SHORT(Id_Promotor)
  // named here: how the client's health plan is paid: 'D' (or blank) as a
  // direct affiliate, 'O' through its social-security contributions, 'E' by
  // its employer (read by the database's SF_Afil_... functions)
  TOLV_STRING(Afil_Tipo, 1)
  TOLV_DATE(Fecha_Alta)
  TOLV_DATE(Fecha_Baja)
  TOLV_STRING(TAR_NRO, 50)
  TOLV_STRING(TAR_TITULAR, 50)
  TOLV_STRING(Nro_Anmat, 20)
  TOLV_STRING(Id_Anmat, 20)
  TOLV_KEY(PORID, UNIQUE, Id_Cliente)
TOLV_END_TABLE(CLIENTES)

TOLV_ALIAS(CLIENTES2, CLIENTES, CLI2)

#include "platform/dictionary/table_end.h"
#endif
