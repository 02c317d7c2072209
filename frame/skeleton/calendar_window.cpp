// The calendar window: a month grid of day buttons with the month and the
// year as entries and step buttons; a day button answers its date.
#include "frame/skeleton/calendar_window.h"

#include <cstdint>
#include <string>

#include "platform/classlib.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

constexpr std::string_view kDefinition = "P1$WINDOWCALENDARIO";

// Control numbers of P1$WINDOWCALENDARIO.
constexpr int kFirstDay = 10;  // 42 day buttons, six weeks of Sunday to Saturday
constexpr int kDayButtons = 42;
constexpr int kMonthEntry = 54;
constexpr int kPreviousMonth = 55;
constexpr int kNextMonth = 56;
constexpr int kYearEntry = 59;
constexpr int kPreviousYear = 60;
constexpr int kNextYear = 61;
constexpr int kExit = 62;

constexpr int kFirstYear = 1801;
constexpr int kLastYear = 2099;

class CalendarManager : public WindowManager {
 public:
  CalendarManager(Window& window, DayNumber start, std::string_view title)
      : WindowManager(window), start_(start), result_(start), title_(title) {
    window.bind("Loc:Month", VarRef::byte(Loc_Month));
    window.bind("Loc:Year", VarRef::shortInt(Loc_Year));
  }

  DayNumber result() const { return result_; }

  uint8_t Init() override {
    uint8_t rv = WindowManager::Init();
    if (rv != kLevelBenign) return rv;
    if (!trim(title_).empty()) window().setCaption(title_);
    fill(monthOf(start_), yearOf(start_));
    Open();
    return kLevelBenign;
  }

  uint8_t TakeWindowEvent() override {
    if (event().code == event::kOpenWindow) window().select(dayButton(dayOf(start_)));
    return WindowManager::TakeWindowEvent();
  }

  uint8_t TakeAccepted() override {
    int control = event().control;
    if (control >= kFirstDay && control < kFirstDay + kDayButtons) {
      pickDay(control);
    } else if (control == kExit) {
      result_ = start_;
      window().close();
    } else if (control == kMonthEntry) {
      if (Loc_Month >= 1 && Loc_Month <= 12) {
        fill(Loc_Month, shownYear_);
      } else {
        message("Month should be between 1 to 12", "Error Message", MessageIcon::Exclamation);
        window().select(kMonthEntry);
      }
    } else if (control == kYearEntry) {
      if (Loc_Year >= kFirstYear && Loc_Year <= kLastYear) {
        fill(shownMonth_, Loc_Year);
      } else {
        message("Year should be between " + std::to_string(kFirstYear) + " to " + std::to_string(kLastYear),
                "Error Message", MessageIcon::Exclamation);
        window().select(kYearEntry);
      }
    } else if (control == kPreviousMonth) {
      if (shownMonth_ == 1)
        fill(12, previousYear(shownYear_));
      else
        fill(shownMonth_ - 1, shownYear_);
    } else if (control == kNextMonth) {
      if (shownMonth_ == 12)
        fill(1, nextYear(shownYear_));
      else
        fill(shownMonth_ + 1, shownYear_);
    } else if (control == kPreviousYear) {
      fill(shownMonth_, previousYear(shownYear_));
    } else if (control == kNextYear) {
      fill(shownMonth_, nextYear(shownYear_));
    }
    return WindowManager::TakeAccepted();
  }

 private:
  static int previousYear(int year) { return year - 1 < kFirstYear ? kLastYear : year - 1; }
  static int nextYear(int year) { return year + 1 > kLastYear ? kFirstYear : year + 1; }

  // The button that shows `day` of the month on display.
  int dayButton(int day) const { return kFirstDay + firstColumn_ + day - 1; }

  // The grid answers for the month it shows, not for a month or year that
  // was typed and refused, so a day picked after a refusal is the day the
  // user sees.
  void pickDay(int control) {
    int day = control - kFirstDay - firstColumn_ + 1;
    if (day < 1 || day > daysInMonth(shownYear_, shownMonth_)) return;
    result_ = makeDate(shownMonth_, day, shownYear_);
    window().close();
  }

  // Shows the month: its days on consecutive buttons from the column of the
  // first day's weekday, the buttons before and after blank and disabled;
  // the entries show the month and year.
  void fill(int month, int year) {
    shownMonth_ = month;
    shownYear_ = year;
    Loc_Month = static_cast<uint8_t>(month);
    Loc_Year = static_cast<int16_t>(year);
    firstColumn_ = dayOfWeek(makeDate(month, 1, year));
    int days = daysInMonth(year, month);
    Window& w = window();
    for (int i = 0; i < kDayButtons; ++i) {
      int day = i - firstColumn_ + 1;
      bool inMonth = day >= 1 && day <= days;
      w.setText(kFirstDay + i, inMonth ? std::to_string(day) : "");
      w.enable(kFirstDay + i, inMonth);
    }
  }

  DayNumber start_;
  DayNumber result_;
  std::string title_;
  uint8_t Loc_Month = 0;
  int16_t Loc_Year = 0;
  int shownMonth_ = 1;
  int shownYear_ = kFirstYear;
  int firstColumn_ = 0;
};

}  // namespace

DayNumber CalendarWindow(DayNumber initial, std::string_view title) {
  DayNumber start = initial > 0 ? initial : today();
  Window window(kDefinition);
  CalendarManager manager(window, start, title);
  manager.Run();
  return manager.result();
}

}  // namespace tolv
