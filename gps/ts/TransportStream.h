// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CByteSource;

// MPEG transport streams (.TS, .M2TS) as cameras write them: 188-byte packets, each
// beginning with the sync byte 0x47, or 192-byte ones that put a 4-byte time before it.
inline constexpr std::size_t kTsPacketBytes = 188;

// The size of the stream's packets, 188 or 192, when its first packets (at least two)
// begin with the sync byte at that step; 0 for anything else.
std::size_t TsPacketSize(const CByteSource& bytes);

// Calls onPacket with each 188-byte packet in file order, reading the file a chunk at a
// time: a movie of gigabytes is read once and never held whole. A packet counts when the
// next one begins with the sync byte too (or the file ends there). Where that fails (a
// damaged card), onSyncLost is called and the bytes are skipped up to the next place where
// two packets begin in a row. A packet cut short by the file's end is left out.
void WalkTsPackets(const CByteSource& bytes, std::size_t packetSize,
                   const std::function<void(const unsigned char* packet)>& onPacket,
                   const std::function<void()>& onSyncLost);

// The PES packets of one PID put together from its transport packets. A PES whose
// packets do not follow each other (a continuity counter that skips, a packet marked in
// error or scrambled, sync lost) is dropped whole, never spliced from the parts around a
// gap; a repeated packet is read once.
class CTsPesAssembler {
public:
    using PesHandler = std::function<void(std::string_view pes)>;

    CTsPesAssembler(std::uint16_t pid, std::size_t maxPesBytes) : m_pid(pid), m_maxPesBytes(maxPesBytes) {}

    // One 188-byte transport packet; onPes gets every PES completed by it, from its start
    // code (00 00 01) on, cut to the length its header gives.
    void Packet(const unsigned char* packet, const PesHandler& onPes);
    // Bytes were skipped: the PES in progress cannot be finished.
    void SyncLost();
    // The stream ended: a PES that gave no length ends here; one cut short is dropped.
    void End(const PesHandler& onPes);

private:
    void Drop();
    void Finish(const PesHandler& onPes);
    bool Unbounded() const; // the PES header gives no length

    std::uint16_t m_pid;
    std::size_t m_maxPesBytes;
    std::string m_pes;
    bool m_assembling = false;
    int m_lastCounter = -1; // -1: no packet with a payload seen since the last break
};
