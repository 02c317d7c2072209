// The data dictionary: every table of the data library that the procedures use,
// with its SQL name, field prefix, typed columns and keys, as X-macro calls.
// The engine defines the TOLV_* macros before including this file; the file
// holds nothing but those calls and comments, and has no include guard on
// purpose (it is included once per expansion).
//
// Where the system names a column, that name is used as its SQL texts spell it.
// A column that had to be named here is marked "named here" with its role.

// ===========================================================================
// Vouchers
// ===========================================================================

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
  TOLV_DECIMAL(Cotizacion, 15, 4)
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

TOLV_TABLE(CBTES_ESTADOS, "Cbtes_Estados", CBTEST)
  TOLV_SHORT(Id_Estado_Cbte)
  TOLV_STRING(Descripcion, 50)
  TOLV_KEY(PORID, UNIQUE, Id_Estado_Cbte)
TOLV_END_TABLE(CBTES_ESTADOS)

TOLV_TABLE(CBTES_COND_PAGO, "Cbtes_Cond_Pago", CBTCP)
  TOLV_SHORT(Id_Cond_Pago)
  TOLV_STRING(Descripcion, 50)
  // named here: days from the voucher date to its due date
  TOLV_SHORT(Dias)
  TOLV_STRING(Id_Tributario, 2)
  TOLV_KEY(PORID, UNIQUE, Id_Cond_Pago)
TOLV_END_TABLE(CBTES_COND_PAGO)

TOLV_TABLE(CBTES_ITEMS, "Cbtes_Items", CBTI)
  TOLV_LONG(Id_Trans)
  // named here: line number within the voucher
  TOLV_SHORT(Nro_Linea)
  TOLV_STRING(Id_Producto, 14)
  TOLV_STRING(Descripcion_Producto, 100)
  // named here: line kind (2 for product lines)
  TOLV_SHORT(Tipo_Linea)
  TOLV_DECIMAL(Cantidad, 15, 4)
  // named here: second quantity, filled like Cantidad
  TOLV_DECIMAL(Cantidad2, 15, 4)
  // named here: unit of measure of the line
  TOLV_STRING(Id_Unidad, 3)
  // named here: unit price and its second copy (5 places)
  TOLV_DECIMAL(Precio_Unitario, 21, 5)
  TOLV_DECIMAL(Precio_Unitario2, 21, 5)
  // named here: discount value of the line
  TOLV_DECIMAL(Bonificacion, 5, 2)
  // named here: VAT rate of the line (percent)
  TOLV_DECIMAL(Porc_Iva, 5, 2)
  // named here: line amount and its second copy
  TOLV_DECIMAL(Importe, 21, 2)
  TOLV_DECIMAL(Importe2, 21, 2)
  // named here: member and member account a line is posted to
  TOLV_LONG(Id_Cliente)
  TOLV_LONG(Id_Cta_Banco)
  // named here: one-letter state of the line ("A")
  TOLV_STRING(Estado, 1)
  // named here: date and time of the line
  TOLV_DATE(Fecha)
  TOLV_TIME(Hora)
  TOLV_DATE(Fecha_Venc)
  TOLV_STRING(Lote, 20)
  TOLV_STRING(Serie, 20)
  TOLV_STRING(Analisis, 30)
  // the 5-character code of an imported line
  TOLV_STRING(Calle, 5)
  // named here: 100-character text that a resolved product code brings
  TOLV_STRING(Descripcion_Cod, 100)
  // the line's observation (pieces joined by "/")
  TOLV_STRING(Observacion, 1000)
  // named here
  TOLV_KEY(PORTRANS, UNIQUE, Id_Trans, Nro_Linea)
  // named here: a member account's balance is the sum of its lines up to a date
  TOLV_KEY(PORCTA_FECHA, DUP, Id_Cta_Banco, Id_Cliente, Fecha)
TOLV_END_TABLE(CBTES_ITEMS)

TOLV_TABLE(CBTES_IVA, "Cbtes_Iva", CIVA)
  TOLV_LONG(Id_Trans)
  TOLV_STRING(Id_Iva, 3)
  // named here: rate, net and VAT of the line
  TOLV_DECIMAL(Porc, 15, 4)
  TOLV_DECIMAL(Imp_Neto, 21, 2)
  TOLV_DECIMAL(Imp_Iva, 21, 2)
  // named here
  TOLV_KEY(PORTRANS, UNIQUE, Id_Trans, Id_Iva)
TOLV_END_TABLE(CBTES_IVA)

TOLV_TABLE(CBTES_RETEN, "Cbtes_Reten", CBTRET)
  TOLV_LONG(Id_Trans)
  TOLV_STRING(Id_Tipo_Reten, 10)
  // withholding or certificate number, up to 17 digits
  TOLV_DECIMAL(Nro, 17, 0)
  TOLV_DATE(Fecha)
  TOLV_DECIMAL(Importe, 15, 2)
  TOLV_DECIMAL(Porc, 7, 4)
  TOLV_DECIMAL(Imp_Base_Imponible, 15, 2)
  TOLV_DECIMAL(Imp_Reten_Ant, 15, 2)
  // named here: the voucher's lines are read by Id_Trans
  TOLV_KEY(PORTRANS, DUP, Id_Trans)
TOLV_END_TABLE(CBTES_RETEN)

