// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/VantrueRecord.h"

#include "gps/mp4/NovatekRecord.h"
#include "gps/sidecar/NmeaLog.h"

std::optional<GpsFix> ParseVantrueRecord(std::string_view m) {
    const std::size_t end = std::min(m.size(), 12 + kVantrueLength);
    if (end <= kVantrueSentenceAt)
        return std::nullopt;
    std::string_view sentence = m.substr(kVantrueSentenceAt, end - kVantrueSentenceAt);
    sentence = sentence.substr(0, sentence.find('\0'));
    // Only an RMC carries the date and the time: it has to be the sentence itself, whole.
    if (sentence.size() < 7 || sentence[0] != '$' || sentence.substr(3, 4) != "RMC," ||
        sentence.find('*') == std::string_view::npos)
        return std::nullopt;
    while (!sentence.empty() &&
           (sentence.back() == '\n' || sentence.back() == '\r' || sentence.back() == ' '))
        sentence.remove_suffix(1);
    if (!NmeaChecksumMatches(sentence))
        return std::nullopt;
    const std::vector<GpsFix> fixes = ParseNmea(sentence);
    if (fixes.empty())
        return GpsFix{}; // a sound sentence without a fix
    return fixes.front();
}
