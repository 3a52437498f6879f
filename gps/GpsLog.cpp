// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/GpsLog.h"

#include "gps/AngleReading.h"
#include "gps/LogNumber.h"
#include "gps/TrackFixes.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// The record array is never larger than the largest log: with the text given back as it
// is parsed, a load never holds much more than the larger of the two.
static_assert((kMaxLogLines + kSpareRecords) * sizeof(GpsRecord) <= kMaxLogBytes);

constexpr std::size_t kReleaseStep = std::size_t(16) << 20;

// The log's text. A large one lies in anonymous pages of its own, so that what is parsed
// can be given back to the system while the rest is parsed (one 56-byte record per line
// costs more than the text for logs of short lines, less for real ones); a small one
// comes from the heap, whose pages are already at hand.
class LogText {
public:
    explicit LogText(std::size_t size) : m_size(size + 1) {
        if (m_size < 2 * kReleaseStep) {
            m_heap.reset(new (std::nothrow) char[m_size]);
            m_data = m_heap.get();
            return;
        }
        void* pages = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_data = pages == MAP_FAILED ? nullptr : static_cast<char*>(pages);
    }
    ~LogText() {
        if (m_data && !m_heap)
            ::munmap(m_data, m_size);
    }
    LogText(const LogText&) = delete;
    LogText& operator=(const LogText&) = delete;

    char* data() const { return m_data; }

    // Gives back the whole pages before offset; called every few megabytes.
    void ReleaseBefore(std::size_t offset) {
        if (m_heap)
            return;
        static const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
        const std::size_t end = offset / page * page;
        if (end > m_released && ::madvise(m_data + m_released, end - m_released, MADV_DONTNEED) == 0)
            m_released = end;
    }

private:
    std::size_t m_size;
    std::unique_ptr<char[]> m_heap;
    char* m_data = nullptr;
    std::size_t m_released = 0;
};

