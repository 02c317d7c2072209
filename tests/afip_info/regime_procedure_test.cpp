// The rate queue of a run: the rate lines kept in a temporary file come
// back whole and in their order, however many blocks they fill.
#include "afip_info/regime_procedure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolv::regime {
namespace {

RateLine lineNumber(size_t i) {
  RateLine r;
  r.typeCode = "00" + std::to_string(i % 10);
  r.pointOfSale = std::to_string(i % 99999);
  r.voucherNumber = std::to_string(i);
  r.base = std::string(15, static_cast<char>('0' + i % 10));
  r.rateCode = i % 3 == 0 ? "" : "0005";
  r.vat = "-00000000012345";
  r.documentCode = i % 2 == 0 ? "80" : "";
  r.documentNumber = i % 7 == 0 ? std::string(300 + i % 50, 'x') : "Ñandú " + std::to_string(i);
  r.dispatch = i % 5 == 0 ? std::string("\0\r\n;", 4) : "";
  return r;
}

std::vector<RateLine> replayed(RateQueue& queue) {
  std::vector<RateLine> lines;
  EXPECT_TRUE(queue.forEach([&](const RateLine& r) { lines.push_back(r); }));
  return lines;
}

void expectLines(const std::vector<RateLine>& got, size_t count) {
  ASSERT_EQ(got.size(), count);
  for (size_t i = 0; i < count; ++i) {
    const RateLine want = lineNumber(i);
    ASSERT_EQ(got[i].typeCode, want.typeCode) << i;
    ASSERT_EQ(got[i].pointOfSale, want.pointOfSale) << i;
    ASSERT_EQ(got[i].voucherNumber, want.voucherNumber) << i;
    ASSERT_EQ(got[i].base, want.base) << i;
    ASSERT_EQ(got[i].rateCode, want.rateCode) << i;
    ASSERT_EQ(got[i].vat, want.vat) << i;
    ASSERT_EQ(got[i].documentCode, want.documentCode) << i;
    ASSERT_EQ(got[i].documentNumber, want.documentNumber) << i;
    ASSERT_EQ(got[i].dispatch, want.dispatch) << i;
  }
}

TEST(RateQueueTest, LinesComeBackWholeAndInOrderAcrossBlocks) {
  RateQueue queue;
  EXPECT_TRUE(queue.empty());
  expectLines(replayed(queue), 0);
  // Enough lines for several blocks of the file and a part of one in memory.
  constexpr size_t kLines = 5003;
  for (size_t i = 0; i < kLines; ++i) queue.add(lineNumber(i));
  EXPECT_EQ(queue.size(), kLines);
  expectLines(replayed(queue), kLines);
  // Read again (one rates file after the other), and after more lines.
  expectLines(replayed(queue), kLines);
  for (size_t i = kLines; i < kLines + 1500; ++i) queue.add(lineNumber(i));
  expectLines(replayed(queue), kLines + 1500);

  // A new run starts empty.
  queue.clear();
  EXPECT_TRUE(queue.empty());
  expectLines(replayed(queue), 0);
  for (size_t i = 0; i < 10; ++i) queue.add(lineNumber(i));
  expectLines(replayed(queue), 10);
}

}  // namespace
}  // namespace tolv::regime
