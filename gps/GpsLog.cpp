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
#include <vector>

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
// "%02d.%02d.%02d"; values that cannot be read stay 0. Returns how many were read.
int ScanTriple(std::string_view text, char separator, int& a, int& b, int& c) {
    a = b = c = 0;
    std::size_t pos = 0;
    if (!ScanInt(text, pos, 2, a))
        return 0;
    if (!ScanLiteral(text, pos, separator) || !ScanInt(text, pos, 2, b))
        return 1;
    if (!ScanLiteral(text, pos, separator) || !ScanInt(text, pos, 2, c))
        return 2;
    return 3;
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

bool IsPlaceOnEarth(double longitude, double latitude) {
    // 0 is what the camera writes before it has a fix; inf and nan are no place at all, and
    // neither is a latitude past a pole or a longitude past the date line.
    return longitude != 0 && latitude != 0 && std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
}

// The fields of a line by their separators: the text after the first, second and third
// space and the first five commas, each counted from the line's second character (as
// FieldAfter does).
struct LineFields {
    std::string_view afterSpace[3];
    std::string_view afterComma[5];
};

template <std::size_t N> void FindAfter(std::string_view line, char separator, std::string_view (&after)[N]) {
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

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The date and time fields as the camera writes them, "DD.MM.YY" and "HH:MM:SS", are read
// directly; anything else goes through the general scan, which gives the same values here.
// Returns how many of the three values were read.
int ReadTriple(std::string_view text, char separator, int& a, int& b, int& c) {
    if (text.size() < 8 || !IsDigit(text[0]) || !IsDigit(text[1]) || text[2] != separator ||
        !IsDigit(text[3]) || !IsDigit(text[4]) || text[5] != separator || !IsDigit(text[6]) ||
        !IsDigit(text[7]))
        return ScanTriple(text, separator, a, b, c);
    auto pair = [&text](int i) { return (text[i] - '0') * 10 + (text[i + 1] - '0'); };
    a = pair(0);
    b = pair(3);
    c = pair(6);
    return 3;
}

int32_t DateCode(int day, int month, int year) {
    return ((2000 + year) * 16 + month) * 32 + day;
}

int32_t SecondsOfDay(int hours, int minutes, int seconds) {
    return hours * 3600 + minutes * 60 + seconds;
}

// The code of a date that cannot be read.
constexpr int32_t kUnreadDate = 1024000;

bool IsRealDate(int day, int month, int twoDigitYear) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (twoDigitYear < 0 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return false;
    // 2000 was a leap year, and every fourth year of the century after it.
    return !(month == 2 && day == 29 && twoDigitYear % 4 != 0);
}

bool IsRealTime(int hours, int minutes, int seconds) {
    return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 && seconds <= 59;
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

// Some cameras log the speed in km/h and the course in degrees after the hemisphere of the
// longitude: "...,114.050000,E,5.4,89". A column counts only when it is a plain decimal
// number alone, such as "-12" or "5.40".
std::optional<double> LoggedNumber(std::string_view field) {
    field = field.substr(0, field.find(','));
    while (!field.empty() && IsLogSpace(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && IsLogSpace(field.back()))
        field.remove_suffix(1);
    std::size_t digits = 0, points = 0;
    for (std::size_t i = field.starts_with('-') ? 1 : 0; i < field.size(); ++i) {
        if (IsDigit(field[i]))
            ++digits;
        else if (field[i] == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    return ParseLogNumber(field);
}

// Faster than any car the camera rides in: a larger speed is a garbled column.
constexpr double kMaxLoggedSpeedKmh = 2000;

// What a line told beyond its record.
struct LineOutcome {
    bool ownFix = false; // a real date (or none at all), a real time and a place on the earth
    bool speed = false;  // the fix came with a logged speed
    bool course = false; // and with a logged course
};

LineOutcome FillRecord(GpsRecord& record, std::string_view line, HeldPosition& held, const Angles& angles) {
    LineOutcome outcome;
    // The record keeps the date and time as the scan reads them, real or not; a line gives a
    // fix only with a real time, a real date or none at all (a camera that has not set its
    // date), and a place on the earth.
    int day, month, year;
    const int dateParts = ReadTriple(line, '.', day, month, year);
    record.dateCode = DateCode(day, month, year);
    const bool dateSound = dateParts == 0 || (dateParts == 3 && IsRealDate(day, month, year));
    int hours = 0, minutes = 0, seconds = 0;
    const std::size_t space = line.find(' ');
    const int timeParts = space == std::string_view::npos
                              ? 0
                              : ReadTriple(line.substr(space + 1), ':', hours, minutes, seconds);
    record.timeSeconds = SecondsOfDay(hours, minutes, seconds);
    const bool timeSound = timeParts == 3 && IsRealTime(hours, minutes, seconds);

    LineFields fields;
    FindAfter(line, ' ', fields.afterSpace);
    FindAfter(line, ',', fields.afterComma);
    double latitude = ParseLogNumber(fields.afterSpace[2]);
    if (fields.afterComma[0].starts_with('S'))
        latitude = -latitude;
    double longitude = ParseLogNumber(fields.afterComma[1]);
    if (fields.afterComma[2].starts_with('W'))
        longitude = -longitude;
    outcome.ownFix = dateSound && timeSound && IsPlaceOnEarth(longitude, latitude);
    if (outcome.ownFix)
        held = {longitude, latitude};
    record.longitude = held.longitude;
    record.latitude = held.latitude;

    // The six-digit readout shows 0 for the camera's text log, as it always has; the logged
    // speed goes to the chart and the export.
    record.readout = record.channel1 = record.channel2 = record.channel3 = 0;
    if (outcome.ownFix) {
        const std::optional<double> speed = LoggedNumber(fields.afterComma[3]);
        if (speed && *speed >= 0 && *speed <= kMaxLoggedSpeedKmh) {
            outcome.speed = true;
            record.channel1 = int32_t(std::lround(*speed * 100));
        }
        const std::optional<double> course = LoggedNumber(fields.afterComma[4]);
        if (course && *course >= 0 && *course <= 360) {
            outcome.course = true;
            record.channel3 = int32_t(std::lround(*course * 100)) % 36000;
        }
    }
    record.angle1 = angles.value1;
    record.angle2 = angles.value2;
    return outcome;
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
    // A record stands for its line whether or not the line gave a fix: the play position
    // selects records by their place in the log.
    std::vector<bool> heldPosition(lines);
    bool anyHeld = false, anyFix = false, allSpeed = true, allCourse = true;
    std::size_t firstDated = lines;
    for (std::size_t pos = 0, next = 0; pos < text.size(); pos = next) {
        const std::string_view line = LineAt(text, pos, next);
        if (!line.empty()) {
            const LineOutcome outcome = FillRecord(records[filled], line, held, angles);
            heldPosition[filled] = !outcome.ownFix;
            anyHeld = anyHeld || !outcome.ownFix;
            if (outcome.ownFix) {
                anyFix = true;
                allSpeed = allSpeed && outcome.speed;
                allCourse = allCourse && outcome.course;
                if (firstDated == lines && records[filled].dateCode != kUnreadDate)
                    firstDated = filled;
            }
            ++filled;
        }
        if (releasable && next >= releaseAt) {
            releasable->ReleaseBefore(next);
            releaseAt = next + kReleaseStep;
        }
    }
    track.count = int(filled);
    if (anyHeld)
        track.heldPosition = std::move(heldPosition);
    // The logged speed and course are the track's only when every fix has them; otherwise
    // the speed is derived from the positions.
    if (anyFix && allSpeed)
        track.knows |= kKnowsSpeed;
    if (anyFix && allCourse)
        track.knows |= kKnowsCourse;

    // The camera's clock at the first record, for joining clips into a drive and dating the
    // export: the log gives the date and the time of day as the camera kept them, with no
    // time zone. Taken from the first dated fix, counted back to the first record, so that a
    // log beginning with lines that are no fix is dated all the same.
    if (firstDated < filled) {
        const GpsRecord& dated = records[firstDated];
        if (const auto when = LogDateTimeSeconds(dated.dateCode, dated.timeSeconds)) {
            track.firstFixUnixSeconds =
                *when - (std::int64_t(dated.timeSeconds) - std::int64_t(records[0].timeSeconds));
            track.knows |= kKnowsDateTime;
            track.cameraLocalTime = true;
        }
    }

    // Times count from the first fix; a log that runs past midnight goes negative there.
    const int32_t first = records[0].timeSeconds;
    for (std::size_t i = 0; i < filled; ++i)
        records[i].timeSeconds -= first;
    return status;
}

} // namespace

bool LooksLikeLogText(std::string_view head) {
    head = head.substr(0, kLogHeadBytes);
    // A log cut short by a power loss may end in the zeros of a cluster never written.
    const std::size_t nul = head.find('\0');
    if (nul != std::string_view::npos) {
        if (nul == 0 || head.find_first_not_of('\0', nul) != std::string_view::npos)
            return false;
        head = head.substr(0, nul);
    }
    std::size_t binary = 0;
    for (std::size_t i = 0; i < head.size();) {
        const auto u = static_cast<unsigned char>(head[i]);
        if (u >= 0x80) {
            // A UTF-8 sequence is text; any other high byte counts against the file.
            const std::size_t length = u >= 0xc2 && u <= 0xdf   ? 2
                                       : u >= 0xe0 && u <= 0xef ? 3
                                       : u >= 0xf0 && u <= 0xf4 ? 4
                                                                : 0;
            std::size_t k = 1;
            while (length && k < length && i + k < head.size() &&
                   (static_cast<unsigned char>(head[i + k]) & 0xc0) == 0x80)
                ++k;
            if (length && k == length) {
                i += length;
                continue;
            }
            ++binary;
        } else if ((u < 0x20 && !(u >= '\t' && u <= '\r') && u != 0x1a) || u == 0x7f) {
            // White space, and the end-of-file mark some Windows tools leave, are text.
            ++binary;
        }
        ++i;
    }
    return binary * 10 <= head.size();
}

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
    // A movie named like a log (one whose name has no extension the camera uses names
    // itself), or any other binary file, is told by its first bytes before it is read.
    char head[kLogHeadBytes];
    ssize_t headBytes;
    do
        headBytes = ::pread(fd, head, std::min(size, sizeof head), 0);
    while (headBytes < 0 && errno == EINTR);
    if (headBytes > 0 && !LooksLikeLogText(std::string_view(head, std::size_t(headBytes)))) {
        status.outcome = GpsLogStatus::kNotALog;
        return status;
    }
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