// One "%Nd" conversion as sscanf does it: white space skipped, then at most `width`
// characters of an optional sign and digits. False when no digit could be read.
bool ScanInt(std::string_view text, std::size_t& pos, int width, int& value) {
    while (pos < text.size() && IsLogSpace(text[pos]))
        ++pos;
    std::size_t p = pos;
    const std::size_t limit = std::min(text.size(), pos + std::size_t(width));
    bool negative = false;
    if (p < limit && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    int result = 0;
    const std::size_t digitsStart = p;
    while (p < limit && text[p] >= '0' && text[p] <= '9')
        result = result * 10 + (text[p++] - '0');
    if (p == digitsStart)
        return false;
    pos = p;
    value = negative ? -result : result;
    return true;
}

bool ScanLiteral(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// Three numbers of up to two characters each with a separator between them, e.g.
// "%02d.%02d.%02d"; values that cannot be read stay 0.
void ScanTriple(std::string_view text, char separator, int& a, int& b, int& c) {
    a = b = c = 0;
    std::size_t pos = 0;
    if (!ScanInt(text, pos, 2, a) || !ScanLiteral(text, pos, separator))
        return;
    if (!ScanInt(text, pos, 2, b) || !ScanLiteral(text, pos, separator))
        return;
    ScanInt(text, pos, 2, c);
}

// The line without its line feed, and without the carriage return before it.
std::string_view LineAt(std::string_view text, std::size_t start, std::size_t& next) {
    const void* lf = std::memchr(text.data() + start, '\n', text.size() - start);
    const std::size_t end = lf ? std::size_t(static_cast<const char*>(lf) - text.data()) : text.size();
    next = lf ? end + 1 : text.size();
    std::string_view line = text.substr(start, end - start);
    if (lf && !line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::size_t CountNonEmptyLines(std::string_view text) {
    std::size_t lines = 0;
    for (std::size_t pos = 0, next = 0; pos < text.size(); pos = next)
        lines += LineAt(text, pos, next).empty() ? 0 : 1;
    return lines;
}

struct HeldPosition {
    double longitude = 0;
    double latitude = 0;
};

bool IsFix(double longitude, double latitude) {
    // 0 is what the camera writes before it has a fix; inf and nan are no place at all.
    return longitude != 0 && latitude != 0 && std::isfinite(longitude) && std::isfinite(latitude);
}

// The fields of a line by their separators: the text after the first, second and third
// space and comma, each counted from the line's second character (as FieldAfter does).
struct LineFields {
    std::string_view afterSpace[3];
    std::string_view afterComma[3];
};

void FindAfter(std::string_view line, char separator, std::string_view (&after)[3]) {
    std::size_t from = 1;
    for (std::string_view& field : after) {
        if (from >= line.size())
            return;
        const void* found = std::memchr(line.data() + from, separator, line.size() - from);
        if (!found)
            return;
        from = std::size_t(static_cast<const char*>(found) - line.data()) + 1;
        field = line.substr(from);
    }
}

// The date and time fields as the camera writes them, "DD.MM.YY" and "HH:MM:SS", read
// directly; anything else goes through the general scan, which gives the same values here.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool ReadPlainTriple(std::string_view text, char separator, int32_t& value,
                     int32_t (*combine)(int, int, int)) {
    if (text.size() < 8 || !IsDigit(text[0]) || !IsDigit(text[1]) || text[2] != separator ||
        !IsDigit(text[3]) || !IsDigit(text[4]) || text[5] != separator || !IsDigit(text[6]) ||
        !IsDigit(text[7]))
        return false;
    auto pair = [&text](int i) { return (text[i] - '0') * 10 + (text[i + 1] - '0'); };
    value = combine(pair(0), pair(3), pair(6));
    return true;
}

int32_t DateCode(int day, int month, int year) {
    return ((2000 + year) * 16 + month) * 32 + day;
}

int32_t SecondsOfDay(int hours, int minutes, int seconds) {
    return hours * 3600 + minutes * 60 + seconds;
}

// The date code and time of day of a record as seconds since 1970, when both are a real
// date and time (an unreadable date gives a code whose month is 0).
std::optional<std::int64_t> LogDateTimeSeconds(int32_t dateCode, int32_t secondsOfDay) {
    const int day = dateCode % 32, month = (dateCode / 32) % 16, year = dateCode / 512;
    if (dateCode <= 0 || day < 1 || day > 31 || month < 1 || month > 12 || secondsOfDay < 0 ||
        secondsOfDay >= 86400)
        return std::nullopt;
    return DaysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + secondsOfDay;
}

struct Angles {
    double value1, value2;
    int negative1, negative2;
};

void FillRecord(GpsRecord& record, std::string_view line, HeldPosition& held, const Angles& angles) {
    if (!ReadPlainTriple(line, '.', record.dateCode, DateCode))
        record.dateCode = ParseLogDate(line);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        record.timeSeconds = 0;
    else if (!ReadPlainTriple(line.substr(space + 1), ':', record.timeSeconds, SecondsOfDay))
        record.timeSeconds = ParseLogTime(line.substr(space + 1));

    LineFields fields;
    FindAfter(line, ' ', fields.afterSpace);
    FindAfter(line, ',', fields.afterComma);
    double latitude = ParseLogNumber(fields.afterSpace[2]);
    if (fields.afterComma[0].starts_with('S'))
        latitude = -latitude;
    double longitude = ParseLogNumber(fields.afterComma[1]);
    if (fields.afterComma[2].starts_with('W'))
        longitude = -longitude;
    if (IsFix(longitude, latitude)) {
        held = {longitude, latitude};
    }
    record.longitude = held.longitude;
    record.latitude = held.latitude;

    record.readout = record.channel1 = record.channel2 = record.channel3 = 0;
    record.angle1 = angles.value1;
    record.angle2 = angles.value2;
}

} // namespace

std::string LocateGpsLog(std::string_view moviePath) {
    const std::size_t slash = moviePath.rfind('/');
    std::string name(slash == std::string_view::npos ? moviePath : moviePath.substr(slash + 1));
    const std::string folder(slash == std::string_view::npos ? std::string_view()
                                                             : moviePath.substr(0, slash));

    // The camera keeps its logs in GPS/ beside DCIM/, two folders above the movie.
    std::string upper = folder;
    for (int i = 0; i < 2; ++i) {
        const std::size_t cut = upper.rfind('/');
        if (cut != std::string::npos)
            upper.resize(cut);
    }

    // A copy that rovana-repair rebuilt is named "NAME-repaired.EXT" beside its original:
    // the camera's log belongs to the original, so the copy looks for the original's.
    constexpr std::string_view kRepairedSuffix = "-repaired";
    const std::size_t dot = name.rfind('.');
    const std::size_t stem = dot == std::string::npos || dot == 0 ? name.size() : dot;
    if (stem > kRepairedSuffix.size() &&
        std::string_view(name).substr(stem - kRepairedSuffix.size(), kRepairedSuffix.size()) ==
            kRepairedSuffix)
        name.erase(stem - kRepairedSuffix.size(), kRepairedSuffix.size());

    auto replaceAll = [&name](std::string_view from, std::string_view to) {
        for (std::size_t pos = name.find(from); pos != std::string::npos;
             pos = name.find(from, pos + to.size()))
            name.replace(pos, from.size(), to);
    };
    replaceAll("AMBA", "GPS");
    std::string_view extension = "MP4";
    for (std::string_view form : {"MOV", "mp4", "mov"}) {
        if (name.find(form) != std::string::npos) {
            extension = form;
            break;
        }
    }
    replaceAll(extension, "txt");

    std::string inGpsFolder = upper + "/GPS/" + name;
    std::error_code ec;
    if (std::filesystem::exists(inGpsFolder, ec))
        return inGpsFolder;
    return folder + "/" + name;
}

int32_t ParseLogDate(std::string_view line) {
    int day, month, year;
    ScanTriple(line, '.', day, month, year);
    return DateCode(day, month, year);
}

int32_t ParseLogTime(std::string_view text) {
    int hours, minutes, seconds;
    ScanTriple(text, ':', hours, minutes, seconds);
    return SecondsOfDay(hours, minutes, seconds);
}

std::string_view FieldAfter(std::string_view line, int n, char c) {
    std::size_t pos = 1;
    for (int i = 0; i < n; ++i) {
        if (pos >= line.size())
            return {};
        const std::size_t found = line.find(c, pos);
        if (found == std::string_view::npos)
            return {};
        pos = found + 1;
    }
    return line.substr(pos);
}

namespace {

GpsLogStatus ParseText(CGpsTrack& track, std::string_view text, LogText* releasable) {
    track.Clear();
    GpsLogStatus status;
    status.bytes = text.size();
    const std::size_t lines = CountNonEmptyLines(text);
    if (lines == 0)
        return status;
    if (lines > kMaxLogLines) {
        status.outcome = GpsLogStatus::kTooManyLines;
        return status;
    }
    const std::size_t capacity = lines + kSpareRecords;
    auto* records = static_cast<GpsRecord*>(std::calloc(capacity, sizeof(GpsRecord)));
    if (!records) {
        status.outcome = GpsLogStatus::kOutOfMemory;
        return status;
    }
    track.records.reset(records);
    track.capacity = capacity;

    // The line carries no angle reading: a reading of 0 gives 0 degrees and clears the flags.
    Angles angles{};
    angles.value1 = AngleFromReading(0, angles.negative1);
    angles.value2 = AngleFromReading(0, angles.negative2);
    track.negativeAngle1 = angles.negative1;
    track.negativeAngle2 = angles.negative2;

    HeldPosition held;
    std::size_t filled = 0;
    std::size_t releaseAt = kReleaseStep;
    for (std::size_t pos = 0, next = 0; pos < text.size(); pos = next) {
        const std::string_view line = LineAt(text, pos, next);
        if (!line.empty())
            FillRecord(records[filled++], line, held, angles);
        if (releasable && next >= releaseAt) {
            releasable->ReleaseBefore(next);
            releaseAt = next + kReleaseStep;
        }
    }
    track.count = int(filled);

    // The camera's clock at the first fix, for joining clips into a drive: the log gives
    // the date and the time of day as the camera kept them, with no time zone.
    if (filled > 0) {
        if (const auto when = LogDateTimeSeconds(records[0].dateCode, records[0].timeSeconds)) {
            track.firstFixUnixSeconds = *when;
            track.knows |= kKnowsDateTime;
        }
    }

    // Times count from the first fix; a log that runs past midnight goes negative there.
    const int32_t first = records[0].timeSeconds;
    for (std::size_t i = 0; i < filled; ++i)
        records[i].timeSeconds -= first;
    return status;
}

} // namespace

GpsLogStatus ParseGpsLog(CGpsTrack& track, std::string_view text) {
    return ParseText(track, text, nullptr);
}

GpsLogStatus LoadGpsLog(CGpsTrack& track, const std::string& logPath) {
    track.Clear();
    GpsLogStatus status;
    // Non-blocking, so that a FIFO named like a log cannot hang the player in open().
    const int fd = ::open(logPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        status.outcome = GpsLogStatus::kCannotOpen;
        status.error = errno;
        return status;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        status.outcome = GpsLogStatus::kReadFailed;
        status.error = errno;
        return status;
    }
    if (!S_ISREG(info.st_mode)) {
        status.outcome = GpsLogStatus::kNotAFile;
        return status;
    }
    status.bytes = std::uint64_t(info.st_size);
    if (status.bytes > kMaxLogBytes) {
        status.outcome = GpsLogStatus::kTooLarge;
        return status;
    }
    const std::size_t size = std::size_t(info.st_size);
    LogText text(size);
    if (!text.data()) {
        status.outcome = GpsLogStatus::kOutOfMemory;
        return status;
    }
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, text.data() + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            status.outcome = GpsLogStatus::kReadFailed;
            status.error = errno;
            return status;
        }
        if (n == 0)
            break; // the file shrank: parse what arrived
        got += std::size_t(n);
    }
    const GpsLogStatus parsed = ParseText(track, std::string_view(text.data(), got), &text);
    status.outcome = parsed.outcome;
    return status;
}
