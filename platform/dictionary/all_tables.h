// The data dictionary: every table of the data library that the procedures
// use, one header per table (its SQL name, field prefix, typed columns and
// keys as TOLV_* calls, with any second buffer). A source file includes the
// headers of the tables it uses, never this list, so that a change to one
// table recompiles only the files that use it. The data library includes the
// list to make the metadata, buffers and managers of every table; no include
// guard, on purpose (it is included once per expansion).
//
// Where the system names a column, that name is used as its SQL texts spell it.
// A column that had to be named here is marked "named here" with its role.
//
// Adding a table:
//   1. Copy a small table header (e.g. platform/dictionary/cbtes_lotes_tipos.h)
//      to platform/dictionary/<table in lower case>.h and change its guard
//      macro (TOLV_DICTIONARY_<TABLE>), its TOLV_TABLE(LABEL, "Sql_Name",
//      PREFIX) line, columns, keys and TOLV_END_TABLE(LABEL).
//   2. Add one #include line for it below, under its subsystem's heading.
//   3. Include the new header in the files that use the table.
// Adding a column is an edit of that table's header alone.

// Vouchers
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/cbtes_estados.h"
#include "platform/dictionary/cbtes_cond_pago.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_iva.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_aplica.h"
#include "platform/dictionary/cbtes_conceptos.h"
#include "platform/dictionary/cbtes_ctas_contables.h"
#include "platform/dictionary/cbtes_bcos_transf.h"
#include "platform/dictionary/transacciones.h"

// Voucher batches
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_lotes_tipos.h"
#include "platform/dictionary/cbtes_lotes_errores.h"

// Parties
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_suc.h"
#include "platform/dictionary/clientes_reten.h"
#include "platform/dictionary/clientes_relaciones.h"
#include "platform/dictionary/clientes_promotores.h"
#include "platform/dictionary/documentos_tipos.h"
#include "platform/dictionary/proveedores.h"
#include "platform/dictionary/proveedores_reten.h"
#include "platform/dictionary/proveedores_ctacte.h"
#include "platform/dictionary/ar_padron_iibb.h"
#include "platform/dictionary/ar_fact_apocrifas.h"
#include "platform/dictionary/z_mutual.h"

// Company and places
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/tab_provincias.h"
#include "platform/dictionary/tab_localidades.h"

// Tax and money
#include "platform/dictionary/iva.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/dictionary/valores_tipos.h"
#include "platform/dictionary/valores_tarjetas_cred.h"
#include "platform/dictionary/valores.h"
#include "platform/dictionary/valores_mov.h"
#include "platform/dictionary/bancos.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/dictionary/bancos_ctas_mov.h"
#include "platform/dictionary/plan_ctas_cuentas_contables.h"
#include "platform/dictionary/cajas_periodos.h"

// Products
#include "platform/dictionary/productos.h"
#include "platform/dictionary/productos_tasaiva.h"
#include "platform/dictionary/productos_cbarras.h"
#include "platform/dictionary/prod_unid_medidas.h"
#include "platform/dictionary/prod_listas_precios_items.h"
// (ZGV02ART, the legacy article table, is a dBase file: zgv02art.h declares it apart.)

// System parameters, saved variables, translations
#include "platform/dictionary/xparametros.h"
#include "platform/dictionary/seg_usuarios_var.h"
#include "platform/dictionary/seg_usuarios_var_preset.h"
#include "platform/dictionary/tab_idiomas_trad.h"

// Security and audit
#include "platform/dictionary/seg_useringroup.h"
#include "platform/dictionary/seg_auditoria.h"

// Window and report customisation
#include "platform/dictionary/xventanas.h"
#include "platform/dictionary/xventanas_items.h"
#include "platform/dictionary/xventanas_items_users.h"
#include "platform/dictionary/xreportes.h"
#include "platform/dictionary/xreportes_items.h"

// Answer tables of the statement functions (XRESP, XRESP_ROWSET; XRESP2)
#include "platform/dictionary/xrespuesta.h"