TOLV_TABLE(CBTES_RETEN_TIPOS, "Cbtes_Reten_Tipos", CBTRETT)
  TOLV_STRING(Id_Tipo_Reten, 10)
  TOLV_STRING(Descripcion, 100)
  TOLV_STRING(Tipo, 1)
  TOLV_STRING(Origen, 1)
  TOLV_STRING(Tipo_Imp, 1)
  TOLV_STRING(Id_Tributario, 10)
  TOLV_DECIMAL(Porc, 7, 4)
  TOLV_KEY(PORCODIGO, UNIQUE, Id_Tipo_Reten)
TOLV_END_TABLE(CBTES_RETEN_TIPOS)

TOLV_TABLE(CBTES_APLICA, "Cbtes_Aplica", CBTAP)
  TOLV_LONG(Id_Trans)
  TOLV_LONG(Id_Trans_D)
  // named here
  TOLV_KEY(PORTRANS, DUP, Id_Trans, Id_Trans_D)
  TOLV_KEY(PORTRANS_D, DUP, Id_Trans_D)
TOLV_END_TABLE(CBTES_APLICA)

TOLV_TABLE(CBTES_CONCEPTOS, "Cbtes_Conceptos", CBTCON)
  TOLV_LONG(Id_Trans)
  // named here: line number, concept and amount
  TOLV_SHORT(Nro_Linea)
  TOLV_LONG(Id_Concepto)
  TOLV_DECIMAL(Importe, 21, 2)
  // named here
  TOLV_KEY(PORTRANS, UNIQUE, Id_Trans, Nro_Linea)
TOLV_END_TABLE(CBTES_CONCEPTOS)

TOLV_TABLE(CBTES_CTAS_CONTABLES, "Cbtes_Ctas_Contables", CBTCC)
  TOLV_LONG(Id_Trans)
  // named here: line, chart account, date, debit, credit, text, account code, product code
  TOLV_SHORT(Nro_Linea)
  TOLV_LONG(Id_Cuenta)
  TOLV_DATE(Fecha)
  TOLV_DECIMAL(Debe, 21, 2)
  TOLV_DECIMAL(Haber, 21, 2)
  TOLV_STRING(Texto, 100)
  TOLV_STRING(Cod_Cuenta, 20)
  TOLV_STRING(Cod_Contable, 10)
  // named here
  TOLV_KEY(PORTRANS, UNIQUE, Id_Trans, Nro_Linea)
TOLV_END_TABLE(CBTES_CTAS_CONTABLES)

TOLV_TABLE(CBTES_BCOS_TRANSF, "Cbtes_Bcos_Transf", CBTBT)
  TOLV_LONG(Id_Trans)
  // named here: the columns of a bank transfer, in record order
  TOLV_SHORT(Nro_Linea)
  TOLV_LONG(Id_Cta_Banco_Origen)
  TOLV_DATE(Fecha_Origen)
  TOLV_TIME(Hora_Origen)
  TOLV_LONG(Id_Cta_Banco_Destino)
  TOLV_DATE(Fecha_Destino)
  TOLV_TIME(Hora_Destino)
  TOLV_DECIMAL(Cotizacion, 9, 4)
  TOLV_DECIMAL(Importe, 13, 2)
  TOLV_MEMO(Texto, 2000)
  // named here
  TOLV_KEY(PORTRANS, UNIQUE, Id_Trans, Nro_Linea)
TOLV_END_TABLE(CBTES_BCOS_TRANSF)

TOLV_TABLE(TRANSACCIONES, "Transacciones", TRANS)
  TOLV_LONG(Id_Trans)
  TOLV_DATE(Fecha)
  TOLV_TIME(Hora)
  // named here: the user who made the transaction
  TOLV_SHORT(Id_Usuario)
  // named here
  TOLV_KEY(PORID, UNIQUE, Id_Trans)
TOLV_END_TABLE(TRANSACCIONES)

// ===========================================================================
// Voucher batches
// ===========================================================================

TOLV_TABLE(CBTES_LOTES, "Cbtes_Lotes", CBTL)
  TOLV_STRING(Lote, 20)
  // named here: the batch class ("Tipo_Con_ImpCbte"; 3 for an authorisation request)
  TOLV_SHORT(Id_Tipo_Con)
  TOLV_SHORT(Id_Lote_Tipo)
  TOLV_STRING(Descripcion, 50)
  // named here: the day the batch was made and the first day of its period
  TOLV_DATE(Fecha)
  TOLV_DATE(Fecha_Desde)
  TOLV_DATE(Fecha_Hasta)
  // number of vouchers of the batch
  TOLV_DECIMAL(Cantidad, 15, 2)
  // named here: total amount of the batch
  TOLV_DECIMAL(Importe, 21, 2)
  TOLV_KEY(PORLOTE, UNIQUE, Lote)
TOLV_END_TABLE(CBTES_LOTES)

TOLV_TABLE(CBTES_LOTES_TIPOS, "Cbtes_Lotes_Tipos", CBTLT)
  TOLV_SHORT(Id_Lote_Tipo)
  TOLV_STRING(Descripcion, 50)
  TOLV_KEY(PORID, UNIQUE, Id_Lote_Tipo)
TOLV_END_TABLE(CBTES_LOTES_TIPOS)

