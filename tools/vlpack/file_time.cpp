/*
 * Converts between FILETIME ticks, Unix seconds with nanoseconds, calendar parts and ISO text.
 * Parsing goes from text to parts, to days since 1970, to Unix seconds and then to ticks;
 * formatting takes the same path back. The range checks sit in FileTimeFromParts and
 * FileTimeFromUnix, which return an empty value instead of throwing. No state is kept between
 * calls.
 */
#include "tools/vlpack/file_time.h"

#include <cstdio>

namespace vl::pack {
namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDifference = 11644473600;

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar, and back (the civil
// calendar algorithms of H. Hinnant).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so that the leap day comes last and cannot shift the months
    // before it.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is moved down first: year -1 belongs to
    // era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // With March as month 0, the formula sums the lengths of the months before: 1 March gives 2 /
    // 5 = 0 and 1 April gives 155 / 5 = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The leap days are taken out before dividing by 365. Day 1460 is the leap day that ends year
    // 3: (1460 - 1) / 365 is 3, where 1460 / 365 would give 4.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<std::uint64_t> FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
    const std::int64_t since1601 = seconds + kEpochDifference;
    // The upper bound keeps one second in reserve, so neither the product nor the added fraction
    // can overflow.
    if (since1601 < 0 || since1601 > INT64_MAX / kTicksPerSecond - 1) return std::nullopt;
    return static_cast<std::uint64_t>(since1601 * kTicksPerSecond + nanoseconds / 100);
}

void UnixFromFileTime(std::uint64_t fileTime, std::int64_t& seconds, std::int64_t& nanoseconds) {
    // The remainder is unsigned, so before 1970 the seconds are negative while the nanoseconds
    // still count forward.
    seconds = static_cast<std::int64_t>(fileTime / kTicksPerSecond) - kEpochDifference;
    nanoseconds = static_cast<std::int64_t>(fileTime % kTicksPerSecond) * 100;
}

std::optional<std::uint64_t> FileTimeFromParts(int year, int month, int day, int hour, int minute,
                                               int second, std::int64_t nanosecond,
                                               int offsetMinutes) {
    // The month is tested before DaysInMonth uses it as an index. Second 60 is refused, so a leap
    // second has no value here.
    if (year < 1601 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || nanosecond < 0 || nanosecond > 999999999)
        return std::nullopt;
    // The offset is how far local time runs ahead of UTC: 14:00 with 120 minutes becomes 12:00.
    const std::int64_t seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 +
                                 minute * 60 + second - std::int64_t{offsetMinutes} * 60;
    return FileTimeFromUnix(seconds, nanosecond);
}

std::optional<std::uint64_t> ParseUtcTime(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    char separator = 0;
    // %n does not count as a conversion, hence 7; used must be 19, the full width of the date and
    // time.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &year, &month, &day, &separator,
                    &hour, &minute, &second, &used) != 7 ||
        used != 19 || (separator != 'T' && separator != 't' && separator != ' '))
        return std::nullopt;
    // sscanf also accepts signs and leading blanks inside a number, so each digit place is checked
    // again. The 19 characters consumed guarantee that these indexes exist.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (text[static_cast<std::size_t>(i)] < '0' || text[static_cast<std::size_t>(i)] > '9')
            return std::nullopt;
    std::size_t at = 19;
    std::int64_t nanosecond = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        int digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Digits past the ninth are dropped without rounding; shorter fractions are scaled up
            // below, so ".5" becomes 500000000.
            if (digits < 9) nanosecond = nanosecond * 10 + (text[at] - '0');
            ++digits;
            ++at;
        }
        if (digits == 0) return std::nullopt;
        for (int k = digits; k < 9; ++k)
            nanosecond *= 10;
    }
    const std::string zone = text.substr(at);
    if (zone != "Z" && zone != "z" && zone != "+00:00" && zone != "-00:00") return std::nullopt;
    return FileTimeFromParts(year, month, day, hour, minute, second, nanosecond, 0);
}

std::string FormatFileTime(std::uint64_t fileTime) {
    std::int64_t seconds = 0, nanoseconds = 0;
    UnixFromFileTime(fileTime, seconds, nanoseconds);
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Second -1 divides into day 0 and rest -1; the correction makes it day -1 and 86399, which is
    // 23:59:59 on 1969-12-31.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    std::int64_t year = 0;
    int month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d",
                  static_cast<long long>(year), month, day, static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    std::string out = text;
    // Seven digits show a fraction exactly, since one tick is 100 nanoseconds.
    if (nanoseconds != 0) {
        std::snprintf(text, sizeof text, ".%07lld", static_cast<long long>(nanoseconds / 100));
        out += text;
    }
    return out + "Z";
}

}  // namespace vl::pack
