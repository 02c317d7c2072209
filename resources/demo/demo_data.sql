-- The demo company: a wholesaler with two points of sale, its clients and a
-- month of sales (March 2024) waiting for the tax agency's authorisation
-- (voucher state 16), so that `tolv demo` has something to export.
--
-- Statements end with ";". Dates are written yyyy-mm-dd, amounts with a
-- point. Procedures added later extend this file with the rows they need.

-- ---------------------------------------------------------------- the company

INSERT INTO Empresas (Id_Empresa, Razon_Social, CUIT) VALUES
  (1, 'Distribuidora del Sur S.A.', '30712345671');

-- Branches and the point of sale each one invoices from.
INSERT INTO Empresas_Suc (Id_Sucursal, Sucursal_Nro) VALUES
  (1, 3),     -- head office
  (2, 12);    -- northern branch

-- The system's parameters that every window reads.
INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Descripcion, Tipo_Dato, Valor_Integer) VALUES
  (0, 'LockTimeOut', 'Segundos de espera por un bloqueo', 'INTEGER', 15),
  (0, 'Idioma', 'Idioma de las ventanas', 'INTEGER', 0);

-- ---------------------------------------------------------------- tables of codes

INSERT INTO Tab_Provincias (Id_Pais, Id_Provincia, Descripcion, Id_Tributario) VALUES
  (1, 'B', 'Buenos Aires', '902'),
  (1, 'C', 'Ciudad Autónoma de Buenos Aires', '901'),
  (1, 'R', 'Río Negro', '916');

-- VAT categories with the tax agency's code of each.
INSERT INTO Iva (Id_Iva, Id_Tributario) VALUES
  ('RI', '01'),   -- IVA responsable inscripto
  ('EX', '04'),   -- IVA sujeto exento
  ('CF', '05'),   -- consumidor final
  ('MT', '06'),   -- responsable monotributo
  ('NC', '07'),   -- sujeto no categorizado
  ('CE', '09');   -- cliente del exterior

INSERT INTO Valores_Monedas (Id_Moneda, Descripcion, Id_Tributario, Cotizacion) VALUES
  ('PES', 'Pesos', 'PES', 1),
  ('DOL', 'Dólar Estadounidense', 'DOL', 857.50);

INSERT INTO Cbtes_Estados (Id_Estado_Cbte, Descripcion) VALUES
  (10, 'Autorizado'),
  (16, 'Pendiente de autorización');

INSERT INTO Cbtes_Lotes_Tipos (Id_Lote_Tipo, Descripcion) VALUES
  (2, 'Solicitud de autorización R.E.C.E.');

-- Voucher types with their AFIP codes. Compromete_Factura: 1 adds to the
-- sales book, -1 takes from it, 0 leaves it alone (the receipt).
INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Id_Tributario, Id_Sucursal, Letra, Activo,
                         Compromete_Factura, Compromete_Recibos, Id_Estado_Inicial) VALUES
  ('FA1',  'Factura A',                 '01', 1, 'A', 1,  1, 0, 16),
  ('NCA1', 'Nota de Crédito A',         '03', 1, 'A', 1, -1, 0, 16),
  ('FB1',  'Factura B',                 '06', 1, 'B', 1,  1, 0, 16),
  ('FB2',  'Factura B Sucursal Norte',  '06', 2, 'B', 1,  1, 0, 16),
  ('RC1',  'Recibo',                    '',   1, 'X', 1,  0, 1, 10);

-- ---------------------------------------------------------------- clients

INSERT INTO Clientes (Id_Cliente, Razon_Social, CUIT, Activo, Direccion, Nro_Puerta, Cp, Localidad_Descrip,
                      Id_Provincia, Id_Iva, Id_Moneda, Fecha_Alta) VALUES
  (1, 'Ferretería Los Andes S.R.L.',         '30708451238', 1, 'Av. San Martín',   1450, '8400', 'San Carlos de Bariloche', 'R', 'RI', 'PES', '2019-05-14'),
  (2, 'Panadería La Espiga de Ana López',    '27123456780', 1, 'Belgrano',          233, '1878', 'Quilmes',                 'B', 'MT', 'PES', '2021-08-02'),
  (3, 'Juan Pérez',                          '20123456786', 1, 'Calle 12',          845, '1900', 'La Plata',                'B', 'NC', 'PES', '2023-11-20'),
  (4, 'Cooperativa Agrícola El Ceibo Ltda.', '30587612344', 1, 'Ruta 22 km 1210',     0, '8332', 'General Roca',            'R', 'EX', 'PES', '2020-03-09'),
  (5, 'Transportes Río Negro S.A.',          '30698745211', 1, 'Mitre',             560, '8500', 'Viedma',                  'R', 'RI', 'PES', '2018-01-15');