TOLV_TABLE(CBTES_LOTES_ERRORES, "Cbtes_Lotes_Errores", CBTLE)
  // named here: the columns of an error row, in record order
  TOLV_STRING(Lote, 20)
  TOLV_LONG(Nro_Error)
  TOLV_LONG(Id_Trans)
  TOLV_LONG(Id_Cliente)
  TOLV_STRING(Linea, 200)
  TOLV_MEMO(Mensaje, 5000)
  TOLV_DECIMAL(Importe, 21, 2)
  // named here
  TOLV_KEY(PORLOTE, UNIQUE, Lote, Nro_Error)
TOLV_END_TABLE(CBTES_LOTES_ERRORES)

// ===========================================================================
// Parties
// ===========================================================================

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

TOLV_TABLE(CLIENTES_SUC, "Clientes_Suc", CLIS)
  TOLV_LONG(Id_Cliente)
  TOLV_LONG(Nro)
  TOLV_STRING(Descripcion, 100)
  TOLV_STRING(Observacion, 100)
  // named here: the branch's street address, locality, telephone and GLN
  TOLV_STRING(Direccion, 100)
  TOLV_STRING(Localidad, 50)
  TOLV_STRING(Telefono, 50)
  TOLV_STRING(GLN, 13)
  TOLV_KEY(PORCLISUC, UNIQUE, Id_Cliente, Nro)
TOLV_END_TABLE(CLIENTES_SUC)

TOLV_TABLE(CLIENTES_RETEN, "Clientes_Reten", CLIRET)
  TOLV_LONG(ID_Cliente)
  TOLV_STRING(Id_Tipo_Reten, 10)
  TOLV_DECIMAL(Porc, 7, 4)
  TOLV_DECIMAL(Coeficiente, 9, 5)
  TOLV_KEY(PORCLI_RETEN, UNIQUE, ID_Cliente, Id_Tipo_Reten)
TOLV_END_TABLE(CLIENTES_RETEN)

TOLV_TABLE(CLIENTES_RELACIONES, "Clientes_Relaciones", CREL)
  TOLV_SHORT(Id_Cli_Relac)
  TOLV_STRING(Descripcion, 50)
  TOLV_STRING(Id_Tributario, 3)
  TOLV_KEY(PORID, UNIQUE, Id_Cli_Relac)
TOLV_END_TABLE(CLIENTES_RELACIONES)

TOLV_TABLE(CLIENTES_PROMOTORES, "Clientes_Promotores", CLIPR)
  // named here: the promoter and its name
  TOLV_SHORT(Id_Promotor)
  TOLV_STRING(Descripcion, 50)
  TOLV_KEY(PORID, UNIQUE, Id_Promotor)
TOLV_END_TABLE(CLIENTES_PROMOTORES)

TOLV_TABLE(DOCUMENTOS_TIPOS, "Documentos_Tipos", DOCTIP)
  // named here: the document type, its name and its tax-agency code
  TOLV_SHORT(Id_Doc_Tipo)
  TOLV_STRING(Descripcion, 50)
  TOLV_STRING(Id_Tributario, 2)
  TOLV_KEY(PORID, UNIQUE, Id_Doc_Tipo)
TOLV_END_TABLE(DOCUMENTOS_TIPOS)

TOLV_TABLE(PROVEEDORES, "Proveedores", PROVE)
  TOLV_LONG(Id_Proveedor)
  TOLV_STRING(Razon_Social, 100)
  TOLV_STRING(Cuit, 19)
  TOLV_STRING(Id_Iva, 3)
  TOLV_BYTE(Activo)
  TOLV_STRING(Direccion, 100)
  TOLV_STRING(Cp, 10)
  TOLV_LONG(Id_Localidad)
  // named here: one-character category ("A" for a supplier made by an import)
  TOLV_STRING(Categoria, 1)
  // named here: payment terms, default concept and its accounting reference
  TOLV_SHORT(Id_Cond_Pago)
  TOLV_LONG(Id_Concepto)
  TOLV_LONG(Id_Cuenta)
  // named here: 11-character gross-income number
  TOLV_STRING(Nro_IIBB, 11)
  TOLV_KEY(PORID, UNIQUE, Id_Proveedor)
TOLV_END_TABLE(PROVEEDORES)

TOLV_TABLE(PROVEEDORES_RETEN, "Proveedores_Reten", PRORET)
  TOLV_LONG(ID_PROVEEDOR)
  TOLV_STRING(Id_Tipo_Reten, 10)
  TOLV_DECIMAL(Porc, 7, 4)
  TOLV_DECIMAL(Coeficiente, 9, 5)
  TOLV_KEY(PORPROV_RETEN, UNIQUE, ID_PROVEEDOR, Id_Tipo_Reten)
TOLV_END_TABLE(PROVEEDORES_RETEN)

TOLV_TABLE(PROVEEDORES_CTACTE, "Proveedores_CtaCte", PROVCTACTE)
  TOLV_LONG(Id_Trans)
  // named here: the columns of a supplier account movement, in record order
  TOLV_SHORT(Nro_Linea)
  TOLV_LONG(Id_Proveedor)
  TOLV_DATE(Fecha)
  TOLV_DATE(Fecha_Venc)
  TOLV_STRING(Descripcion, 100)
  TOLV_DECIMAL(Importe, 21, 2)
  TOLV_DECIMAL(Saldo, 21, 2)
  TOLV_SHORT(Id_Estado_Cbte)
  TOLV_STRING(Texto, 200)
  TOLV_STRING(Id_Moneda, 3)
  // named here
  TOLV_KEY(PORTRANS, UNIQUE, Id_Trans, Nro_Linea)
