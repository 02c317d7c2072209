// The Tucumán withholding files: layouts, voucher codes and statements.
#include "prov_gross_income_exports/tucuman_withholding_files.h"

namespace tolv::ib::tucuman {

namespace {

// The filters of the window on the statements' own names: the type list,
// the business unit and the period by the line's date (date kind "R") or
// the voucher's VAT period.
std::string filtered(std::string_view base, const Filters& f) {
  // The base must already hold a WHERE clause and use the aliases CB, CR, CRT and CT, because each
  // condition starts with AND and names its table by alias.
  std::string text(base);
  // The list goes in as SQL text right after the column name, so it has to bring its own operator,
  // such as IN (...).
  if (!trim(f.typeList).empty()) text = appendClipped(text, " AND CRT.Id_Tipo_Reten " + clip(f.typeList));
  if (!trim(f.unit).empty()) text = appendClipped(text, " AND CT.Id_Unid_Negocio = " + sqlText(clip(f.unit)));
  const std::string column = f.fechaTipo == "R" ? "CR.Fecha" : "CB.Periodo_Iva";
  // The upper bound is the day after the last one and is exclusive, so a time of day on the last
  // day still falls inside the period. A missing end stays 0 instead of becoming day 1.
  const DayNumber after = f.to <= 0 ? 0 : f.to + 1;
  return appendClipped(text, " AND " + column + " >= " + dayLiteral(f.from) + " AND " + column + " < " +
                                 dayLiteral(after));
}

// Hundredths of an amount as the server writes them: 12 digits, ".", 2.
std::string hundredths(std::string_view column, std::string_view name) {
  // 123.45 becomes 12345, is padded to 00000000012345 and comes out as 000000000123.45. RIGHT
  // silently drops digits beyond fourteen, which is why lineValues() checks the stored amounts.
  const std::string cents =
      "RIGHT('00000000000000' + CAST(CAST(" + std::string(column) + " * 100 AS BIGINT) AS VARCHAR), 14)";
  return "SUBSTRING(" + cents + ", 1, 12) + '.' + SUBSTRING(" + cents + ", 13, 2) AS " + std::string(name);
}

// Every withholding made on a payment: gross-income withholdings of
// vouchers not annulled whose type moves the payments book.
constexpr std::string_view kWithholdingsMade =
    " AND ISNULL(CRT.Tipo, '') = 'R'  AND ISNULL(CRT.Tipo_Imp, '') = 'B'  AND CB.Id_Estado_Cbte <> 3 "
    " AND CT.Compromete_Pagos IN (1, -1) ";

// A number of the row, checked against what its text form can hold.
void checkRange(const SQLODBCCLASS& sql, int column, std::string_view what, const Decimal& limit,
                std::string_view digits, bool blankAllowed = false) {
  const std::string text = trim(sql.COL(column));
  if (blankAllowed && text.empty()) return;
  const Decimal value = amountOf(text, what);
  // Padding would bury the sign among the zeros: -5 in eight places would read 000000-5.
  if (value.isNegative()) throw ValueRefused(std::string(what) + " " + value.toString() + " es negativo");
  // The limit itself is already too wide: for eight digits 99999999 passes and 100000000 is
  // refused.
  if (!(value < limit))
    throw ValueRefused(std::string(what) + " " + value.toString() + " no cabe en " + std::string(digits));
}

}  // namespace

std::string voucherCode(std::string_view afipCode) {
  // The test is on the AFIP code, not on the result of voucherType(), so "06" gives "98" while
  // "206" still gives "06".
  return trim(afipCode) == "06" ? "98" : voucherType(afipCode);
}

// DISTINCT covers just the six party columns, so a supplier with several withholdings in the
// period gives one row. partyValues() and describeParty() read these columns by position.
std::string withholdingPartiesStatement(const Filters& filters) {
  const std::string base =
      "SELECT  DISTINCT  PR.Cuit AS Proveedor_Cuit,  LTRIM(RTRIM(PR.Razon_Social)) AS Nombre,  "
      "LTRIM(RTRIM(PR.Direccion)) AS Domicilio,  LTRIM(RTRIM(TL.Descripcion)) AS Localidad,  "
      "LTRIM(RTRIM(TP.Descripcion)) AS Provincia,  RIGHT('        ' + LTRIM(RTRIM(PR.Cp)), 8) AS CodPostal  "
      "FROM Cbtes CB, Cbtes_Reten CR, Cbtes_Reten_Tipos CRT, Cbtes_Tipos CT, Proveedores PR "
      "LEFT JOIN Tab_Localidades TL ON TL.Id_Localidad = ISNULL(PR.Id_Localidad, 0) "
      "LEFT JOIN Tab_Provincias TP ON TP.Id_Provincia = ISNULL(TL.Id_Provincia, '')  "
      "WHERE  CB.Id_Trans = CR.Id_Trans  AND ISNULL(CR.Id_Tipo_Reten, '') = CRT.Id_Tipo_Reten  "
      "AND ISNULL(CB.Id_Tipo_Cbte, '') = CT.Id_Tipo_Cbte  AND ISNULL(CB.Id_Proveedor, 0) = PR.Id_Proveedor "
      "" + std::string(kWithholdingsMade);
  // The filters extend the WHERE clause, so the ordering can only be added after them.
  return appendClipped(filtered(base, filters), " ORDER BY Nombre");
}

// Columns 1 to 10 are the formatted ones and 11 to 18 the line's identity and stored numbers.
// lineValues() and describeLine() read both groups by position, so a column inserted in between
// would shift them.
std::string withholdingLinesStatement(const Filters& filters) {
  // The rate is built like the amounts but with five digits: 3.5 becomes 350, then 00350, then
  // 003.50.
  const std::string base =
      "SELECT  DISTINCT  CB.Fecha AS Fecha,  PR.Cuit AS Proveedor_Cuit,  "
      "LTRIM(RTRIM(CT.Id_Tributario)) AS TipoComp,  "
      "CASE WHEN LTRIM(RTRIM(CT.Letra)) = 'X' THEN ' ' ELSE LTRIM(RTRIM(CT.Letra)) END AS Letra,  "
      "RIGHT('00000000' + CONVERT(VARCHAR, CB.Comprobante_Nro), 8) AS NumeroCbte,  " +
      hundredths("CR.Imp_Base_Imponible", "BaseCalculo") +
      ",  SUBSTRING(RIGHT('00000' + CAST(CAST(CR.Porc * 100 AS INT) AS VARCHAR), 5), 1, 3) + '.' + "
      "SUBSTRING(RIGHT('00000' + CAST(CAST(CR.Porc * 100 AS INT) AS VARCHAR), 5), 4, 2) AS PorcentajeAlic,  " +
      hundredths("CR.Importe", "MontoRetPer") +
      ",  CR.Fecha AS Fecha_Reten,  RIGHT('0000' + CONVERT(VARCHAR, ES.Sucursal_Nro), 4) AS Sucursal_Nro,  "
      // the line's identity and the numbers as stored, read but not written
      "CR.Id_Trans, CR.Id_Tipo_Reten, CR.Nro, CB.Comprobante_Nro, ES.Sucursal_Nro, CR.Imp_Base_Imponible, "
      "CR.Porc, CR.Importe  "
      "FROM Cbtes CB, Cbtes_Reten CR, Cbtes_Reten_Tipos CRT, Proveedores PR, Cbtes_Tipos CT "
      "LEFT JOIN Empresas_Suc ES ON ES.Id_Sucursal = CT.Id_Sucursal  "
      "WHERE  CB.Id_Trans = CR.Id_Trans  AND ISNULL(CR.Id_Tipo_Reten, '') = CRT.Id_Tipo_Reten  "
      "AND ISNULL(CB.Id_Tipo_Cbte, '') = CT.Id_Tipo_Cbte  AND ISNULL(CB.Id_Proveedor, 0) = PR.Id_Proveedor "
      "" + std::string(kWithholdingsMade);
  // NumeroCbte is zero-padded text of eight digits, so it sorts as a number would. Without date
  // kind "R" the period is filtered by Periodo_Iva, yet the rows are ordered by the voucher's own
  // date.
  return appendClipped(filtered(base, filters), filters.fechaTipo == "R" ? " ORDER BY CR.Fecha, NumeroCbte"
                                                                          : " ORDER BY CB.Fecha, NumeroCbte");
}

std::vector<std::string> partyValues(const SQLODBCCLASS& sql) {
  // The constant door number stands between address and town, where the layout expects it. The
  // fixed "80" and the blanks take no value.
  return {sql.COL(1), sql.COL(2), sql.COL(3), std::string(kDoorNumber), sql.COL(4), sql.COL(5), sql.COL(6)};
}

// The checks use the stored numbers in columns 14 to 18 because the formatted text has already
// lost any excess digits: a base of 1000000000000 would arrive as 000000000000.00 and look valid.
std::vector<std::string> lineValues(const SQLODBCCLASS& sql) {
  checkRange(sql, 14, "El número de comprobante", Decimal(100000000), "8 dígitos");
  // A voucher type without a matching branch gets no number from the LEFT JOIN, and such a line
  // must still be declared.
  checkRange(sql, 15, "El número de sucursal", Decimal(10000), "4 dígitos", /*blankAllowed=*/true);
  const Decimal twelveDigits = Decimal(1000000) * Decimal(1000000);
  checkRange(sql, 16, "La base de cálculo", twelveDigits, "12 dígitos enteros");
  checkRange(sql, 17, "La alícuota", Decimal(1000), "3 dígitos enteros");
  checkRange(sql, 18, "El importe retenido", twelveDigits, "12 dígitos enteros");
  // The order is the layout's, not the statement's: the branch in column 10 goes before the
  // voucher number in column 5, and the withholding date in column 9 is left out.
  return {sql.COL(1), sql.COL(2), voucherCode(sql.COL(3)), sql.COL(4), sql.COL(10),
          sql.COL(5), sql.COL(6), sql.COL(7), sql.COL(8)};
}

std::string describeLine(const SQLODBCCLASS& sql) {
  // Column 14 holds the number as stored, so a row refused for too long a number is still named by
  // its full number.
  return "Retención del comprobante " + trim(sql.COL(14)) + " del " + dateText(sql.COL(1), "D06") + " (CUIT " +
         trim(sql.COL(2)) + ")";
}

std::string describeParty(const SQLODBCCLASS& sql) {
  // Fits only rows of the parties statement; in the lines statement column 2 is the CUIT.
  return "Proveedor " + trim(sql.COL(2)) + " (CUIT " + trim(sql.COL(1)) + ")";
}

}  // namespace tolv::ib::tucuman