-- ---------------------------------------------------------------- sales vouchers

-- February's invoice, already authorised in February's batch.
INSERT INTO Cbtes_Lotes (Lote, Id_Tipo_Con, Id_Lote_Tipo, Descripcion, Fecha, Fecha_Desde, Fecha_Hasta, Cantidad, Importe) VALUES
  ('20240229', 3, 2, 'SOLICITUD AUTORIZACION R.E.C.E.: 20240229', '2024-03-01', '2024-02-01', '2024-02-29', 1, 96800.00);

-- March, in state 16 unless said otherwise. Amounts are in the voucher's
-- currency at its exchange rate (Cotizacion).
INSERT INTO Cbtes (Id_Trans, Id_Tipo_Cbte, Comprobante_Nro, Id_Estado_Cbte, Lote, Fecha, Fecha_Venc, Id_Sucursal,
                   Id_Cliente, Id_Iva, Id_Moneda, Cotizacion, Cuit, Destinatario, Porc_Iva, Porc_Iva2,
                   Imp_Gravado, Imp_Gravado2, Imp_IVA, Imp_IVA2, Imp_NoGravado, Imp_Exento, Imp_Total, Imp_Saldo) VALUES
  (1000, 'FA1',  1020, 10, '20240229', '2024-02-26', '2024-03-27', 1, 1, 'RI', 'PES', 1,
         '30708451238', 'Ferretería Los Andes S.R.L.', 21, 0,  80000.00, 0, 16800.00, 0, 0, 0, 96800.00, 0),
  (1001, 'FA1',  1021, 16, '', '2024-03-04', '2024-04-03', 1, 1, 'RI', 'PES', 1,
         '30708451238', 'Ferretería Los Andes S.R.L.', 21, 0, 100000.00, 0, 21000.00, 0, 0, 0, 121000.00, 121000.00),
  -- A consumer without a CUIT on the voucher: the client's is used.
  (1002, 'FB1',  5310, 16, '', '2024-03-06', '2024-03-06', 1, 3, 'NC', 'PES', 1,
         '', 'Juan Pérez', 21, 0, 20000.00, 0, 4200.00, 0, 0, 0, 24200.00, 0),
  -- Two VAT rates and a non-taxed part; the CUIT written with hyphens.
  (1003, 'FA1',  1022, 16, '', '2024-03-12', '2024-04-11', 1, 5, 'RI', 'PES', 1,
         '30-69874521-1', 'Transportes Río Negro S.A.', 21, 10.5, 50000.00, 20000.00, 10500.00, 2100.00, 1500.00, 0, 84100.00, 84100.00),
  -- Invoiced in dollars at 857.50 pesos.
  (1004, 'FA1',  1023, 16, '', '2024-03-15', '2024-04-14', 1, 1, 'RI', 'DOL', 857.50,
         '30708451238', 'Ferretería Los Andes S.R.L.', 21, 0, 1000.00, 0, 210.00, 0, 0, 0, 1210.00, 1210.00),
  (1005, 'NCA1',  211, 16, '', '2024-03-20', '2024-03-20', 1, 1, 'RI', 'PES', 1,
         '30708451238', 'Ferretería Los Andes S.R.L.', 21, 0, 10000.00, 0, 2100.00, 0, 0, 0, 12100.00, 0),
  (1006, 'FB1',  5311, 16, '', '2024-03-22', '2024-04-05', 1, 2, 'MT', 'PES', 1,
         '27123456780', 'Panadería La Espiga de Ana López', 21, 0, 15000.00, 0, 3150.00, 0, 0, 0, 18150.00, 18150.00),
  -- From the northern branch's point of sale, exempt.
  (1007, 'FB2',    87, 16, '', '2024-03-27', '2024-04-26', 2, 4, 'EX', 'PES', 1,
         '30587612344', 'Cooperativa Agrícola El Ceibo Ltda.', 0, 0, 0, 0, 0, 0, 0, 45000.00, 45000.00, 45000.00),
  -- A receipt, which is not a sale, and April's first invoice: neither belongs to March's request.
  (1008, 'RC1',  3120, 10, '', '2024-03-28', '2024-03-28', 1, 1, 'RI', 'PES', 1,
         '30708451238', 'Ferretería Los Andes S.R.L.', 0, 0, 0, 0, 0, 0, 0, 0, 96800.00, 0),
  (1009, 'FA1',  1024, 16, '', '2024-04-02', '2024-05-02', 1, 5, 'RI', 'PES', 1,
         '30698745211', 'Transportes Río Negro S.A.', 21, 0, 30000.00, 0, 6300.00, 0, 0, 0, 36300.00, 36300.00);

