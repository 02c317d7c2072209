// The AFIP conventions: the value forms by tables of cases (checked against
// the pictures the forms are defined by), the totals read back from written
// lines, and, on a fresh database, the perception sums, the voucher fetch,
// the refusal box and the voucher-type filter chosen in the picker.
#include "afip_info/afip_conventions.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/runtime.h"
#include "platform/siblings.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv {
namespace {

using namespace afip;

Decimal dec(const char* text) { return Decimal::parse(text); }

// ---------------------------------------------------------------- value forms

TEST(AfipForms, AmountRateAndExchangeRate) {
  struct Case {
    const char* value;
    std::string amount, rate, exchange;
  };
  const std::vector<Case> cases = {
      {"1234.56", "000000000123456", "", "1234560000"},
      {"-1234.56", "000000000123456", "", "1234560000"},
      {"0", "000000000000000", "0000", "0000000000"},
      {"21", "000000000002100", "2100", "0021000000"},
      {"10.5", "000000000001050", "1050", "0010500000"},
      {"2.5", "000000000000250", "0250", "0002500000"},
      {"-21.00", "000000000002100", "2100", "0021000000"},
      {"1", "000000000000100", "0100", "0001000000"},
      // A product of an amount and a rate keeps more decimals: rounded half
      // away from zero, on either side of zero.
      {"100.005", "000000000010001", "", "0100005000"},
      {"-100.005", "000000000010001", "", "0100005000"},
      {"100.0049", "000000000010000", "", "0100004900"},
      {"1.2345678", "000000000000123", "0123", "0001234568"},
      {"9999999999999.99", "999999999999999", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(amountForm(dec(c.value)), c.amount);
    if (!c.rate.empty()) {
      EXPECT_EQ(rateForm(dec(c.value)), c.rate);
    }
    if (!c.exchange.empty()) {
      EXPECT_EQ(exchangeRateForm(dec(c.value)), c.exchange);
    }
  }
}

// The forms are defined by pictures: the amount joins characters 1-13 and
// 15-16 of "n016.2", the rate 1-2 and 4-5 of "n05.2", the exchange rate 1-4
// of "n011.6" and 6-11 of "n11.6", each of the absolute value.
TEST(AfipForms, AgreeWithThePicturesTheyAreDefinedBy) {
  for (const char* text : {"0", "0.01", "1234.56", "-98765.4321", "123456789012.345", "21", "9.99", "0.5",
                           "1", "3.1415926", "999.9999"}) {
    SCOPED_TRACE(text);
    const Decimal v = dec(text).abs();
    const std::string a = format(v, "n016.2");
    EXPECT_EQ(amountForm(dec(text)), a.substr(0, 13) + a.substr(14, 2));
    if (v < Decimal(100)) {
      const std::string r = format(v, "n05.2");
      EXPECT_EQ(rateForm(dec(text)), r.substr(0, 2) + r.substr(3, 2));
    }
    // "n11.6" groups the thousands, so from 1000 on it no longer fits and
    // gives "#": the form takes the decimals from the value itself.
    if (v < Decimal(1000)) {
      EXPECT_EQ(exchangeRateForm(dec(text)), format(v, "n011.6").substr(0, 4) + format(v, "n11.6").substr(5, 6));
    }
  }
  EXPECT_EQ(exchangeRateForm(dec("1234.56")), "1234560000");
  EXPECT_EQ(exchangeRateForm(dec("9999.9999")), "9999999900");
}

// Where the picture would fill the field with "#", the form refuses the
// value instead of writing a broken line.
TEST(AfipForms, ValueTooWideIsRefused) {
  EXPECT_THROW(amountForm(dec("10000000000000")), DecimalOverflow);
  EXPECT_THROW(amountForm(dec("-9999999999999.995")), DecimalOverflow);
  EXPECT_THROW(rateForm(dec("100")), DecimalOverflow);
  EXPECT_THROW(exchangeRateForm(dec("10000")), DecimalOverflow);
  EXPECT_THROW(wholeNumberForm("123456789012", 11), DecimalOverflow);
  EXPECT_EQ(digitsForm(dec("-2.5"), 7, 5), "000000250000");
  EXPECT_EQ(digitsForm(dec("99999.999994"), 5, 5), "9999999999");
  EXPECT_THROW(digitsForm(dec("99999.999995"), 5, 5), DecimalOverflow) << "rounds up past the width";
}

TEST(AfipForms, WholeNumbersCaiAndDates) {
  struct Case {
    std::string text;
    std::string cai;
  };
  const std::vector<Case> cases = {
      {"12345678901234", "12345678901234"},
      {"123", "00000000000123"},
      {"  123  ", "00000000000123"},
      {"", "00000000000000"},
      {"1234567890123456", "12345678901234"},  // only the first 14 characters count
      {"1234-567890123", "01234567890123"},  // hyphens are left out
      {"ABC123", "00000000000000"},          // not a number: zeros, not a guess
      {"12.5", "00000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(caiForm(c.text), c.cai);
  }
  EXPECT_EQ(wholeNumberForm("20-12345678-9", 11), "20123456789");

  EXPECT_EQ(dateDigits(0), "00000000");
  EXPECT_EQ(dateDigits(makeDate(2, 29, 2024)), "20240229");
  EXPECT_EQ(dateDigits(makeDate(1, 5, 1999)), "19990105");
  EXPECT_EQ(dateDigits(makeDate(12, 31, 9999)), "99991231");
}

TEST(AfipForms, AmountReadBackFromItsForm) {
  EXPECT_EQ(amountOfUnsignedForm("000000000123456"), dec("1234.56"));
  EXPECT_EQ(amountOfUnsignedForm(kZeros), dec("0"));
  EXPECT_EQ(amountOfUnsignedForm("999999999999999"), dec("9999999999999.99"));
  // A field that is not a form (blanks before a first line) adds nothing.
  EXPECT_EQ(amountOfUnsignedForm("               "), dec("0"));
  EXPECT_EQ(amountOfUnsignedForm("-00000000012345"), dec("0"));
}

TEST(AfipChecks, CodesAndCuit) {
  EXPECT_TRUE(codeMissing(""));
  EXPECT_TRUE(codeMissing("   "));
  EXPECT_FALSE(codeMissing("01"));
  EXPECT_FALSE(codeMissing(" 1"));

  struct Case {
    std::string cuit;
    bool fails;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"20123456789", false, "20123456789"},
      {"20123456789   ", false, "20123456789"},
      {"20-12345678-9", false, "00000000000"},
      {"CUIT PENDIENTE", false, "00000000000"},
      {"-2012345678", false, "00000000000"},  // numeric to the runtime, but no CUIT
      {"2012345678.9", false, "00000000000"},
      {"  20123456789", false, "20123456789"},
      {"", true, "00000000000"},
      {"    ", true, "00000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cuit);
    EXPECT_EQ(cuitFails(c.cuit), c.fails);
    EXPECT_EQ(cuitOrPlaceholder(c.cuit), c.written);
  }
  EXPECT_EQ(cuitOrPlaceholder("x", "99999999999"), "99999999999");
}

// ---------------------------------------------------------------- totals

std::array<std::string, 31> line(std::initializer_list<std::pair<int, std::string>> columns) {
  std::array<std::string, 31> l;
  l.fill(std::string(kZeros));
  for (const auto& [column, value] : columns) l[static_cast<size_t>(column) - 1] = value;
  return l;
}

TEST(AfipTotals, AddWhatTheLinesShow) {
  WrittenTotals totals;
  totals.ClearTotals();
  // An invoice and a credit note: both written positive, both added.
  totals.AccumulateTotals(line({{12, amountForm(dec("1210.00"))}, {14, amountForm(dec("1000"))}}));
  totals.AccumulateTotals(line({{12, amountForm(dec("-121.00"))}, {19, amountForm(dec("15.50"))}}));
  // A slot line without the voucher's amounts.
  totals.AccumulateTotals(line({{14, amountForm(dec("0.004"))}}));
  EXPECT_EQ(totals.count(), 3);
  EXPECT_EQ(totals.total(12), dec("1331.00"));
  EXPECT_EQ(totals.totalForm(12), "000000000133100");
  EXPECT_EQ(totals.total(14), dec("1000.00")) << "the written 0.00, not the source 0.004";
  EXPECT_EQ(totals.total(19), dec("15.50"));
  EXPECT_EQ(totals.totalForm(16), std::string(kZeros));
  EXPECT_EQ(totals.totalForm(31), std::string(kZeros));
  EXPECT_EQ(totals.total(5), dec("0")) << "column 5 is not totalled";

  totals.ClearTotals();
  EXPECT_EQ(totals.count(), 0);
  EXPECT_EQ(totals.totalForm(12), std::string(kZeros));

  // Other layouts name their own columns; a short line adds what it has.
  WrittenTotals own{2, 40};
  const std::vector<std::string> shortLine = {"x", "000000000000250"};
  own.AccumulateTotals(shortLine);
  own.AccumulateTotals(shortLine);
  EXPECT_EQ(own.count(), 2);
  EXPECT_EQ(own.total(2), dec("5.00"));
  EXPECT_EQ(own.total(40), dec("0"));
}

// ---------------------------------------------------------------- period rule

TEST(AfipPeriod, FillsTheMonthOnlyWhileTheRangeIsEmpty) {
  struct Case {
    DayNumber period;
    DayNumber from;
    DayNumber wantFrom, wantTo;
    bool filled;
  };
  const DayNumber set = makeDate(3, 5, 2024);
  const std::vector<Case> cases = {
      {makeDate(2, 1, 2024), 0, makeDate(2, 1, 2024), makeDate(2, 29, 2024), true},
      {makeDate(2, 17, 2023), 0, makeDate(2, 1, 2023), makeDate(2, 28, 2023), true},
      {makeDate(12, 1, 2023), 0, makeDate(12, 1, 2023), makeDate(12, 31, 2023), true},
      {makeDate(1, 31, 2024), 0, makeDate(1, 1, 2024), makeDate(1, 31, 2024), true},
      {makeDate(4, 30, 2024), 0, makeDate(4, 1, 2024), makeDate(4, 30, 2024), true},
      {makeDate(2, 1, 2024), set, set, 99, false},  // a range already chosen stays
      {0, 0, 0, 99, false},                          // an empty period changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(dateDigits(c.period));
    DayNumber from = c.from, to = 99;
    EXPECT_EQ(periodToRange(c.period, from, to), c.filled);
    EXPECT_EQ(from, c.wantFrom);
    EXPECT_EQ(to, c.wantTo);
  }
}

// ---------------------------------------------------------------- with a database

class AfipConventionsDbTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    bindTableManagers(nullptr);
    tagSet(kVoucherTypeTagSet).clear();
    run("INSERT INTO Cbtes_Reten_Tipos (Id_Tipo_Reten, Descripcion, Tipo, Origen, Tipo_Imp, Id_Tributario) VALUES "
        "('PIB', 'Percepción IIBB', 'P', 'P', 'B', '901'), "
        "('PIBN', 'Percepción IIBB nacional', 'P', 'N', 'B', '902'), "
        "('PNAC', 'Percepción nacional', 'P', 'N', 'O', '1'), "
        "('PMUN', 'Tasa municipal', 'P', 'M', 'O', ''), "
        "('RII', 'Retención imp. internos', 'R', 'N', 'I', '5'), "
        "('PIVA', 'Percepción IVA', 'P', 'N', 'V', '2'), "
        "('RGAN', 'Retención ganancias', 'R', 'N', 'O', '3')");
  }

  void run(const std::string& statement) {
    SQLODBCCLASS sql;
    ASSERT_EQ(sql.EXEC(statement), 0) << statement << ": " << sql.LastError().engineMessage;
  }

  void perception(int32_t idTrans, const char* type, const char* amount) {
    run("INSERT INTO Cbtes_Reten (Id_Trans, Id_Tipo_Reten, Importe) VALUES (" + std::to_string(idTrans) + ", '" +
        type + "', " + amount + ")");
  }
};

TEST_F(AfipConventionsDbTest, PerceptionSumsByKind) {
  perception(7, "PIB", "10.00");
  perception(7, "PIB", "5.50");
  perception(7, "PIBN", "1.00");    // gross income of national origin: gross income, not national
  perception(7, "PNAC", "-20.25");  // a credit note's perception: written positive
  perception(7, "PMUN", "3.00");
  perception(7, "RII", "4.40");     // a withholding type of kind I still counts as internal taxes
  perception(7, "PIVA", "50.00");   // VAT perceptions go in no field
  perception(7, "RGAN", "70.00");   // nor withholdings of other kinds
  perception(8, "PIB", "999.00");   // another voucher's

  PerceptionSums sums;
  EXPECT_EQ(PerceptionSumByKind(7, sums), 0);
  EXPECT_EQ(sums.national, "000000000002025");
  EXPECT_EQ(sums.grossIncome, "000000000001650");
  // Type P, origin other than N, kind other than B: only the municipal one.
  EXPECT_EQ(sums.other, "000000000000300");
  EXPECT_EQ(sums.internalTaxes, "000000000000440");

  // A voucher without perceptions: zeros, never the previous voucher's sums.
  EXPECT_EQ(PerceptionSumByKind(9, sums), 0);
  for (const std::string* field : {&sums.national, &sums.grossIncome, &sums.other, &sums.internalTaxes})
    EXPECT_EQ(*field, std::string(kZeros));
}

TEST_F(AfipConventionsDbTest, FailingSumIsReportedAndLeavesZeros) {
  perception(7, "PIB", "10.00");
  PerceptionSums sums;
  ASSERT_EQ(PerceptionSumByKind(7, sums), 0);
  ASSERT_EQ(sums.grossIncome, "000000000001000");
  run("DROP TABLE Cbtes_Reten_Tipos");
  EXPECT_NE(PerceptionSumByKind(7, sums), 0);
  EXPECT_EQ(sums.grossIncome, std::string(kZeros)) << "not the previous voucher's value";
  EXPECT_EQ(sums.national, std::string(kZeros));
}

TEST_F(AfipConventionsDbTest, StatementTextIsTheSystemsOwn) {
  EXPECT_EQ(perceptionSumStatement(123, PerceptionKind::GrossIncome),
            "SELECT SUM(R.Importe) FROM Cbtes_Reten R , Cbtes_Reten_Tipos T  WHERE R.Id_Tipo_Reten = "
            "T.Id_Tipo_Reten AND R.Id_Trans = 123 AND T.Tipo = 'P' AND T.Tipo_Imp = 'B'");
  EXPECT_TRUE(perceptionSumStatement(-5, PerceptionKind::InternalTaxes).ends_with("R.Id_Trans = -5 AND T.Tipo_Imp = 'I'"));
}

TEST_F(AfipConventionsDbTest, FetchVoucherRefsNeverKeepsAnEarlierVouchersRecords) {
  run("INSERT INTO Empresas_Suc (Id_Sucursal, Sucursal_Nro) VALUES (1, 3)");
  run("INSERT INTO Iva (Id_Iva, Id_Tributario) VALUES ('RI', '01')");
  run("INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Id_Tributario, Id_Sucursal) VALUES ('FA', '01', 1)");
  run("INSERT INTO Valores_Monedas (Id_Moneda, Id_Tributario) VALUES ('PES', 'PES')");
  run("INSERT INTO Cbtes (Id_Trans, Id_Tipo_Cbte, Id_Sucursal, Id_Iva, Id_Moneda, Comprobante_Nro) VALUES "
      "(10, 'FA', 1, 'RI', 'PES', 55), (11, 'XX', 9, 'ZZ', 'DOL', 56)");

  ASSERT_EQ(SQL.EXEC("SELECT Id_Trans FROM Cbtes ORDER BY Id_Trans"), 0);
  ASSERT_EQ(SQL.NEXT(), 0);
  EXPECT_EQ(FetchVoucherRefs(), 0);
  EXPECT_EQ(CBT.Comprobante_Nro, 55);
  EXPECT_EQ(SUC.Sucursal_Nro, 3);
  EXPECT_EQ(IVA.Id_Tributario, "01");
  EXPECT_EQ(CBTT.Id_Tributario, "01");
  EXPECT_EQ(VMON.Id_Tributario, "PES");

  // The second voucher's type, branch, category and currency do not exist.
  ASSERT_EQ(SQL.NEXT(), 0);
  EXPECT_EQ(FetchVoucherRefs(), 0);
  EXPECT_EQ(CBT.Comprobante_Nro, 56);
  EXPECT_EQ(SUC.Sucursal_Nro, 0);
  EXPECT_TRUE(codeMissing(IVA.Id_Tributario));
  EXPECT_TRUE(codeMissing(CBTT.Id_Tributario));
  EXPECT_TRUE(codeMissing(VMON.Id_Tributario));
}

// The run's fetch keeps the small tables' rows by key: over vouchers that
// come back to a key, go to a missing one and back, every buffer must stand
// as FetchVoucherRefs leaves it, NULL marks included.
TEST_F(AfipConventionsDbTest, AVoucherRefsRunLeavesEveryBufferAsFetchVoucherRefs) {
  run("INSERT INTO Empresas_Suc (Id_Sucursal, Sucursal_Nro) VALUES (1, 3), (2, 7)");
  run("INSERT INTO Iva (Id_Iva, Id_Tributario) VALUES ('RI', '01'), ('CF', NULL)");
  run("INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Id_Tributario, Id_Sucursal) VALUES ('FA', '01', 1), ('NC', '03', 2)");
  run("INSERT INTO Valores_Monedas (Id_Moneda, Id_Tributario) VALUES ('PES', 'PES'), ('DOL', 'DOL')");
  run("INSERT INTO Cbtes (Id_Trans, Id_Tipo_Cbte, Id_Sucursal, Id_Iva, Id_Moneda, Comprobante_Nro) VALUES "
      "(10, 'FA', 1, 'RI', 'PES', 55), (11, 'XX', 9, 'ZZ', 'EUR', 56), (12, 'FA', 1, 'RI', 'PES', 57), "
      "(13, 'NC', 2, 'CF', 'DOL', 58), (14, 'XX', 9, 'ZZ', 'EUR', 59), (15, 'NC', 1, 'RI', 'DOL', 60), "
      "(16, 'fa', 2, 'ri', 'pes', 61)");
  struct Buffers {
    CBTES_Record voucher;
    EMPRESAS_SUC_Record branch;
    IVA_Record vat;
    CBTES_TIPOS_Record type;
    VALORES_MONEDAS_Record currency;
    bool vatCodeNull;
  };
  const auto all = [](const std::function<void()>& fetch) {
    std::vector<Buffers> seen;
    EXPECT_EQ(SQL.EXEC("SELECT Id_Trans FROM Cbtes ORDER BY Id_Trans"), 0);
    while (SQL.NEXT() == 0) {
      fetch();
      seen.push_back({CBT, SUC, IVA, CBTT, VMON, ACCESS_IVA.IsNull("Id_Tributario")});
    }
    return seen;
  };
  const std::vector<Buffers> each = all([] { FetchVoucherRefs(); });
  VoucherRefs refs;
  const std::vector<Buffers> kept = all([&] { refs.fetch(); });
  ASSERT_EQ(kept.size(), 7u);
  ASSERT_EQ(each.size(), kept.size());
  for (size_t i = 0; i < each.size(); ++i) {
    SCOPED_TRACE("voucher " + std::to_string(each[i].voucher.Id_Trans));
    EXPECT_EQ(kept[i].voucher.Comprobante_Nro, each[i].voucher.Comprobante_Nro);
    EXPECT_EQ(kept[i].branch.Id_Sucursal, each[i].branch.Id_Sucursal);
    EXPECT_EQ(kept[i].branch.Sucursal_Nro, each[i].branch.Sucursal_Nro);
    EXPECT_EQ(kept[i].vat.Id_Iva, each[i].vat.Id_Iva);
    EXPECT_EQ(kept[i].vat.Id_Tributario, each[i].vat.Id_Tributario);
    EXPECT_EQ(kept[i].vatCodeNull, each[i].vatCodeNull);
    EXPECT_EQ(kept[i].type.Id_Tipo_Cbte, each[i].type.Id_Tipo_Cbte);
    EXPECT_EQ(kept[i].type.Id_Tributario, each[i].type.Id_Tributario);
    EXPECT_EQ(kept[i].type.Id_Sucursal, each[i].type.Id_Sucursal);
    EXPECT_EQ(kept[i].currency.Id_Moneda, each[i].currency.Id_Moneda);
    EXPECT_EQ(kept[i].currency.Id_Tributario, each[i].currency.Id_Tributario);
  }
  // The keys the tables lack leave blanks, never the row of an earlier voucher.
  EXPECT_EQ(kept[4].branch.Sucursal_Nro, 0);
  EXPECT_TRUE(codeMissing(kept[4].vat.Id_Tributario));
  EXPECT_EQ(kept[5].branch.Sucursal_Nro, 3);
  EXPECT_EQ(kept[5].currency.Id_Tributario, "DOL");
}

TEST_F(AfipConventionsDbTest, RefusalBox) {
  refusalBox("Cuit inválido.|Transacción: Ventas 12");
  const auto boxes = messages(user_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].text, "Cuit inválido.|Transacción: Ventas 12");
  EXPECT_EQ(boxes[0].icon, MessageIcon::Information);
  EXPECT_EQ(boxes[0].buttons.size(), 1u);
}