TOLV_END_TABLE(PROVEEDORES_CTACTE)

TOLV_TABLE(AR_PADRON_IIBB, "Ar_Padron_IIBB", AAPIB)
  TOLV_STRING(CUIT, 19)
  TOLV_STRING(Id_Tipo_Reten, 10)
  // named here: load date and time, the roll's value and its rate
  TOLV_DATE(Fecha)
  TOLV_TIME(Hora)
  TOLV_DECIMAL(Valor, 11, 5)
  TOLV_DECIMAL(Porc, 7, 2)
  // named here
  TOLV_KEY(PORTIPO, DUP, Id_Tipo_Reten, CUIT)
TOLV_END_TABLE(AR_PADRON_IIBB)

// named here: AFIP's list of apocryphal invoices, as the database's import
// loads it (the whole list replaced by each import): the issuer's CUIT as
// 11 digits, the day AFIP declared it apocryphal and the day it published it
TOLV_TABLE(AR_FACT_APOCRIFAS, "Ar_Fact_Apocrifas", AFAPOC)
  TOLV_STRING(CUIT, 11)
  TOLV_DATE(Fecha_Apocrifo)
  TOLV_DATE(Fecha_Publicacion)
  TOLV_KEY(PORCUIT, UNIQUE, CUIT, Fecha_Apocrifo)
TOLV_END_TABLE(AR_FACT_APOCRIFAS)

// Staging rows of members' opening balances (read only)
TOLV_TABLE(Z_MUTUAL, "Z_Mutual", ZMUT)
  TOLV_LONG(Id_Cta_Banco)
  TOLV_LONG(Id_Cliente)
  TOLV_STRING(Razon_Social, 100)
  TOLV_DECIMAL(Doc_Nro, 11, 0)
  TOLV_DECIMAL(Saldo, 13, 2)
TOLV_END_TABLE(Z_MUTUAL)

// ===========================================================================
// Company and places
// ===========================================================================

TOLV_TABLE(EMPRESAS, "Empresas", EPRE)
  // named here: the company id
  TOLV_LONG(Id_Empresa)
  // named here: the company's name
  TOLV_STRING(Razon_Social, 100)
  TOLV_STRING(CUIT, 19)
  // named here: file name of the company's logo image
  TOLV_STRING(Logo, 255)
  TOLV_KEY(PORID, UNIQUE, Id_Empresa)
TOLV_END_TABLE(EMPRESAS)

TOLV_TABLE(EMPRESAS_SUC, "Empresas_Suc", SUC)
  TOLV_SHORT(Id_Sucursal)
  TOLV_LONG(Sucursal_Nro)
  TOLV_KEY(PORID, UNIQUE, Id_Sucursal)
TOLV_END_TABLE(EMPRESAS_SUC)

TOLV_TABLE(TAB_PROVINCIAS, "Tab_Provincias", PROV)
  // named here: the country
  TOLV_SHORT(Id_Pais)
  TOLV_STRING(Id_Provincia, 3)
  TOLV_STRING(Descripcion, 50)
  TOLV_STRING(Id_Tributario, 3)
  TOLV_KEY(PORID, UNIQUE, Id_Provincia)
  TOLV_KEY(PORPAIS_ID, UNIQUE, Id_Pais, Id_Provincia)
TOLV_END_TABLE(TAB_PROVINCIAS)

TOLV_TABLE(TAB_LOCALIDADES, "Tab_Localidades", TLOC)
  TOLV_LONG(Id_Localidad)
  TOLV_STRING(Descripcion, 50)
  TOLV_STRING(Id_Provincia, 3)
  // named here
  TOLV_KEY(PORID, UNIQUE, Id_Localidad)
TOLV_END_TABLE(TAB_LOCALIDADES)

// ===========================================================================
// Tax and money
// ===========================================================================

TOLV_TABLE(IVA, "Iva", IVA)
  TOLV_STRING(Id_Iva, 3)
  TOLV_STRING(Id_Tributario, 2)
  TOLV_KEY(PORID, UNIQUE, Id_Iva)
TOLV_END_TABLE(IVA)

TOLV_TABLE(VALORES_MONEDAS, "Valores_Monedas", VMON)
  TOLV_STRING(Id_Moneda, 3)
  TOLV_STRING(Descripcion, 50)
  TOLV_STRING(Id_Tributario, 3)
  // named here: the currency's exchange rate
  TOLV_DECIMAL(Cotizacion, 15, 4)
  TOLV_KEY(PORID, UNIQUE, Id_Moneda)
TOLV_END_TABLE(VALORES_MONEDAS)

TOLV_TABLE(VALORES_TIPOS, "Valores_Tipos", VALT)
  TOLV_SHORT(Id_Tipo_Val)
  TOLV_STRING(Id_Tributario, 2)
  // named here
  TOLV_KEY(PORID, UNIQUE, Id_Tipo_Val)
TOLV_END_TABLE(VALORES_TIPOS)