-- ---------------------------------------------------------------- member accounts

-- The mutual association's side: salary accounts (type 1), of which some are
-- overdrawn in March, and savings accounts (type 5). A balance is the sum of
-- the lines posted to the member's account; the opening balances stand as
-- one voucher of February.
INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Descripcion, Tipo_Dato, Valor_Integer, Valor_String, Valor_Decimal) VALUES
  (0, 'Bco_Cta_Tipo_Haber', 'Tipo de cuenta de haberes', 'INTEGER', 1, '', 0),
  (0, 'Bco_Cta_T_CAhorro', 'Tipo de cuenta caja de ahorro', 'INTEGER', 5, '', 0),
  (0, 'Tasa_Int_Descubierto', 'Tasa anual por descubierto', 'DECIMAL', 0, '', 36.5),
  (0, 'Tasa_Int_CAhorro', 'Tasa anual caja de ahorro', 'DECIMAL', 0, '', 18.25),
  (0, 'Tipo_Cbte_Deb_Int', 'Comprobante de débito de intereses', 'STRING', 0, 'NDI', 0),
  (0, 'Tipo_Cbte_Cred_Int', 'Comprobante de crédito de intereses', 'STRING', 0, 'NCI', 0),
  (0, 'Lote_Tipo_DebInt', 'Lote de intereses por descubierto', 'INTEGER', 21, '', 0),
  (0, 'Lote_Tipo_CredInt', 'Lote de intereses caja de ahorro', 'INTEGER', 22, '', 0),
  (0, 'PROD_DEB_INTERES', 'Producto de intereses por descubierto', 'STRING', 0, 'INTDEB', 0),
  (0, 'Prod_Cred_Intereses', 'Producto de intereses caja de ahorro', 'STRING', 0, 'INTCRED', 0);

INSERT INTO Cbtes_Lotes_Tipos (Id_Lote_Tipo, Descripcion) VALUES
  (21, 'Intereses por descubierto'),
  (22, 'Intereses caja de ahorro');

INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Activo, Proximo_Nro, Id_Estado_Inicial) VALUES
  ('NDI', 'Nota de Débito Intereses', 1, 1, 2),
  ('NCI', 'Nota de Crédito Intereses', 1, 1, 2),
  ('SAL', 'Carga de Saldos', 1, 2, 2);

INSERT INTO Productos (Id_Producto, Descripcion_Detallada, Cta_Contable, Cod_Contable) VALUES
  ('INTDEB', 'INTERES POR DESCUBIERTO', 4101, 'INTD'),
  ('INTCRED', 'INTERES CAJA DE AHORRO', 5101, 'INTC');

INSERT INTO Plan_Ctas_Cuentas_Contables (Id_Cuenta, Cod_Cuenta) VALUES
  (1, 4101), (2, 5101), (3, 2101);

INSERT INTO Clientes (Id_Cliente, Id_Cliente_Externo, Razon_Social, Activo) VALUES
  (101, 'S-0101', 'GONZALEZ MARIA ELENA', 1),
  (102, 'S-0102', 'FERNANDEZ CARLOS', 1),
  (103, 'S-0103', 'RODRIGUEZ ANA', 1);

INSERT INTO Bancos_Ctas (Id_Cta_Banco, Id_Banco, Cuenta_Nro, Descripcion, Id_Cliente, Id_Bco_Cta_Tipo, Activa,
                         Id_Moneda, Id_Cta_Contable, Id_Cta_Banco_Ref) VALUES
  (1, 1, '3-0101', 'HABERES GONZALEZ MARIA ELENA', 101, 1, 1, 'PES', 2101, 900),
  (2, 1, '3-0102', 'HABERES FERNANDEZ CARLOS', 102, 1, 1, 'PES', 2101, 900),
  (3, 1, '5-0101', 'CAJA AHORRO GONZALEZ MARIA ELENA', 101, 5, 1, 'PES', 2101, 900),
  (4, 1, '5-0103', 'CAJA AHORRO RODRIGUEZ ANA', 103, 5, 1, 'PES', 2101, 900);

