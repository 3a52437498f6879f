// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/sidecar/NmeaLog.h"

#include "gps/LogNumber.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

// A knot is one nautical mile, 1852 m, an hour.
constexpr double kKnotsToKmh = 1.852;
// A sentence with more fields keeps its first 24; RMC and GGA need only the first ten.
constexpr std::size_t kMaxFields = 24;

// Either case of letter is accepted; -1 marks a character that is no hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

struct Sentence {
    // Views into the line, so a Sentence holds only while the line's text lives.
    std::array<std::string_view, kMaxFields> fields{};
    std::size_t count = 0;
};

// The fields of "$ttXXX,a,b,...*hh" between the $ and the *, split at the commas.
Sentence SplitSentence(std::string_view s) {
    // The line must be non-empty and start with '$', which substr(1) skips. Empty fields are kept,
    // so "$GPRMC,a,,b*hh" gives "GPRMC", "a", "", "b" and each field keeps its position.
    Sentence sentence;
    const std::size_t star = s.find('*');
    std::string_view body = s.substr(1, star == std::string_view::npos ? std::string_view::npos : star - 1);
    while (sentence.count < kMaxFields) {
        const std::size_t comma = body.find(',');
        sentence.fields[sentence.count++] = body.substr(0, comma);
        if (comma == std::string_view::npos)
            break;
        body.remove_prefix(comma + 1);
    }
    return sentence;
}

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    // An empty string is not all digits.
    return !s.empty();
}

int TwoDigits(std::string_view s, std::size_t at) {
    // Unchecked: the caller has made sure both characters are digits.
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

// "hhmmss" or "hhmmss.sss" as seconds of the day; NaN when it is neither.
double TimeOfDay(std::string_view s) {
    if (s.size() < 6 || !AllDigits(s.substr(0, 6)))
        return NAN;
    const int h = TwoDigits(s, 0), m = TwoDigits(s, 2), sec = TwoDigits(s, 4);
    // A second of 60 is let through for a leap second.
    if (h > 23 || m > 59 || sec > 60)
        return NAN;
    double fraction = 0;
    if (s.size() > 6) {
        // After hhmmss only a '.' and digits may follow: "123519.50" gives 12 x 3600 + 35 x 60 +
        // 19 + 0.5 = 45319.5.
        if (s[6] != '.' || !(s.size() == 7 || AllDigits(s.substr(7))))
            return NAN;
        fraction = ParseLogNumber(s.substr(6));
    }
    return h * 3600 + m * 60 + sec + fraction;
}

// "ddmm.mmmm" with "N"/"S" (or dddmm.mmmm with E/W) as signed degrees; NaN when unreadable.
double Coordinate(std::string_view value, std::string_view hemisphere, char positive, char negative) {
    // The hemisphere must be exactly one of the two letters; the value takes no sign of its own,
    // since the letter gives it.
    if (value.empty() || hemisphere.size() != 1 || (hemisphere[0] != positive && hemisphere[0] != negative))
        return NAN;
    for (char c : value)
        if ((c < '0' || c > '9') && c != '.')
            return NAN;
    // With "4807.038" and "S" this gives -(48 + 7.038 / 60), about -48.1173.
    const double degrees = DegreesFromDegreeMinutes(ParseLogNumber(value));
    return hemisphere[0] == negative ? -degrees : degrees;
}

double Number(std::string_view s) {
    if (s.empty())
        return NAN;
    // Signs are let through, so callers reject negative values themselves; NaN fails their >=
    // tests too.
    for (char c : s)
        if ((c < '0' || c > '9') && c != '.' && c != '-' && c != '+')
            return NAN;
    return ParseLogNumber(s);
}

// The fix being gathered for one second of time.
struct Second {
    double timeOfDay = NAN; // whole seconds of the day
    GpsFix fix;
    // Set once an RMC gave the position, so a later GGA of the same second leaves it alone.
    bool fromRmc = false;
};

// Fed sentences in file order through Sentence, then Finish once: all sentences of one second are
// gathered into one fix, written out when a sentence of another second arrives.
class NmeaReader {
public:
    void Sentence(std::string_view line) {
        const ::Sentence s = SplitSentence(line);
        const std::string_view tag = s.fields[0];
        // Two letters of talker and three of kind, as "GPRMC" or "GNGGA"; any talker is taken.
        if (tag.size() != 5)
            return;
        const std::string_view kind = tag.substr(2);
        // At least ten fields, so fields[9] (RMC's date, GGA's altitude) is one the sentence
        // carries.
        if (kind == "RMC" && s.count >= 10)
            Rmc(s);
        else if (kind == "GGA" && s.count >= 10)
            Gga(s);
    }

    std::vector<GpsFix> Finish() {
        // Writes out the second still being gathered; the fixes are moved out, so Finish is called
        // once.
        Flush();
        return std::move(m_fixes);
    }

private:
    void Rmc(const ::Sentence& s) {
        const double time = TimeOfDay(s.fields[1]);
        if (!std::isfinite(time))
            return;
        const std::string_view date = s.fields[9];
        // ddmmyy, with a two-digit year under 80 taken as 20yy and the rest as 19yy. A new date
        // resets the day start and restarts the midnight count from it.
        if (date.size() == 6 && AllDigits(date)) {
            const int year = TwoDigits(date, 4);
            m_dayStart = UtcSeconds(year < 80 ? 2000 + year : 1900 + year, TwoDigits(date, 2),
                                    TwoDigits(date, 0), 0, 0, 0);
            m_dayOffset = 0;
            m_lastTime = NAN;
        }
        // Called before the status check, so a void RMC still closes the previous second; its own
        // second gets a position only from a GGA, or Flush drops it.
        Second& second = At(time);
        if (s.fields[2] != "A")
            return; // no fix at this second
        const double latitude = Coordinate(s.fields[3], s.fields[4], 'N', 'S');
        const double longitude = Coordinate(s.fields[5], s.fields[6], 'E', 'W');
        if (!std::isfinite(latitude) || !std::isfinite(longitude))
            return;
        second.fix.latitude = latitude;
        second.fix.longitude = longitude;
        second.fromRmc = true;
        const double knots = Number(s.fields[7]);
        // NaN fails this, so an empty speed field leaves speedKmh unset; 10 knots gives 18.52
        // km/h.
        if (knots >= 0)
            second.fix.speedKmh = knots * kKnotsToKmh;
        const double course = Number(s.fields[8]);
        if (course >= 0 && course <= 360)
            second.fix.courseDegrees = course;
    }

    void Gga(const ::Sentence& s) {
        const double time = TimeOfDay(s.fields[1]);
        if (!std::isfinite(time))
            return;
        Second& second = At(time);
        const std::string_view quality = s.fields[6];
        // Quality 0 or empty means no fix: the second is opened, and the previous one written out,
        // but nothing is set.
        if (quality.empty() || quality == "0")
            return;
        const double altitude = Number(s.fields[9]);
        // The altitude is taken even when an RMC of this second gave the position, since RMC
        // carries none.
        if (std::isfinite(altitude))
            second.fix.altitudeMetres = altitude;
        // RMC's position wins: a GGA's position that came first is overwritten, as Rmc sets the
        // position regardless.
        if (second.fromRmc)
            return;
        const double latitude = Coordinate(s.fields[2], s.fields[3], 'N', 'S');
        const double longitude = Coordinate(s.fields[4], s.fields[5], 'E', 'W');
        if (std::isfinite(latitude) && std::isfinite(longitude)) {
            second.fix.latitude = latitude;
            second.fix.longitude = longitude;
        }
    }

    // The gathering fix for the second of this time, the previous one written out when the
    // second changes. A time more than twelve hours before the last is the next day.
    Second& At(double timeOfDay) {
        const double whole = std::floor(timeOfDay);
        // Midnight: after 86399 (23:59:59) a time of 0 is below 86399 - 43200, so a day is added
        // and the fix reads 86400 past the day start. A step back of less than twelve hours stays
        // in the same day.
        if (std::isfinite(m_lastTime) && whole < m_lastTime - 43200)
            m_dayOffset += 86400;
        m_lastTime = whole;
        // The fraction is dropped: 45319.5 and 45319.9 fall in the same second and share one fix.
        if (m_current.timeOfDay != whole) {
            Flush();
            m_current = Second{};
            m_current.timeOfDay = whole;
            m_current.fix.dated = std::isfinite(m_dayStart);
            // Without a date the seconds are only the days passed plus the time of day, and the
            // fix stays undated.
            m_current.fix.seconds = (m_current.fix.dated ? m_dayStart : 0) + m_dayOffset + whole;
        } else if (!m_current.fix.dated && std::isfinite(m_dayStart)) {
            // A GGA came before the first RMC of this second: the RMC dates them both.
            m_current.fix.dated = true;
            m_current.fix.seconds = m_dayStart + m_dayOffset + whole;
        }
        return m_current;
    }

    void Flush() {
        // A second is written only when it was opened and got a latitude; past kMaxFixes fixes the
        // rest are dropped.
        if (std::isfinite(m_current.timeOfDay) && std::isfinite(m_current.fix.latitude) &&
            m_fixes.size() < kMaxFixes)
            m_fixes.push_back(m_current.fix);
        m_current = Second{};
    }

    std::vector<GpsFix> m_fixes;
    Second m_current;
    double m_dayStart = NAN; // UTC midnight of the last RMC's date
    double m_dayOffset = 0;  // days passed since that date, in seconds
    // The whole second of the last sentence, to catch the step back at midnight; NaN after a new
    // date.
    double m_lastTime = NAN;
};

} // namespace

