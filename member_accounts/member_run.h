// What the member-account progress runs (interest, salary transfers) share
// around their postings: the company's logo and the heading of their
// report, the guard of a period a batch of the type already covers, and the
// closing list of accounts a run left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "member_accounts/member_posting.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {
namespace member {

// The view of a run: the member accounts of one type, by id.
ProcessView& accountsOfType(std::optional<TableView>& view, int16_t accountType);
// The current account (BCTA) and its member (CLI) as the posting takes them.
MemberAccount currentAccount();
// Binds the report's heading and the account's and member's columns that
// every run's line starts with.
void bindAccountLine(Report& report);

// Fetches the current company (EPRE) and shows its logo in the report.
void loadCompanyLogo(Report& report, int logoControl);
void showCompanyLogo(Report& report, int logoControl);
// The processing date and the page number of the report's heading, and its
// translation.
void dressReport(Report& report, int dateControl, int pageControl);
// Whether a batch of the type covers a day from `from` on (run inside the
// run's batch transaction, so that a second run waits and then sees it).
bool periodPosted(int64_t batchType, DayNumber from);
// Tells the user which accounts were left out, and why (at most 20 named).
void tellLeftOut(const std::vector<std::string>& accounts, std::string_view heading);

}  // namespace member
}  // namespace tolv