INSERT INTO Cbtes (Id_Trans, Id_Tipo_Cbte, Comprobante_Nro, Id_Estado_Cbte, Fecha, Destinatario, Imp_Total) VALUES
  (2000, 'SAL', 1, 2, '2024-02-29', 'CARGA SALDOS', 0);

-- Member 101 is overdrawn all month, member 102 from 15 March; the savings
-- accounts hold money all month.
INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Id_Producto, Id_Cliente, Id_Cta_Banco, Importe, Fecha) VALUES
  (2000, 1, '', 101, 1, -15000.00, '2024-02-29'),
  (2000, 2, '', 102, 2, 8000.00, '2024-02-29'),
  (2000, 3, '', 102, 2, -20000.00, '2024-03-15'),
  (2000, 4, '', 101, 3, 250000.00, '2024-02-29'),
  (2000, 5, '', 103, 4, 1200000.00, '2024-02-29');

-- Members' charges (Cargos:Importar): two members known by their document
-- followed by "-00", the charges' voucher type, batch type and product.
INSERT INTO Clientes (Id_Cliente, Id_Cliente_Externo, Razon_Social, Activo) VALUES
  (104, '20104-00', 'MARTINEZ JORGE', 1),
  (105, '20105-00', 'SOSA LUCIA', 1);
INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Activo, Proximo_Nro, Id_Estado_Inicial, Compromete_Remitos) VALUES
  ('CAR', 'Cargos a Socios', 1, 1, 2, 1);
INSERT INTO Cbtes_Lotes_Tipos (Id_Lote_Tipo, Descripcion) VALUES (31, 'Cargos a socios');
INSERT INTO Productos (Id_Producto, Descripcion_Detallada) VALUES ('CUOTA', 'CUOTA SOCIAL');

-- The row height of the lists (0: their own), read by BajasPorFallecimiento.
INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Descripcion, Tipo_Dato, Valor_Integer) VALUES
  (0, 'Browse_Alto_Fila', 'Alto de fila de las listas', 'INTEGER', 0);

-- ---------------------------------------------------------------- PAMI delivery notes

-- PAMI as a client with two delivery branches (their observation holds the
-- UGL), the delivery-note type and the material delivered: the company's
-- lens maps to the external product whose text the sheet shows.
INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Activo, Compromete_Remitos, Id_Estado_Inicial) VALUES
  ('RP', 'Remito PAMI', 1, 1, 5);

INSERT INTO Clientes (Id_Cliente, Razon_Social, CUIT, Activo) VALUES
  (900, 'PAMI - Instituto Nacional de Servicios Sociales', '30546741253', 1);

INSERT INTO Clientes_Suc (Id_Cliente, Nro, Descripcion, Observacion) VALUES
  (900, 1, 'Hospital Italiano de La Plata', '06 UGL La Plata'),
  (900, 2, 'Clínica Oftalmológica del Sur', '11 UGL Quilmes');

INSERT INTO Productos (Id_Producto, Descripcion_Detallada, Descripcion, Id_Producto_Externo, Calle, Activo) VALUES
  ('LIO-22', 'Lente intraocular plegable 22 D', 'Lente intraocular 22 D', 'PAMI-LIO', 'D12', 1),
  ('PAMI-LIO', 'LIO PLEGABLE ACRILICA', 'LIO PLEGABLE ACRILICA', '', '', 1),
  ('VISCO', 'Viscoelástico 2 ml', 'Viscoelástico', '', 'V3', 1);

-- March's confirmed notes (state 1) for the sheet, by surgery date; the
-- line observation holds affiliate/beneficiary/GP/eye.
INSERT INTO Cbtes (Id_Trans, Id_Tipo_Cbte, Comprobante_Nro, Id_Estado_Cbte, Fecha, Fecha_Estimada, Id_Cliente,
                   Suc_Destina, Nota_Part1, Nota_Part2, Destinatario) VALUES
  (3000, 'RP', 1501, 1, '2024-03-04', '2024-03-06', 900, 1, 'Dr. Martín Gómez', '2024-02-27', 'PAMI'),
  (3001, 'RP', 1502, 1, '2024-03-11', '2024-03-13', 900, 2, 'Dra. Lucía Benítez', '2024-03-01', 'PAMI'),
  (3002, 'RP', 1503, 5, '2024-03-18', '2024-03-20', 900, 1, 'Dr. Martín Gómez', '2024-03-08', 'PAMI');

INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Id_Producto, Descripcion_Producto, Lote, Calle, Observacion) VALUES
  (3000, 1, 'LIO-22', 'Lente intraocular plegable 22 D', 'L2403-17', 'I', '150123456700/00/X12/OD'),
  (3000, 2, 'VISCO', 'Viscoelástico 2 ml', 'V-5521', 'I', '150123456700/00/X12/OD'),
  (3001, 1, 'LIO-22', 'Lente intraocular plegable 22 D', 'L2403-18', 'D', '150987654300/01/12/OI'),
  (3002, 1, 'LIO-22', 'Lente intraocular plegable 22 D', 'L2403-19', 'I', '150555000100/00/X07/D');

-- ---------------------------------------------------------------- ANMAT traceability

-- The informing party's GLN, the ANMAT web-service user and the mode of the
-- movements window (0: lines with a serial number or a batch).
INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Descripcion, Tipo_Dato, Valor_Integer, Valor_String) VALUES
  (0, 'EXP_VERIFARMA', 'Modo del informe de trazabilidad', 'INTEGER', 0, ''),
  (0, 'GLN_Informante', 'GLN del informante ANMAT', 'STRING', 0, '7798000000017'),
  (0, 'Anmat_User', 'Usuario ANMAT', 'STRING', 0, 'demo'),
  (0, 'Anmat_Clave', 'Clave ANMAT', 'STRING', 0, 'demo-clave');

-- A pharmacy with its ANMAT GLN and event, a drug registered with ANMAT
-- with its barcode, and May's delivery notes that move its stock.
INSERT INTO Clientes (Id_Cliente, Razon_Social, CUIT, Activo, Direccion, Localidad_Descrip, Telefono, Nro_Anmat,
                      Id_Anmat) VALUES
  (6, 'Farmacia del Centro S.R.L.', '30711122233', 1, 'Mitre 120', 'Viedma', '2920-421000', '7790001000015', '1');
INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Id_Sucursal, Letra, Activo, Compromete_Remitos,
                         Compromete_Stock, Id_Anmat) VALUES
  ('RMM', 'Remito de Medicamentos', 1, 'R', 1, 1, -1, '1');
INSERT INTO Productos (Id_Producto, Descripcion_Detallada, Activo, Nro_Anmat) VALUES
  ('AMOX-500', 'Amoxicilina 500 mg x 16 comp.', 1, 'PM-12345');
INSERT INTO Productos_Cbarras (Id_Producto, Cod_Barra) VALUES ('AMOX-500', '7795555000011');
INSERT INTO Cbtes (Id_Trans, Id_Tipo_Cbte, Comprobante_Nro, Id_Estado_Cbte, Fecha, Id_Cliente, Cuit, Destinatario,
                   Remito_Nro) VALUES
  (4000, 'RMM', 301, 1, '2024-05-06', 6, '30711122233', 'Farmacia del Centro S.R.L.', '301'),
  (4001, 'RMM', 302, 1, '2024-05-20', 6, '30711122233', 'Farmacia del Centro S.R.L.', '302');
INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Id_Producto, Cantidad, Lote, Serie, Analisis, Fecha_Venc) VALUES
  (4000, 1, 'AMOX-500', 1, 'AX2405', 'SN000101', 'B2405-7', '2026-04-30'),
  (4000, 2, 'AMOX-500', 1, 'AX2405', 'SN000102', 'B2405-7', '2026-04-30'),
  (4001, 1, 'AMOX-500', 1, 'AX2406', '', 'B2406-2', '2026-05-31');

-- Salary transfers (Haberes:Transferencias): the destination that sends a
-- balance out to the account's CBU (account 9, the association's own), the
-- transfers' voucher type, batch type and product, and one salary account
-- with money in it at the end of March.
INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Descripcion, Tipo_Dato, Valor_Integer, Valor_String, Valor_Decimal) VALUES
  (0, 'Bco_Cta_Tranf_Dest', 'Cuenta destino de las transferencias a CBU', 'INTEGER', 9, '', 0),
  (0, 'Tipo_cbte_TR_HAB', 'Comprobante de transferencia de haberes', 'STRING', 0, 'THB', 0),
  (0, 'Lote_Tipo_TraHab', 'Lote de transferencias de haberes', 'INTEGER', 23, '', 0),
  (0, 'PROD_TRANSF_HAB', 'Producto de transferencias de haberes', 'STRING', 0, 'TRHAB', 0);
