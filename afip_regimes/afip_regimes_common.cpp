// The statement pieces, value forms and withholding-export window shared by
// the AFIP withholding files.
#include "afip_regimes/afip_regimes_common.h"

#include <string>

namespace tolv::regimes {

namespace {

// Why the last data-library call failed, for a message.
std::string failureText() {
  const DataError& e = lastDataError();
  return e.engineMessage.empty() ? e.text : e.engineMessage;
}

std::string quotedText(std::string_view text) { return "\"" + trim(text) + "\""; }

}  // namespace

// ---------------------------------------------------------------- statement pieces

std::string dayLiteral(DayNumber day) {
  if (day <= 0 || yearOf(day) < 1801 || yearOf(day) > 9999) return "'00000000'";
  return sqlDate(day);
}

std::string rangeAndOrder(std::string_view fechaTipo, DayNumber from, DayNumber to) {
  const DayNumber after = to <= 0 ? 0 : to + 1;
  if (fechaTipo == "R") {
    return " AND R.Fecha >= " + dayLiteral(from) + " AND R.Fecha < " + dayLiteral(after) +
           " ORDER BY R.Fecha,C.COMPROBANTE_NRO";
  }
  return " AND C.Periodo_Iva >= " + dayLiteral(from) + " AND C.Periodo_Iva < " + dayLiteral(after) +
         " ORDER BY C.Fecha,C.COMPROBANTE_NRO";
}

std::string typeListFromTags(int set) {
  if (CNTTAG_POSM(set) == 0) return {};
  std::string list = "IN(" + sqlText(clip(FSTTAG_POSM(set)));
  for (std::string id = clip(NXTTAG_POSM(set)); !id.empty(); id = clip(NXTTAG_POSM(set))) list += "," + sqlText(id);
  return list + ")";
}

std::string typeCondition(std::string_view typeList) {
  if (trim(typeList).empty()) return {};
  return " AND T.Id_Tipo_Reten " + clip(typeList);
}

std::string businessUnitCondition(std::string_view unit) {
  if (trim(unit).empty()) return {};
  return " AND K.Id_Unid_Negocio = " + sqlText(clip(unit));
}

// ---------------------------------------------------------------- value forms

int64_t wholeNumber(std::string_view text, std::string_view what) {
  const std::string t = trim(text);
  if (t.empty()) return 0;
  if (!isNumeric(t)) throw ValueRefused(std::string(what) + " " + quotedText(t) + " no es un número entero");
  const Decimal value = numberFromText(t);
  if (!(value.integral() == value)) throw ValueRefused(std::string(what) + " " + quotedText(t) + " no es un número entero");
  try {
    return value.toInt64();
  } catch (const std::exception&) {
    throw ValueRefused(std::string(what) + " " + quotedText(t) + " es demasiado grande");
  }
}

std::string zeroFilled(std::string_view text, int width, std::string_view what) {
  const int64_t number = wholeNumber(text, what);
  if (number < 0) throw ValueRefused(std::string(what) + " " + std::to_string(number) + " es negativo");
  std::string digits = std::to_string(number);
  if (digits.size() > static_cast<size_t>(width))
    throw ValueRefused(std::string(what) + " " + digits + " no cabe en " + std::to_string(width) + " dígitos");
  return std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
}

std::string commaAmount(const Decimal& amount, int integerDigits) {
  if (amount.isNegative()) throw ValueRefused("El importe " + amount.toString() + " es negativo");
  const Decimal cents = amount.cut(2);
  std::string whole, decimals;
  try {
    const int64_t integral = cents.integral().toInt64();
    whole = std::to_string(integral);
    decimals = std::to_string(((cents - Decimal(integral)) * Decimal(100)).integral().toInt64());
  } catch (const std::exception&) {
    whole.assign(static_cast<size_t>(integerDigits) + 1, '9');  // too wide in any case
  }
  if (whole.size() > static_cast<size_t>(integerDigits))
    throw ValueRefused("El importe " + amount.toString() + " no cabe en " + std::to_string(integerDigits) +
                       " dígitos enteros");
  if (decimals.size() < 2) decimals.insert(0, 2 - decimals.size(), '0');
  return std::string(static_cast<size_t>(integerDigits) - whole.size(), '0') + whole + "," + decimals;
}

Decimal amountOf(std::string_view text) {
  const std::string t = trim(text);
  if (t.empty()) return Decimal(0);
  if (!isNumeric(t)) throw ValueRefused("El importe " + quotedText(t) + " no es un número");
  return numberFromText(t);
}

std::string dateText(std::string_view columnText, std::string_view picture) {
  return format(int64_t{deformatDate(columnText, "d10-")}, picture);
}

// ---------------------------------------------------------------- the window

WithholdingExport::WithholdingExport(std::string_view procedureName, std::string_view windowDefinition)
    : ProgressProcedure(procedureName, windowDefinition) {
  bind("Loc:FechaTipo", VarRef::text(Loc_FechaTipo, 1));
  bind("Loc:FiltrarTipo", VarRef::byte(Loc_FiltrarTipo));
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  DateRangeButton = controlNamed("?RangoDeFechas");
  TypeCheck = controlNamed("?Loc:FiltrarTipo");
  TypeButton = controlNamed("?Filtrar");
  addDateRangeButton(DateRangeButton, Loc_FechaDesde, Loc_FechaHasta);
}

void WithholdingExport::InitOwnControls() { enableTypeButton(); }

void WithholdingExport::enableTypeButton() {
  if (window().find(TypeButton)) window().enable(TypeButton, Loc_FiltrarTipo != 0);
}

void WithholdingExport::ControlAccepted(int control) {
  if (control == 0) return;
  if (control == TypeCheck) {
    enableTypeButton();
    Reset(true);
  } else if (control == TypeButton) {
    Update();
    GLOBALREQUEST = 4;
    RETENCIONES_TIPOS_ELEGIRCONTAG();
    Reset(true);
    TypeCondition = typeListFromTags(kWithholdingTypeTagSet);
  }
}

void WithholdingExport::failWith(const std::string& text) {
  message(text, "Error", MessageIcon::Exclamation);
  failRun();
}

uint8_t WithholdingExport::writeEachRow(const std::function<void()>& writeRow,
                                        const std::function<std::string()>& describeRow) {
  const std::string unread = "No se pudieron leer las retenciones del período.|";
  if (SQL.EXEC(GLO_QUERY) != 0) {
    failWith(unread + failureText());
    return kLevelNotify;
  }
  for (;;) {
    const int rc = SQL.NEXT();
    if (rc == kErrRecordNotAvailable) break;
    if (rc != 0) {
      failWith(unread + failureText());
      return kLevelNotify;
    }
    try {
      writeRow();
    } catch (const ValueRefused& e) {
      failWith(describeRow() + ": " + e.what() + ".|El archivo " + Writer.FILENAME +
               " quedó incompleto y no debe presentarse.");
      return kLevelNotify;
    }
  }
  return kLevelBenign;
}

}  // namespace tolv::regimes
