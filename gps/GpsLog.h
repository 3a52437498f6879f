// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Finds the GPS log that the camera wrote for a movie, from the movie's path alone:
// the camera names it like the movie with "AMBA" turned into "GPS" and the extension
// into "txt", and keeps it in GPS/ two folders above the movie, or else beside it.
std::string LocateGpsLog(std::string_view moviePath);

// A camera logs one fix a second: 2^25 lines, or 2 GiB of them, is over a year of fixes
// around the clock. Anything larger is not a log, and reading it would only exhaust the
// memory.
inline constexpr std::uint64_t kMaxLogBytes = std::uint64_t(2) << 30;
inline constexpr std::size_t kMaxLogLines = std::size_t(1) << 25;

// What became of a load. The player shows an empty track whatever the reason;
// rovana-gps tells the user why.
struct GpsLogStatus {
    enum Outcome {
        kLoaded,       // the track holds the log (no record for a log without a line)
        kCannotOpen,   // error says why
        kNotAFile,     // a folder, a FIFO, a device
        kTooLarge,     // more than kMaxLogBytes
        kTooManyLines, // more than kMaxLogLines lines that are not empty
        kOutOfMemory,  // for the text or the records
        kReadFailed,   // error says why
        kNotALog,      // binary: a movie or any other file that is no text
    };
    Outcome outcome = kLoaded;
    int error = 0;           // the errno value for kCannotOpen and kReadFailed
    std::uint64_t bytes = 0; // the log's size, once known
};

// Empties the track, then reads the log at logPath into it. A missing or unreadable
// log, anything but a regular file, a file that is no text, or a log too large for memory
// leaves it empty.
GpsLogStatus LoadGpsLog(CGpsTrack& track, const std::string& logPath);

// A log is text: among its first kLogHeadBytes bytes, a NUL (but for the zeros that end a
// log cut short), or more than one byte in ten that no text holds (control codes other than
// white space, bytes outside UTF-8 sequences), says the file is something else, a movie
// most likely, and it is not read.
inline constexpr std::size_t kLogHeadBytes = 4096;
bool LooksLikeLogText(std::string_view head);

// The same parse over text already in memory (the whole log, line feeds as written).
GpsLogStatus ParseGpsLog(CGpsTrack& track, std::string_view text);

// "DD.MM.YY" at the start of a line, as a date code; unread values count as 0.
int32_t ParseLogDate(std::string_view line);

// "HH:MM:SS" (hours may have a leading blank) as seconds of the day; unread values count as 0.
int32_t ParseLogTime(std::string_view text);

// The rest of the line after the n-th separator c, searching from the line's second
// character on; empty when the line has fewer than n separators there.
std::string_view FieldAfter(std::string_view line, int n, char c);
