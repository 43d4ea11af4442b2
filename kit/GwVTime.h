#pragma once
// GwVTime: the kit's time value, a double counting days (1 ms = 1/86 400 000 day). Calendar times
// count from 30 December 1899, local time.

struct GwPlotSample {
    double x = 0.0;
    double y = 0.0;
};

class GwVTime {
public:
    static constexpr double MsPerDay = 86400000.0;

    GwVTime() = default;
    explicit GwVTime(double days) : m_dDays(days) {}

    static GwVTime duration(double days, double hours, double minutes, double seconds, double ms);
    // Local time now, on the kit's clock (so the test driver's manual clock moves it).
    static GwVTime now();
    static GwVTime from_date(int year, int month, int day, int hours, int minutes, int seconds, int ms);

    double days() const { return m_dDays; }
    operator double() const { return m_dDays; }

    // Parts of the time of day, as whole numbers (the millisecond rounded).
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    // The calendar date of the day the time lies on.
    void date(int* year, int* month, int* day) const;

    GwVTime& operator+=(const GwVTime& other) { m_dDays += other.m_dDays; return *this; }
    GwVTime& operator-=(const GwVTime& other) { m_dDays -= other.m_dDays; return *this; }
    friend GwVTime operator+(GwVTime a, const GwVTime& b) { return a += b; }
    friend GwVTime operator-(GwVTime a, const GwVTime& b) { return a -= b; }

private:
    long long ms_of_day() const;

    double m_dDays = 0.0;
};

// To the nearest whole number, halves away from zero.
double RoundDouble(double value);
