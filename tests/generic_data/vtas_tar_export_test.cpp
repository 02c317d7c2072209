// Vtas:Tar:Export: the printed report (read back from its PDF) lists the
// vouchers of the chosen dates in date order with their clients' card data
// and the closing total; a run without dates prints nothing; the card entry
// looks the card up and falls back on the picker; the chosen printer is kept
// only when asked.
#include "generic_data/vtas_tar_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/lifetime/user_vars.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/valores_tarjetas_cred.h"
#include "tests/frame/procedure_test_fixture.h"

namespace tolv {
namespace {

struct Voucher {
  int32_t idTrans = 0;
  std::string type{};
  int32_t number = 0;
  int16_t state = 0;
  DayNumber date = 0;
  int32_t client = 0;
  std::string name{};
  std::string total = "0";
};

class VtasTarExportTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    from_ = makeDate(3, 1, 2024);
    to_ = makeDate(3, 31, 2024);
  }

  static void addCardClient(int32_t id, const std::string& holder, const std::string& number) {
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = id;
    CLI.TAR_TITULAR = holder;
    CLI.TAR_NRO = number;
    ASSERT_EQ(ACCESS_CLIENTES.Insert(), 0);
  }
  static void addCard(const std::string& id, const std::string& description) {
    ACCESS_VALORES_TARJETAS_CRED.Clear();
    TAR.Id_Tarjeta = id;
    TAR.Descripcion = description;
    ASSERT_EQ(ACCESS_VALORES_TARJETAS_CRED.Insert(), 0);
  }

  // The run over the chosen dates, its report printed to `pdf`.
  void runOver(VtasTarExport& procedure, DayNumber from, DayNumber to, const std::string& pdf,
               const std::function<void(ScriptedUser&)>& more = {}) {
    setPrintFile(pdf);
    run(procedure, [&](ScriptedUser& user) {
      user.set("Loc:DesdeFecha", std::to_string(from)).set("Loc:HastaFecha", std::to_string(to));
      user.set("Loc:Entidad", "V");
      if (more) more(user);
    });
    setPrintFile("");
  }

  void typeDates(ScriptedUser& user) const {
    user.set("Loc:DesdeFecha", std::to_string(from_)).set("Loc:HastaFecha", std::to_string(to_));
  }

  // The PDF's text as pdftotext lays it out (the day of the heading's date
  // in picture D6 is blank-filled).
  std::string pdfText(const std::string& pdf) {
    const std::string text = temp_ + "/report.txt";
    EXPECT_EQ(std::system(("pdftotext -layout " + pdf + " " + text).c_str()), 0);
    // pdftotext writes UTF-8, the program's own text.
    return readFileBytes(text).value_or("");
  }

  DayNumber from_ = 0, to_ = 0;
};

TEST_F(VtasTarExportTest, ThePdfHoldsOneLinePerVoucherOfTheChosenDatesWithItsCardDataAndTheTotal) {
  addCardClient(1, "JUAN PEREZ", "4509-0000-1111");
  addCardClient(2, "ANA GOMEZ", "CBU 0170123400000012");
  addVoucher(Voucher{11, "FC", 11, 0, makeDate(3, 20, 2024), 1, "PEREZ JUAN", "1234.50"});
  addVoucher(Voucher{12, "FC", 12, 0, makeDate(3, 1, 2024), 2, "GOMEZ ANA", "-100.00"});  // a credit note lowers the total
  addVoucher(Voucher{13, "FC", 13, 0, makeDate(3, 31, 2024), 9, "SIN CLIENTE", "10.00"});  // its client is not on file
  addVoucher(Voucher{14, "FC", 14, 0, makeDate(2, 29, 2024), 1, "ANTES DEL PERIODO", "500.00"});
  addVoucher(Voucher{15, "FC", 15, 0, makeDate(4, 1, 2024), 2, "DESPUES DEL PERIODO", "700.00"});
  const std::string pdf = temp_ + "/debitos.pdf";
  VtasTarExport procedure;
  runOver(procedure, from_, to_, pdf);

  ASSERT_TRUE(fileExists(pdf));
  EXPECT_EQ(procedure.vouchers(), 3);
  const std::string text = pdfText(pdf);
  size_t at = 0;
  // In the order of the voucher date, the total once after the last line.
  for (const char* expected :
       {"Ventas con Débito Automatico", "Entidad:", "V", "Fecha de Emisión:", "2/04/2024", "10:30", "Cliente",
        "Titular", "Tarjeta / Cuenta", "Importe", "2", "GOMEZ ANA", "ANA GOMEZ", "CBU 0170123400000012", "-100.00",
        "1", "PEREZ JUAN", "JUAN PEREZ", "4509-0000-1111", "1,234.50", "9", "SIN CLIENTE", "10.00", "Total:",
        "1,144.50", "Página", "1"}) {
    const size_t found = text.find(expected, at);
    ASSERT_NE(found, std::string::npos) << expected << " after position " << at << " in:\n" << text;
    at = found + std::string(expected).size();
  }
  // Each voucher's line holds its own client, card data and total, and
  // the total line its sum.
  std::vector<std::vector<std::string>> lines;
  {
    std::vector<std::string> words;
    std::string word;
    for (char c : text + "\n") {
      if (c == ' ' || c == '\n') {
        if (!word.empty()) words.push_back(word);
        word.clear();
        if (c == '\n' && !words.empty()) lines.push_back(std::move(words)), words.clear();
      } else {
        word += c;
      }
    }
  }
  auto lineWith = [&](const std::string& word) {
    for (const std::vector<std::string>& line : lines)
      for (const std::string& w : line)
        if (w == word) return line;
    return std::vector<std::string>{};
  };
  EXPECT_EQ(lineWith("GOMEZ"), (std::vector<std::string>{"2", "GOMEZ", "ANA", "ANA", "GOMEZ", "CBU",
                                                         "0170123400000012", "-100.00"}));
  EXPECT_EQ(lineWith("PEREZ"), (std::vector<std::string>{"1", "PEREZ", "JUAN", "JUAN", "PEREZ", "4509-0000-1111",
                                                         "1,234.50"}));
  EXPECT_EQ(lineWith("CLIENTE"), (std::vector<std::string>{"9", "SIN", "CLIENTE", "10.00"}));
  EXPECT_EQ(lineWith("Total:"), (std::vector<std::string>{"Total:", "1,144.50"}));
  EXPECT_EQ(text.find("PERIODO"), std::string::npos) << text;
  EXPECT_EQ(text.find("Total:"), text.rfind("Total:"));

  // The report's own lines: three details and one total.
  std::vector<std::string> bands;
  for (const Report::Line& line : procedure.PrintedReport->lines()) bands.push_back(line.band);
  EXPECT_EQ(bands, (std::vector<std::string>{"Detail", "Detail", "Detail", "Totals"}));
}