INSERT INTO Cbtes_Lotes_Tipos (Id_Lote_Tipo, Descripcion) VALUES (23, 'Transferencias de haberes');
INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Activo, Proximo_Nro, Id_Estado_Inicial) VALUES
  ('THB', 'Transferencia de Haberes', 1, 1, 2);
INSERT INTO Productos (Id_Producto, Descripcion_Detallada) VALUES ('TRHAB', 'TRANSFERENCIA DE HABERES');
INSERT INTO Bancos_Ctas (Id_Cta_Banco, Id_Banco, Cuenta_Nro, Descripcion, Id_Cliente, Id_Bco_Cta_Tipo, Activa,
                         Id_Moneda, Id_Cta_Contable, Id_Cta_Banco_Ref, CBU, Id_Cta_Destino) VALUES
  (9, 1, '0-0009', 'TRANSFERENCIAS A CBU', 0, 2, 1, 'PES', 2101, 900, '', 0),
  (5, 1, '3-0103', 'HABERES RODRIGUEZ ANA', 103, 1, 1, 'PES', 2101, 900, '0340012300000000456789', 9);
INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Id_Producto, Id_Cliente, Id_Cta_Banco, Importe, Fecha) VALUES
  (2000, 6, '', 103, 5, 45252.75, '2024-02-29');

-- Opening balances (Importar:Archivos:Saldos) and IAF deposits
-- (Importar:Archivos:IAF): the loads' batch type, voucher type and
-- products with their ledger accounts, the members' documents, an open
-- cash period, and the staging rows of Z_Mutual.
INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Descripcion, Tipo_Dato, Valor_Integer, Valor_String, Valor_Decimal) VALUES
  (0, 'Lote_Tipo_ImpCbte', 'Lote de comprobantes importados', 'INTEGER', 41, '', 0),
  (0, 'PROD_DEP_IAF', 'Producto de depósitos del IAF', 'STRING', 0, 'DEPIAF', 0);
INSERT INTO Cbtes_Lotes_Tipos (Id_Lote_Tipo, Descripcion) VALUES (41, 'Comprobantes importados');
INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Activo, Proximo_Nro, Id_Estado_Inicial, Compromete_Promos) VALUES
  ('CSAL', 'Carga de Saldos Iniciales', 1, 1, 2, 1);
INSERT INTO Productos (Id_Producto, Descripcion_Detallada, Cta_Contable, Cod_Contable) VALUES
  ('CARGA_SALDOS', 'SALDO INICIAL', 4201, 'CSAL'),
  ('DEPIAF', 'DEPOSITO DE HABERES IAF', 4301, 'DIAF');
INSERT INTO Plan_Ctas_Cuentas_Contables (Id_Cuenta, Cod_Cuenta) VALUES (4, 4201), (5, 4301);
UPDATE Clientes SET Doc_Nro = 20101101 WHERE Id_Cliente = 101;
UPDATE Clientes SET Doc_Nro = 20102202 WHERE Id_Cliente = 102;
UPDATE Clientes SET Doc_Nro = 20103303 WHERE Id_Cliente = 103;
INSERT INTO Cajas_Periodos (Id_Periodo_Caja, Id_Caja, Descripcion, Fecha_Apertura, Cerrado) VALUES
  (1, 1, 'Caja principal - marzo 2024', '2024-03-01', 0);
INSERT INTO Z_Mutual (Id_Cta_Banco, Id_Cliente, Razon_Social, Doc_Nro, Saldo) VALUES
  (1, 101, 'GONZALEZ MARIA ELENA', 20101101, 1500.00),
  (2, 102, 'FERNANDEZ CARLOS', 20102202, 2300.50),
  (5, 103, 'RODRIGUEZ ANA', 20103303, 800.00);

-- Every voucher of the demo has its transaction, so the postings' next
-- transaction id (the table's maximum plus one) is one no voucher holds.
-- Kept last, after every voucher; new rows go above it.
INSERT INTO Transacciones (Id_Trans, Fecha) SELECT Id_Trans, Fecha FROM Cbtes
  WHERE Id_Trans NOT IN (SELECT Id_Trans FROM Transacciones);
