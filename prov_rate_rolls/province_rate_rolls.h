// The provinces' rate rolls read in the library on the client-side engine
// (client_side_rates.h): each reads its roll through its RollLayout
// (roll_layout.h) and says how its run differs.
//
//  - IB:Formosa:Import:Porc, ';' cells, "SI" in the 15th leaves a line out;
//  - IB:Salta:Import:Porc, quoted ';' cells, a list of taxpayers without
//    rates, "EX"/"EXC" and "NRP" leave a line out;
//  - IB:Tucuman:Import:Porc, fixed columns: mode 1 rates (halved unless
//    "CL"), mode 2 coefficients that keep every row;
//  - IB:ARBA:Import:Porc:Ant211215, the Province's earlier fixed layout,
//    one side a run, the line end chosen in the window;
//  - IB:BA:Import:Porc, the City's own fixed layout, modes I / E / A
//    without full replace, the window staying open.
//
// CUITs compared as numbers match a party whose stored CUIT is the same
// whole number; a stored CUIT with dashes is no number and matches nobody.
// One window object per call, on the calling thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "prov_rate_rolls/client_side_rates.h"
#include "prov_rate_rolls/roll_layout.h"

namespace tolv {

void IB_Formosa_Import_Porc();
void IB_Salta_Import_Porc();
void IB_Tucuman_Import_Porc();
void IB_ARBA_Import_Porc_Ant211215();
void IB_BA_Import_Porc();

extern const RollLayout kFormosaLayout;
extern const RollLayout kSaltaLayout;
extern const RollLayout kTucumanRatesLayout;
extern const RollLayout kTucumanCoefficientsLayout;
extern const RollLayout kArbaAnt211215Layout;
extern const RollLayout kBaLayout;

// A client-side window whose roll is read by a layout.
class LayoutRateWindow : public ClientSideRateWindow {
 public:
  LayoutRateWindow(const RateRollForm& form, const RollLayout& layout);

 protected:
  bool readRollLine(std::string_view record, long lineNumber, RollLine& line, std::string& problem) override;
  std::string partyKey(const std::string& cuit) const override;

  const RollLayout* Layout;
  std::vector<std::string> Cells;
};

class FormosaRateRoll : public LayoutRateWindow {
 public:
  FormosaRateRoll();
  uint8_t Loc_TipoImportacion = 1;  // "Alicuotas", the only kind
  void InitOwnControls() override;

 protected:
  void Import() override;
};

class SaltaRateRoll : public LayoutRateWindow {
 public:
  SaltaRateRoll();
  Decimal LOC_CoefCM;  // remembered; no step reads it

 protected:
  bool readRollLine(std::string_view record, long lineNumber, RollLine& line, std::string& problem) override;
  void rollRead() override;
  void applyEntry(RateSide side, int32_t id, const std::string& code, const RollList::Entry& entry,
                  bool writeZero) override;
};

class TucumanRateRoll : public LayoutRateWindow {
 public:
  TucumanRateRoll();
  uint8_t Loc_TipoImportacion = 0;  // 1 "Alicuotas", 2 "Coeficientes", 0 none chosen

 protected:
  void Import() override;
  void applyEntry(RateSide side, int32_t id, const std::string& code, const RollList::Entry& entry,
                  bool writeZero) override;
};

class ArbaRateRollAnt211215 : public LayoutRateWindow {
 public:
  ArbaRateRollAnt211215();

 protected:
  void runSteps(const std::string& perception, const std::string& withholding) override;
};

class BaRateRoll : public LayoutRateWindow {
 public:
  BaRateRoll();
  std::string Loc_Padron_Exclusiones;  // 'I' initialise, 'E' exclusions, 'A' high risk; blank runs as 'E'
  Decimal Loc_Porc_Gral_Ret;           // the general withholding rate of mode 'I'

 protected:
  void runSteps(const std::string& perception, const std::string& withholding) override;
  void applyEntry(RateSide side, int32_t id, const std::string& code, const RollList::Entry& entry,
                  bool writeZero) override;
};

}  // namespace tolv
