// Choosing a free batch number.
#include "frame/data/batch_number.h"

#include <memory>

#include "platform/datalib.h"

namespace tolv {

namespace {

// Whether a batch holds the number; nullopt when the database cannot say.
std::optional<bool> taken(db::Statement& find, const std::string& number) {
  find.reset();
  if (!find.bind(1, db::Value(number))) return std::nullopt;
  const bool found = find.step();
  const bool failed = find.failed();
  find.reset();
  if (failed) return std::nullopt;
  return found;
}

// The typed part cut so that `suffix` fits the number's 20 characters.
std::string withSuffix(const std::string& typed, const std::string& suffix) {
  const size_t room = kBatchNumberLength - charLength(suffix);
  return clip(sub(typed, 1, room)) + suffix;
}

}  // namespace

std::optional<std::string> freeBatchNumber(std::string_view typed, TimeNumber now) {
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return std::nullopt;
  std::unique_ptr<db::Statement> find = connection->prepare("SELECT 1 FROM Cbtes_Lotes WHERE Lote = ?");
  if (!find) return std::nullopt;

  const std::string number = clip(sub(clip(typed), 1, kBatchNumberLength));
  std::optional<bool> used = taken(*find, number);
  if (!used || !*used) return used ? std::optional<std::string>(number) : std::nullopt;

  const std::string time = "-" + format(int64_t{now}, "T4");
  for (int counter = 1; counter <= 9999; ++counter) {
    const std::string candidate =
        withSuffix(number, counter == 1 ? time : time + "-" + std::to_string(counter));
    used = taken(*find, candidate);
    if (!used) return std::nullopt;
    if (!*used) return candidate;
  }
  return std::nullopt;
}

}  // namespace tolv
