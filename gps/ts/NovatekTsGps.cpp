// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/ts/NovatekTsGps.h"

#include "gps/mp4/NovatekRecord.h"
#include "gps/ts/TransportStream.h"

#include <string>

namespace {

constexpr std::size_t kPesHeaderBytes = 6;
// The fields from the hour to the course.
constexpr std::size_t kFieldBytes = 44;
// Where the fields begin in a long freeGPS record, counted from its mark.
constexpr std::size_t kLongFieldsAt = 44;
// A GPS record is small; a PES that grows past this on the GPS PID is something else.
constexpr std::size_t kMaxPesBytes = 64 * 1024;

} // namespace

std::optional<GpsFix> ParseNovatekTsPes(std::string_view pes) {
    if (pes.size() < kPesHeaderBytes + kFieldBytes || pes.substr(0, 3) != std::string_view("\0\0\1", 3) ||
        std::uint8_t(pes[3]) != kNovatekGpsStreamId)
        return std::nullopt;
    // The fields are those of the long freeGPS record: read them as one, so that the two
    // containers can never disagree on a fix.
    std::string record = "freeGPS ";
    record += std::string("\x4C\0\0\0", 4);
    record.resize(kLongFieldsAt, '\0');
    record.append(pes.substr(kPesHeaderBytes, kFieldBytes));
    return ParseNovatekRecord(record);
}

std::vector<GpsFix> ReadNovatekTsGps(const CByteSource& bytes) {
    std::vector<GpsFix> fixes;
    const std::size_t packetSize = TsPacketSize(bytes);
    if (packetSize == 0)
        return fixes;
    CTsPesAssembler gps(kNovatekGpsPid, kMaxPesBytes);
    const CTsPesAssembler::PesHandler onPes = [&fixes](std::string_view pes) {
        if (fixes.size() < kMaxFixes)
            if (std::optional<GpsFix> fix = ParseNovatekTsPes(pes))
                fixes.push_back(*fix);
    };
    WalkTsPackets(
        bytes, packetSize, [&](const unsigned char* packet) { gps.Packet(packet, onPes); },
        [&gps] { gps.SyncLost(); });
    gps.End(onPes);
    return fixes;
}