TOLV_TABLE(VALORES_TARJETAS_CRED, "Valores_Tarjetas_Cred", TAR)
  TOLV_STRING(Id_Tarjeta, 10)
  TOLV_STRING(Descripcion, 100)
  TOLV_KEY(PORID, UNIQUE, Id_Tarjeta)
TOLV_END_TABLE(VALORES_TARJETAS_CRED)

TOLV_TABLE(VALORES, "Valores", VAL)
  TOLV_LONG(Id_Valor)
  TOLV_LONG(Id_Trans)
  TOLV_SHORT(Id_Tipo_Val)
  // named here: value kind code ("DB")
  TOLV_STRING(Id_Clase, 3)
  TOLV_STRING(Id_Tarjeta, 10)
  TOLV_LONG(Valor_Nro)
  TOLV_STRING(Cuit, 19)
  TOLV_LONG(Id_Cta_Banco)
  // named here: text and the four dates of the value (the third is the crediting date)
  TOLV_STRING(Descripcion, 50)
  TOLV_DATE(Fecha)
  TOLV_DATE(Fecha_Emision)
  TOLV_DATE(Fecha_Acreditacion)
  TOLV_DATE(Fecha_Vto)
  // named here: currency, cash period and exchange rate of the value
  TOLV_STRING(Id_Moneda, 3)
  TOLV_LONG(Id_Periodo_Caja)
  TOLV_DECIMAL(Cotizacion, 15, 4)
  TOLV_DECIMAL(Importe, 21, 2)
  // named here: one-byte state flag
  TOLV_BYTE(Flag_Estado)
  // named here
  TOLV_KEY(PORID, UNIQUE, Id_Valor)
TOLV_END_TABLE(VALORES)

TOLV_TABLE(VALORES_MOV, "Valores_Mov", VALM)
  TOLV_LONG(Id_Valor)
  // named here: the columns of a value movement, in record order
  TOLV_SHORT(Nro_Linea)
  TOLV_LONG(Id_Trans)
  TOLV_SHORT(Id_Caja)
  TOLV_SHORT(Tipo_Mov)
  TOLV_STRING(Descripcion, 50)
  TOLV_DATE(Fecha)
  TOLV_DATE(Fecha_Acreditacion)
  TOLV_LONG(Id_Periodo_Caja)
  TOLV_SHORT(Id_Ref)
  // named here
  TOLV_KEY(PORTRANS, DUP, Id_Trans, Id_Valor)
  TOLV_KEY(PORVALOR, DUP, Id_Valor)
TOLV_END_TABLE(VALORES_MOV)

TOLV_TABLE(BANCOS, "Bancos", BAN)
  TOLV_SHORT(Id_Banco)
  TOLV_STRING(Cuit, 19)
  TOLV_KEY(PORID, UNIQUE, Id_Banco)
TOLV_END_TABLE(BANCOS)

TOLV_TABLE(BANCOS_CTAS, "Bancos_Ctas", BCTA)
  TOLV_LONG(Id_Cta_Banco)
  TOLV_SHORT(Id_Banco)
  TOLV_STRING(Cuenta_Nro, 50)
  TOLV_STRING(Descripcion, 100)
  TOLV_LONG(Id_Cliente)
  TOLV_SHORT(Id_Bco_Cta_Tipo)
  // named here: one-byte flag stored before the currency code (1 when made)
  TOLV_BYTE(Activa)
  TOLV_STRING(Id_Moneda, 3)
  // named here: ledger account code of the account
  TOLV_LONG(Id_Cta_Contable)
  // named here: the bank account through which the account moves
  TOLV_LONG(Id_Cta_Banco_Ref)
  // named here: CBU and the account that receives the transfers
  TOLV_STRING(CBU, 22)
  TOLV_LONG(Id_Cta_Destino)
  // named here: credit limit and the day the account was made
  TOLV_DECIMAL(Limite_Credito, 13, 2)
  TOLV_DATE(Fecha_Alta)
  TOLV_KEY(PORID, UNIQUE, Id_Cta_Banco)
TOLV_END_TABLE(BANCOS_CTAS)

TOLV_ALIAS(BANCOS_CTAS2, BANCOS_CTAS, BCTA2)

TOLV_TABLE(BANCOS_CTAS_MOV, "Bancos_Ctas_Mov", BCTAM)
  TOLV_LONG(Id_Mov_Cta_Banco)
  TOLV_LONG(Id_Trans)
  // named here: the columns of a bank-account movement, in record order
  TOLV_LONG(Id_Cta_Banco)
  TOLV_LONG(Id_Tipo_Mov)
  TOLV_DECIMAL(Importe, 21, 2)
  TOLV_SHORT(Id_Estado)
  TOLV_STRING(Referencia, 25)
  TOLV_DATE(Fecha)
  TOLV_TIME(Hora)
  TOLV_DATE(Fecha_Valor)
  TOLV_TIME(Hora_Valor)
  TOLV_STRING(Descripcion, 100)
  TOLV_BYTE(Conciliado)
  // named here
  TOLV_KEY(PORID, UNIQUE, Id_Mov_Cta_Banco)
TOLV_END_TABLE(BANCOS_CTAS_MOV)