bool NmeaChecksumMatches(std::string_view s) {
    if (s.empty() || s[0] != '$')
        return false;
    const std::size_t star = s.find('*');
    // A sentence without a checksum is accepted as it stands.
    if (star == std::string_view::npos)
        return true;
    // Two hex digits must follow the '*'; anything after them is not looked at.
    if (s.size() < star + 3)
        return false;
    const int high = HexDigit(s[star + 1]), low = HexDigit(s[star + 2]);
    if (high < 0 || low < 0)
        return false;
    unsigned sum = 0;
    // XOR of every byte between '$' and '*': "$A*41" matches, since 'A' is 0x41.
    for (std::size_t i = 1; i < star; ++i)
        sum ^= std::uint8_t(s[i]);
    return sum == unsigned(high * 16 + low);
}

std::vector<GpsFix> ParseNmea(std::string_view text) {
    NmeaReader reader;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        // The last line, without a '\n', is read too.
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        // Anything before the sentence (a bracketed time, a byte order mark) is passed over.
        const std::size_t dollar = line.find('$');
        if (dollar == std::string_view::npos)
            continue;
        line.remove_prefix(dollar);
        // Trailing CRs, spaces and NULs are cut, so a sentence without a checksum does not carry
        // them into its last field.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\0'))
            line.remove_suffix(1);
        // A sentence whose checksum does not match is dropped without any error.
        if (NmeaChecksumMatches(line))
            reader.Sentence(line);
    }
    return reader.Finish();
}
