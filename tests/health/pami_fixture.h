// The rows the PAMI tests stand on: PAMI as client 900 with two delivery
// branches, the delivery-note type RP (and FC, which does not move the
// delivery-note book), the products, and builders for delivery notes and
// their lines. Each test adds the notes its case is about.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_suc.h"
#include "platform/dictionary/productos.h"
#include "platform/runtime.h"
#include "tests/frame/procedure_test_fixture.h"
#include "tests/frame/sql_rows.h"

namespace tolv {
namespace pami_testing {

inline constexpr int32_t kPami = 900;
inline const DayNumber kMarch1 = makeDate(3, 1, 2024);
inline const DayNumber kMarch31 = makeDate(3, 31, 2024);

// A delivery note (a row of Cbtes).
struct Note {
  int32_t idTrans = 1;
  std::string type = "RP";
  int32_t number = 501;
  int16_t state = 1;
  int32_t client = kPami;
  int32_t branch = 1;                  // Suc_Destina
  DayNumber date = makeDate(3, 2, 2024);     // Fecha
  DayNumber surgery = makeDate(3, 5, 2024);  // Fecha_Estimada
  std::string surgeon = "Dr. Gómez";   // Nota_Part1
  std::string order = "2024-02-28";    // Nota_Part2
  std::string observation{};           // Observacion
};

// A line of a note (a row of Cbtes_Items).
struct Line {
  int32_t idTrans = 1;
  int16_t number = 1;
  std::string product = "PR1";
  std::string observation = "ABC123/BENEFICIARIO/X12/OD";
  std::string lote = "L-77";
  std::string calle = "I";
  std::string description = "Lente según remito";
};

class PamiTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    addCompany();
    execute("INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Compromete_Remitos) VALUES"
            " ('RP', 'Remito PAMI', 1), ('FC', 'Factura', 0)");
    execute("INSERT INTO Clientes (Id_Cliente, Razon_Social) VALUES (900, 'PAMI'), (901, 'Otra Obra Social')");
    execute("INSERT INTO Clientes_Suc (Id_Cliente, Nro, Descripcion, Observacion) VALUES"
            " (900, 1, 'Hospital Italiano', '06 UGL Norte'), (900, 2, 'Clínica San Juan', '11'),"
            " (901, 1, 'Sanatorio', '03')");
    // PR1 maps to the external product EXT1, whose text the sheet shows;
    // PR2 maps to nothing there.
    execute("INSERT INTO Productos (Id_Producto, Descripcion, Id_Producto_Externo, Calle) VALUES"
            " ('PR1', 'Lente intraocular', 'EXT1', 'D12'), ('EXT1', 'LIO plegable acrílica', '', ''),"
            " ('PR2', 'Viscoelástico', 'NOEXISTE', 'V3')");
  }

  static void addNote(const Note& n) {
    fillVoucher(testing::VoucherRow{
        .idTrans = n.idTrans, .type = n.type, .number = n.number, .date = n.date, .state = n.state, .client = n.client});
    CBT.Suc_Destina = n.branch;
    CBT.Fecha_Estimada = n.surgery;
    CBT.Nota_Part1 = n.surgeon;
    CBT.Nota_Part2 = n.order;
    CBT.Observacion = n.observation;
    ASSERT_EQ(ACCESS_CBTES.Insert(), 0);
  }
  static void addLine(const Line& l) {
    ACCESS_CBTES_ITEMS.Clear();
    CBTI.Id_Trans = l.idTrans;
    CBTI.Nro_Linea = l.number;
    CBTI.Id_Producto = l.product;
    CBTI.Observacion = l.observation;
    CBTI.Lote = l.lote;
    CBTI.Calle = l.calle;
    CBTI.Descripcion_Producto = l.description;
    ASSERT_EQ(ACCESS_CBTES_ITEMS.Insert(), 0);
  }
  // A note with one line.
  static void addNoteWithLine(const Note& n, Line l = {}) {
    addNote(n);
    l.idTrans = n.idTrans;
    addLine(l);
  }

  // Each note's "Id_Trans|Id_Estado_Cbte|Nro_Envio", by Id_Trans.
  static std::vector<std::string> noteStates() {
    return sqlRows("SELECT Id_Trans, Id_Estado_Cbte, Nro_Envio FROM Cbtes ORDER BY Id_Trans");
  }
};

}  // namespace pami_testing
}  // namespace tolv