TOLV_TABLE(PLAN_CTAS_CUENTAS_CONTABLES, "Plan_Ctas_Cuentas_Contables", CTACONT)
  // named here: the chart account and its numeric code
  TOLV_LONG(Id_Cuenta)
  TOLV_DECIMAL(Cod_Cuenta, 20, 0)
  // named here: the days the account carries its code (no date: open on that side)
  TOLV_DATE(Fecha_Desde)
  TOLV_DATE(Fecha_Hasta)
  TOLV_KEY(PORID, UNIQUE, Id_Cuenta)
  // named here: accounts are looked up by their code
  TOLV_KEY(PORCOD, DUP, Cod_Cuenta)
TOLV_END_TABLE(PLAN_CTAS_CUENTAS_CONTABLES)

// ===========================================================================
// Products
// ===========================================================================

TOLV_TABLE(PRODUCTOS, "Productos", PRO)
  TOLV_STRING(Id_Producto, 14)
  TOLV_STRING(Descripcion_Detallada, 100)
  // named here: short description, alternative code, VAT-rate code, currency, price
  TOLV_STRING(Descripcion, 80)
  TOLV_STRING(Cod_Alternativo, 15)
  TOLV_STRING(Id_Iva, 3)
  TOLV_STRING(Id_Moneda, 3)
  TOLV_DECIMAL(Precio, 15, 4)
  // named here: the 32-bit and 16-bit attributes and the additional text
  TOLV_LONG(Id_Rubro)
  TOLV_SHORT(Id_Linea)
  TOLV_STRING(Texto_Adicional, 50)
  TOLV_BYTE(Activo)
  TOLV_STRING(Nro_Anmat, 20)
  TOLV_STRING(Id_Producto_Externo, 14)
  TOLV_STRING(Calle, 50)
  // named here: ledger account code and accounting text of the product
  TOLV_SHORT(Cta_Contable)
  TOLV_STRING(Cod_Contable, 10)
  TOLV_KEY(PORID, UNIQUE, Id_Producto)
TOLV_END_TABLE(PRODUCTOS)

TOLV_ALIAS(PRODUCTOS2, PRODUCTOS, PRO2)

TOLV_TABLE(PRODUCTOS_TASAIVA, "Productos_TasaIva", PIVA)
  TOLV_STRING(Id_Iva, 3)
  TOLV_DECIMAL(Porc1, 15, 4)
  TOLV_KEY(PorId, UNIQUE, Id_Iva)
TOLV_END_TABLE(PRODUCTOS_TASAIVA)

TOLV_TABLE(PRODUCTOS_CBARRAS, "Productos_Cbarras", PROCB)
  TOLV_STRING(Id_Producto, 14)
  TOLV_STRING(Cod_Barra, 20)
  // named here
  TOLV_KEY(PORPROD, UNIQUE, Id_Producto, Cod_Barra)
TOLV_END_TABLE(PRODUCTOS_CBARRAS)

TOLV_TABLE(PROD_UNID_MEDIDAS, "Prod_Unid_Medidas", UNI)
  // named here: the unit of measure
  TOLV_STRING(Id_Unidad, 3)
  TOLV_STRING(Id_Tributario, 2)
  TOLV_KEY(PORID, UNIQUE, Id_Unidad)
TOLV_END_TABLE(PROD_UNID_MEDIDAS)

TOLV_TABLE(PROD_LISTAS_PRECIOS_ITEMS, "Prod_Listas_Precios_Items", PROLPI)
  // named here: price-list number, product, price and date of the item
  TOLV_SHORT(Id_Lista)
  TOLV_STRING(Id_Producto, 14)
  TOLV_DECIMAL(Precio, 15, 4)
  TOLV_DATE(Fecha)
  TOLV_KEY(PorProd, UNIQUE, Id_Lista, Id_Producto)
TOLV_END_TABLE(PROD_LISTAS_PRECIOS_ITEMS)

// The legacy DOS article table (a dBase file of the data library).
TOLV_TABLE(ZGV02ART, "ZGV02ART", ZGV0)
  // named here: the 18 fields in record order
  TOLV_REAL(Codigo)
  TOLV_STRING(Descripcion, 80)
  TOLV_REAL(Linea)
  TOLV_STRING(Cod_Alternativo, 15)
  TOLV_REAL(Tasa_Iva)
  TOLV_REAL(Precio1)
  TOLV_REAL(Precio2)
  TOLV_REAL(Rubro)
  TOLV_REAL(Precio3)
  TOLV_REAL(Unidad)
  TOLV_REAL(Precio4)
  TOLV_STRING(Texto_Adicional, 50)
  TOLV_REAL(Stock)
  TOLV_REAL(Precio5)
  TOLV_REAL(Precio6)
  TOLV_REAL(Precio7)
  TOLV_REAL(Stock2)
  TOLV_REAL(Precio_Libre)
TOLV_END_TABLE(ZGV02ART)

// ===========================================================================
// System parameters, saved variables, translations
// ===========================================================================

TOLV_TABLE(XPARAMETROS, "xParametros", XPAR)
  // named here: the columns of a parameter row, in record order
  TOLV_SHORT(Id_SetDatos)
  TOLV_STRING(Id_Parametro, 20)
  TOLV_STRING(Id_Parametro2, 20)
  TOLV_STRING(Descripcion, 80)
  TOLV_SHORT(Orden)
  TOLV_STRING(Texto, 5000)
  TOLV_STRING(Tipo_Dato, 10)
  TOLV_STRING(Valor_String, 40)
  TOLV_LONG(Valor_Integer)
  TOLV_DATE(Valor_Date)
  TOLV_TIME(Valor_Time)
  TOLV_DECIMAL(Valor_Decimal, 15, 4)
  TOLV_STRING(Valor_Memo, 5000)
  // named here
  TOLV_KEY(PORID, UNIQUE, Id_SetDatos, Id_Parametro)