TEST_F(VtasTarExportTest, ARunWithoutBothDatesPrintsNothingAndSaysWhy) {
  addCardClient(1, "JUAN PEREZ", "4509");
  addVoucher(Voucher{11, "FC", 11, 0, makeDate(3, 20, 2024), 1, "PEREZ JUAN", "1.00"});
  for (const auto& [from, to] : {std::pair<DayNumber, DayNumber>{0, 0}, {from_, 0}, {0, to_}}) {
    const std::string pdf = temp_ + "/nada.pdf";
    VtasTarExport procedure;
    runOver(procedure, from, to, pdf);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Elija el rango de fechas de los comprobantes a informar."});
    EXPECT_FALSE(fileExists(pdf));
    EXPECT_EQ(procedure.vouchers(), 0);
  }
}

TEST_F(VtasTarExportTest, ACardTypedIsLookedUpAndAnUnknownOneOpensThePicker) {
  addCard("VI", "VISA");
  addCard("MC", "MASTERCARD");
  struct Case {
    std::string typed;
    std::optional<std::string> picked;  // nullopt: the picker is cancelled
    std::string card;
    std::string description;
    bool pickerOpened;
  };
  const std::vector<Case> cases = {
      {"VI", std::nullopt, "VI", "VISA", false},
      {"ZZ", std::string("MC"), "MC", "MASTERCARD", true},
      {"ZZ", std::nullopt, "ZZ", "", true},
      {"", std::nullopt, "", "", false},
  };
  for (const Case& c : cases) {
    VtasTarExport procedure;
    run(
        procedure,
        [&](ScriptedUser& user) {
          user.set("Loc:Id_Tarjeta", c.typed).press(VtasTarExport::kCardEntry);
          if (c.picked) user.pickRow(*c.picked);
        },
        /*start=*/false);
    EXPECT_EQ(procedure.Loc_Id_Tarjeta, c.card) << c.typed;
    EXPECT_EQ(clip(TAR.Descripcion), c.description) << c.typed;
    bool opened = false;
    for (const TranscriptEntry& e : user_.transcript())
      if (e.kind == TranscriptEntry::Kind::Pick) opened = true;
    EXPECT_EQ(opened, c.pickerOpened) << c.typed;
  }
}

TEST_F(VtasTarExportTest, TheDatesAndPreviewAreSavedAndThePrinterOnlyWhenAskedTo) {
  VtasTarExport first;
  run(
      first,
      [&](ScriptedUser& user) {
        typeDates(user);
        user.set("Loc:MostrarVistaPrevia", "1").set("Loc:UsarSiempreMismaImpresora", "0");
      },
      /*start=*/false);
  EXPECT_EQ(FetchUserVar("Vtas:Tar:Export", "Loc:DesdeFecha"), std::to_string(from_));
  EXPECT_EQ(FetchUserVar("Vtas:Tar:Export", "Loc:HastaFecha"), std::to_string(to_));
  EXPECT_EQ(FetchUserVar("Vtas:Tar:Export", "MostrarVistaPrevia"), "1");
  EXPECT_EQ(FetchUserVar("Vtas:Tar:Export", "Impresora"), "");

  VtasTarExport second;
  run(second, [&](ScriptedUser& user) { user.set("Loc:UsarSiempreMismaImpresora", "1"); }, /*start=*/false);
  EXPECT_EQ(second.Loc_DesdeFecha, from_);
  EXPECT_EQ(second.Loc_HastaFecha, to_);
  EXPECT_EQ(second.Loc_MostrarVistaPrevia, 1);
  EXPECT_EQ(FetchUserVar("Vtas:Tar:Export", "Impresora"), printerName());
}

}  // namespace
}  // namespace tolv
