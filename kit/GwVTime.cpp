/*
 * Converts between the kit's day-count time values and calendar parts. durations and dates become
 * fractional days counted from one fixed epoch date. The hour, minute, second, millisecond and
 * date getters first round the value to whole milliseconds, then split it back into parts. now
 * reads the kit clock's wall milliseconds through QDateTime and goes through from_date, so it
 * shares the same epoch and arithmetic.
 */
#include "kit/GwVTime.h"

#include "kit/GwClock.h"

#include <QDateTime>

#include <cmath>

namespace {

constexpr long long kMsPerSecond = 1000;
constexpr long long kMsPerMinute = 60 * kMsPerSecond;
constexpr long long kMsPerHour = 60 * kMsPerMinute;

// A function-local static, so the date is built once on first use rather than during static
// initialisation.
const QDate& epoch()
{
    static const QDate date(1899, 12, 30);
    return date;
}

}  // namespace

GwVTime GwVTime::duration(double days, double hours, double minutes, double seconds, double ms)
{
    // Hours, minutes and seconds are summed as milliseconds and then divided into a day fraction:
    // duration(0, 6, 0, 0, 0) gives 21 600 000 / 86 400 000 = 0.25 days.
    return GwVTime(days + (hours * kMsPerHour + minutes * kMsPerMinute + seconds * kMsPerSecond + ms) / MsPerDay);
}

GwVTime GwVTime::now()
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(GwClock::wall_ms());
    const QTime time = t.time();
    return from_date(t.date().year(), t.date().month(), t.date().day(), time.hour(), time.minute(), time.second(), time.msec());
}

GwVTime GwVTime::from_date(int year, int month, int day, int hours, int minutes, int seconds, int ms)
{
    const QDate date(year, month, day);
    // An invalid date, such as a 31st of February, counts as day 0, so only the time of day is
    // kept.
    const double days = date.isValid() ? static_cast<double>(epoch().daysTo(date)) : 0.0;
    return duration(days, hours, minutes, seconds, ms);
}

long long GwVTime::ms_of_day() const
{
    // Rounding to whole milliseconds before splitting keeps a value a hair below a millisecond
    // from dropping to the one before. The double modulo maps negative totals into 0 to perDay -
    // 1: a total of -1 ms gives 86 399 999, which is 23:59:59.999.
    const long long total = std::llround(m_dDays * MsPerDay);
    const long long perDay = static_cast<long long>(MsPerDay);
    return ((total % perDay) + perDay) % perDay;
}

int GwVTime::hour() const
{
    return static_cast<int>(ms_of_day() / kMsPerHour);
}

int GwVTime::minute() const
{
    return static_cast<int>(ms_of_day() % kMsPerHour / kMsPerMinute);
}

int GwVTime::second() const
{
    return static_cast<int>(ms_of_day() % kMsPerMinute / kMsPerSecond);
}

int GwVTime::millisecond() const
{
    return static_cast<int>(ms_of_day() % kMsPerSecond);
}

void GwVTime::date(int* year, int* month, int* day) const
{
    const long long total = std::llround(m_dDays * MsPerDay);
    const long long perDay = static_cast<long long>(MsPerDay);
    // Whole days rounded down, so a time just after midnight lies on its own day.
    const long long days = total >= 0 ? total / perDay : -((-total + perDay - 1) / perDay);
    // With a total of -1 ms, days is -((1 + 86 399 999) / 86 400 000) = -1, so the date is the day
    // before the epoch, the same day that ms_of_day puts at 23:59:59.999.
    const QDate d = epoch().addDays(days);
    *year = d.year();
    *month = d.month();
    *day = d.day();
}

double RoundDouble(double value)
{
    // 2.5 gives 3 and -2.5 gives -3.
    return std::round(value);
}