TOLV_END_TABLE(XPARAMETROS)

TOLV_TABLE(SEG_USUARIOS_VAR, "Seg_Usuarios_Var", SEGV)
  TOLV_SHORT(Id_Usuario)
  TOLV_STRING(Procedimiento, 100)
  TOLV_SHORT(Id_Preset)
  // named here: the variable's label and its value as text
  TOLV_STRING(Variable, 100)
  TOLV_STRING(Valor, 5000)
  TOLV_KEY(PorUsuProcVar, UNIQUE, Id_Usuario, Procedimiento, Id_Preset, Variable)
TOLV_END_TABLE(SEG_USUARIOS_VAR)

TOLV_TABLE(SEG_USUARIOS_VAR_PRESET, "Seg_Usuarios_Var_Preset", SEGVP)
  TOLV_SHORT(Id_Usuario)
  TOLV_STRING(Procedimiento, 100)
  TOLV_SHORT(Id_Preset)
  TOLV_STRING(Descripcion, 200)
  // named here
  TOLV_KEY(PorUsuProcPreset, UNIQUE, Id_Usuario, Procedimiento, Id_Preset)
TOLV_END_TABLE(SEG_USUARIOS_VAR_PRESET)

TOLV_TABLE(TAB_IDIOMAS_TRAD, "Tab_Idiomas_Trad", TIDT)
  // named here: language, window text and its translation
  TOLV_BYTE(Id_Idioma)
  TOLV_STRING(Texto, 300)
  TOLV_STRING(Traduccion, 300)
  TOLV_KEY(PorId, UNIQUE, Id_Idioma, Texto)
TOLV_END_TABLE(TAB_IDIOMAS_TRAD)

// ===========================================================================
// Security and audit
// ===========================================================================

TOLV_TABLE(SEG_USERINGROUP, "Seg_UserInGroup", SUIG)
  TOLV_SHORT(UserNo)
  TOLV_SHORT(UGrpNo)
  // named here
  TOLV_KEY(PORID, UNIQUE, UserNo, UGrpNo)
TOLV_END_TABLE(SEG_USERINGROUP)

// One row per procedure window opened: the entry id, who opened it and when,
// and when it closed.
TOLV_TABLE(SEG_AUDITORIA, "Seg_Auditoria", SAUD)
  TOLV_STRING(Id_Auditoria, 20)
  TOLV_STRING(Procedimiento, 100)
  TOLV_STRING(Ventana, 200)
  TOLV_SHORT(Usuario)
  TOLV_DATE(Fecha_Inicio)
  TOLV_TIME(Hora_Inicio)
  TOLV_DATE(Fecha_Fin)
  TOLV_TIME(Hora_Fin)
  // the window's request when it opened and its response when it closed
  TOLV_BYTE(Request)
  TOLV_BYTE(Response)
  TOLV_KEY(PORID, UNIQUE, Id_Auditoria)
TOLV_END_TABLE(SEG_AUDITORIA)

// ===========================================================================
// Window and report customisation
// ===========================================================================

TOLV_TABLE(XVENTANAS, "xVentanas", XVEN)
  TOLV_STRING(Id_Ventana, 255)
  // named here: caption and font of the window
  TOLV_STRING(Titulo, 200)
  TOLV_STRING(Font_Nombre, 31)
  TOLV_LONG(Font_Tamanio)
  TOLV_LONG(Font_Color)
  TOLV_LONG(Font_Estilo)
  TOLV_LONG(Font_CharSet)
  TOLV_KEY(PorId, UNIQUE, Id_Ventana)
TOLV_END_TABLE(XVENTANAS)

TOLV_TABLE(XVENTANAS_ITEMS, "xVentanas_Items", XVENI)
  TOLV_STRING(Id_Ventana, 255)
  // named here: the control's number, text and type
  TOLV_LONG(Nro_Control)
  TOLV_STRING(Nombre, 200)
  TOLV_STRING(Texto, 5000)
  TOLV_SHORT(Tipo_Control)
  // named here: font, colours, position and size, justification, default
  TOLV_STRING(Font_Nombre, 31)
  TOLV_LONG(Font_Tamanio)
  TOLV_STRING(Font_Color, 50)
  TOLV_LONG(Font_Estilo)
  TOLV_LONG(Font_CharSet)
  TOLV_STRING(Color2, 50)
  TOLV_LONG(Color_Fondo)
  TOLV_LONG(Pos_X)
  TOLV_LONG(Pos_Y)
  TOLV_LONG(Ancho)
  TOLV_LONG(Alto)
  TOLV_STRING(Justificacion, 1)
  TOLV_STRING(Valor_Defecto, 5000)
  // named here: the control's states
  TOLV_BYTE(Oculto)
  TOLV_BYTE(Requerido)
  TOLV_BYTE(Deshabilitado)
  TOLV_BYTE(Flag_Modif)
  TOLV_BYTE(Flag_Modif_Pos)
  // named here: the window modes in which the content change applies
  TOLV_BYTE(Modo_Alta)
  TOLV_BYTE(Modo_Cambio)
  TOLV_BYTE(Modo_Baja)
  TOLV_BYTE(Modo_Ver)
  TOLV_BYTE(Modo_Siempre)
  TOLV_KEY(PorId, UNIQUE, Id_Ventana, Nombre)