TEST_F(AfipConventionsDbTest, TypeListFromTheTagSet) {
  EXPECT_EQ(typeListFromTags(), "");
  TagSet& set = tagSet(kVoucherTypeTagSet);
  set.add("A1  ");
  set.add("B2");
  EXPECT_EQ(typeListFromTags(), "IN('A1','B2')");
  set.add("O'X");  // an id enters the statement as a literal, never raw
  EXPECT_EQ(typeListFromTags(), "IN('A1','B2','O''X')");
  set.clear();
  set.add("FA");
  EXPECT_EQ(typeListFromTags(), "IN('FA')");

  EXPECT_EQ(typeFilterCondition("A.Id_Tipo_Cbte", "IN('FA')   "), " AND A.Id_Tipo_Cbte IN('FA')");
  EXPECT_EQ(typeFilterCondition("T.Id_Tipo_Cbte", "   "), "");
  EXPECT_EQ(typeFilterCondition("T.Id_Tipo_Cbte", ""), "");
}

// A long list is kept whole: cut at the 500 characters of the window's
// text, it would end inside a literal.
TEST_F(AfipConventionsDbTest, LongTypeListIsNotCut) {
  TagSet& set = tagSet(kVoucherTypeTagSet);
  for (int i = 0; i < 150; ++i) set.add("T" + std::to_string(i));
  const std::string list = typeListFromTags();
  EXPECT_GT(list.size(), 500u);
  EXPECT_TRUE(list.starts_with("IN('T0','T1','T2'"));
  EXPECT_EQ(list.substr(list.size() - 8), ",'T149')");
}

TEST_F(AfipConventionsDbTest, FilterButtonRunsThePickerWithTheCondition) {
  run("INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Compromete_Factura, Compromete_Compras, "
      "Compromete_Impuestos) VALUES ('FA', 'Factura A', 1, 0, 1), ('NC', 'Nota de crédito A', -1, 0, 1), "
      "('FC', 'Factura compra', 0, 1, 1), ('PR', 'Presupuesto', 1, 0, 0)");
  user_.pickRow("NC").pickRow("FA");
  EXPECT_EQ(chooseVoucherTypes(kSalesTypeCondition), "IN('NC','FA')");

  // A type the condition leaves out cannot be chosen.
  user_.pickRow("FC");
  EXPECT_EQ(chooseVoucherTypes(kSalesTypeCondition), "");

  user_.pickRow("FC");
  EXPECT_EQ(chooseVoucherTypes(kCitiTypeCondition), "IN('FC')");
}

}  // namespace
}  // namespace tolv
