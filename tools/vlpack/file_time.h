// Windows FILETIME values (100-nanosecond intervals since 1 January 1601, UTC) and the texts and
// host times they are made from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vl::pack {

// The FILETIME of a UTC time after the Unix epoch or before it (seconds may be negative).
std::optional<std::uint64_t> FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds);
// The Unix time of a FILETIME (seconds, and nanoseconds 0 to 999999999).
void UnixFromFileTime(std::uint64_t fileTime, std::int64_t& seconds, std::int64_t& nanoseconds);

// A date and time from its parts, in UTC; empty when a part is out of range or the time
// lies before 1601.
std::optional<std::uint64_t> FileTimeFromParts(int year, int month, int day, int hour, int minute,
                                               int second, std::int64_t nanosecond,
                                               int offsetMinutes);

// ISO 8601 in UTC: "2002-05-14T12:00:00Z", also with a fraction of a second, a space or a
// lowercase t before the time, and "+00:00" in place of the Z. Empty for anything else.
std::optional<std::uint64_t> ParseUtcTime(const std::string& text);
// The same form back, the fraction shown only when there is one.
std::string FormatFileTime(std::uint64_t fileTime);

}  // namespace vl::pack
