// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a transport stream carrying Novatek's GPS, and as one of its PES packets.
#include "fuzz/FuzzTrackCheck.h"
#include "gps/ts/NovatekTsGps.h"
#include "gps/ts/TransportStream.h"
#include "mp4/ByteSource.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckFixes(ReadNovatekTsGps(CMemoryBytes(bytes)));
    std::vector<GpsFix> fixes;
    if (auto fix = ParseNovatekTsPes(bytes))
        fixes.push_back(*fix);
    CheckFixes(fixes);
    // Every PES put together is no longer than the limit, and begins with a start code.
    CTsPesAssembler assembler(kNovatekGpsPid, 4096);
    const CTsPesAssembler::PesHandler check = [](std::string_view pes) {
        if (pes.size() < 6 || pes.size() > 4096 + kTsPacketBytes ||
            pes.substr(0, 3) != std::string_view("\0\0\1", 3))
            std::abort();
    };
    WalkTsPackets(
        CMemoryBytes(bytes), kTsPacketBytes,
        [&](const unsigned char* packet) { assembler.Packet(packet, check); }, [&] { assembler.SyncLost(); });
    assembler.End(check);
    return 0;
}