TOLV_END_TABLE(XVENTANAS_ITEMS)

TOLV_TABLE(XVENTANAS_ITEMS_USERS, "xVentanas_Items_Users", XVENU)
  TOLV_STRING(Id_Ventana, 50)
  // named here: a group's number or a user's number
  TOLV_SHORT(Id_Usuario)
  TOLV_STRING(Nombre, 200)
  // named here: as in xVentanas_Items
  TOLV_STRING(Texto, 5000)
  TOLV_LONG(Pos_X)
  TOLV_LONG(Pos_Y)
  TOLV_LONG(Ancho)
  TOLV_LONG(Alto)
  TOLV_STRING(Justificacion, 1)
  TOLV_STRING(Valor_Defecto, 5000)
  TOLV_BYTE(Oculto)
  TOLV_BYTE(Requerido)
  TOLV_BYTE(Deshabilitado)
  TOLV_BYTE(Flag_Modif)
  TOLV_BYTE(Flag_Modif_Pos)
  TOLV_BYTE(Modo_Alta)
  TOLV_BYTE(Modo_Cambio)
  TOLV_BYTE(Modo_Baja)
  TOLV_BYTE(Modo_Ver)
  TOLV_BYTE(Modo_Siempre)
  TOLV_KEY(PorId, UNIQUE, Id_Ventana, Id_Usuario, Nombre)
TOLV_END_TABLE(XVENTANAS_ITEMS_USERS)

TOLV_TABLE(XREPORTES, "xReportes", XREP)
  // named here: the columns of a report row, in record order
  TOLV_STRING(Id_Reporte, 50)
  TOLV_STRING(Titulo, 200)
  TOLV_STRING(Font_Nombre, 31)
  TOLV_LONG(Font_Tamanio)
  TOLV_LONG(Font_Color)
  TOLV_LONG(Font_Estilo)
  TOLV_LONG(Font_CharSet)
  TOLV_LONG(Color2)
  TOLV_LONG(Color_Fondo)
  TOLV_LONG(Pos_X)
  TOLV_LONG(Pos_Y)
  TOLV_LONG(Ancho)
  TOLV_LONG(Alto)
  TOLV_LONG(Papel_Tipo)
  TOLV_LONG(Papel_DimA)
  TOLV_LONG(Papel_DimB)
  TOLV_BYTE(Flag_Reporte)
  TOLV_STRING(Unidad, 1)
  TOLV_BYTE(Activo)
  TOLV_KEY(PorId, UNIQUE, Id_Reporte)
TOLV_END_TABLE(XREPORTES)

TOLV_TABLE(XREPORTES_ITEMS, "xReportes_Items", XREPI)
  // named here: the columns of a report-control row, in record order
  TOLV_STRING(Id_Reporte, 50)
  TOLV_LONG(Nro_Control)
  TOLV_STRING(Texto, 5000)
  TOLV_SHORT(Tipo_Control)
  TOLV_STRING(Font_Nombre, 31)
  TOLV_LONG(Font_Tamanio)
  TOLV_LONG(Font_Color)
  TOLV_LONG(Font_Estilo)
  TOLV_LONG(Font_CharSet)
  TOLV_LONG(Color2)
  TOLV_LONG(Color_Fondo)
  TOLV_LONG(Pos_X)
  TOLV_LONG(Pos_Y)
  TOLV_LONG(Ancho)
  TOLV_LONG(Alto)
  TOLV_BYTE(Oculto)
  TOLV_BYTE(Activo)
  TOLV_KEY(PorId, UNIQUE, Id_Reporte, Nro_Control)
TOLV_END_TABLE(XREPORTES_ITEMS)

// ===========================================================================
// Answer tables of the statement functions (XRESP, XRESP_ROWSET; XRESP2)
// ===========================================================================

// named here: answer column n of a row is Cn, as text
TOLV_TABLE(XRESPUESTA, "xRespuesta", XR)
  TOLV_STRING(C1, 400)
  TOLV_STRING(C2, 400)
  TOLV_STRING(C3, 400)
  TOLV_STRING(C4, 400)
  TOLV_STRING(C5, 400)
  TOLV_STRING(C6, 400)
  TOLV_STRING(C7, 400)
  TOLV_STRING(C8, 400)
  TOLV_STRING(C9, 400)
  TOLV_STRING(C10, 400)
  TOLV_STRING(C11, 400)
  TOLV_STRING(C12, 400)
  TOLV_STRING(C13, 400)
  TOLV_STRING(C14, 400)
  TOLV_STRING(C15, 400)
  TOLV_STRING(C16, 400)
  TOLV_STRING(C17, 400)
  TOLV_STRING(C18, 400)
  TOLV_STRING(C19, 400)
  TOLV_STRING(C20, 400)
TOLV_END_TABLE(XRESPUESTA)

TOLV_ALIAS(XRESPUESTA2, XRESPUESTA, XR2)
