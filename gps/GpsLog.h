#pragma once

#include "GpsTrack.h"

#include <cstdint>
#include <string>
#include <string_view>

// Finds the GPS log that the camera wrote for a movie, from the movie's path alone:
// the camera names it like the movie with "AMBA" turned into "GPS" and the extension
// into "txt", and keeps it in GPS/ two folders above the movie, or else beside it.
std::string LocateGpsLog(std::string_view moviePath);

// Empties the track, then reads the log at logPath into it. A missing or unreadable
// log, anything but a regular file, or a log too large for memory leaves it empty.
void LoadGpsLog(CGpsTrack& track, const std::string& logPath);

// The same parse over text already in memory (the whole log, line feeds as written).
void ParseGpsLog(CGpsTrack& track, std::string_view text);

// "DD.MM.YY" at the start of a line, as a date code; unread values count as 0.
int32_t ParseLogDate(std::string_view line);

// "HH:MM:SS" (hours may have a leading blank) as seconds of the day; unread values count as 0.
int32_t ParseLogTime(std::string_view text);

// The rest of the line after the n-th separator c, searching from the line's second
// character on; empty when the line has fewer than n separators there.
std::string_view FieldAfter(std::string_view line, int n, char c);
