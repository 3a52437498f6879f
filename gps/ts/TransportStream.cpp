// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/ts/TransportStream.h"

#include "mp4/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned char kSyncByte = 0x47;
// Read this much at a time: large enough that the disk streams, small enough to stay in
// the cache.
constexpr std::size_t kChunkBytes = std::size_t(1) << 20;

} // namespace

std::size_t TsPacketSize(const CByteSource& bytes) {
    for (const std::size_t size : {std::size_t(188), std::size_t(192)}) {
        const std::size_t prefix = size - kTsPacketBytes;
        const std::uint64_t whole = std::min<std::uint64_t>(bytes.Size() / size, 3);
        if (whole < 2)
            continue;
        bool synced = true;
        for (std::uint64_t i = 0; i < whole && synced; ++i) {
            unsigned char sync = 0;
            synced = bytes.ReadAt(i * size + prefix, &sync, 1) && sync == kSyncByte;
        }
        if (synced)
            return size;
    }
    return 0;
}

void WalkTsPackets(const CByteSource& bytes, std::size_t packetSize,
                   const std::function<void(const unsigned char*)>& onPacket,
                   const std::function<void()>& onSyncLost) {
    if (packetSize < kTsPacketBytes)
        return;
    const std::size_t prefix = packetSize - kTsPacketBytes;
    const std::uint64_t size = bytes.Size();
    std::vector<unsigned char> buffer(std::size_t(std::min<std::uint64_t>(kChunkBytes, size)) +
                                      2 * packetSize);
    std::uint64_t bufferOffset = 0; // where buffer[0] lies in the file
    std::size_t have = 0, at = 0;
    bool lost = false;
    const auto syncAt = [&](std::size_t p) { return buffer[p + prefix] == kSyncByte; };
    for (;;) {
        // Keep two packets ahead in the buffer, so that each can be checked against the
        // packet after it.
        if (have - at < 2 * packetSize && bufferOffset + have < size) {
            std::memmove(buffer.data(), buffer.data() + at, have - at);
            bufferOffset += at;
            have -= at;
            at = 0;
            const std::size_t n =
                std::size_t(std::min<std::uint64_t>(buffer.size() - have, size - bufferOffset - have));
            if (!bytes.ReadAt(bufferOffset + have, buffer.data() + have, n))
                return;
            have += n;
        }
        if (have - at < packetSize)
            return;
        // A packet counts when the next one begins where it ends, too: a single 0x47 is
        // as likely a byte of a picture cut short.
        const bool nextInBuffer = at + packetSize + prefix < have;
        if (syncAt(at) && (!nextInBuffer || syncAt(at + packetSize))) {
            lost = false;
            onPacket(buffer.data() + at + prefix);
            at += packetSize;
            continue;
        }
        if (!lost)
            onSyncLost();
        lost = true;
        ++at;
    }
}

void CTsPesAssembler::Packet(const unsigned char* p, const PesHandler& onPes) {
    const std::uint16_t pid = std::uint16_t((p[1] & 0x1F) << 8 | p[2]);
    if (pid != m_pid)
        return;
    const bool errorMarked = p[1] & 0x80, unitStart = p[1] & 0x40;
    const unsigned scrambling = p[3] >> 6, control = (p[3] >> 4) & 3, counter = p[3] & 0x0F;
    if (errorMarked || scrambling != 0) {
        Drop();
        return;
    }
    std::size_t payload = 4;
    bool discontinuity = false;
    if (control & 2) {
        const std::size_t adaptation = p[4];
        payload = 5 + adaptation;
        if (payload > kTsPacketBytes) {
            Drop();
            return;
        }
        discontinuity = adaptation > 0 && (p[5] & 0x80);
    }
    if (!(control & 1))
        return; // no payload, and the counter stays
    if (m_lastCounter >= 0 && !discontinuity) {
        if (unsigned(m_lastCounter) == counter)
            return; // sent twice; the first is the one
        if (((unsigned(m_lastCounter) + 1) & 0x0F) != counter)
            Drop(); // packets are missing
    }
    m_lastCounter = int(counter);
    const auto* data = reinterpret_cast<const char*>(p + payload);
    const std::size_t n = kTsPacketBytes - payload;
    if (unitStart) {
        // A PES without a length of its own ends where the next begins; one with a length
        // that has not come whole was cut short.
        if (m_assembling && Unbounded())
            Finish(onPes);
        m_pes.assign(data, n);
        m_assembling = true;
    } else if (m_assembling) {
        m_pes.append(data, n);
    } else {
        return; // the rest of a PES whose start was not seen
    }
    if (m_pes.size() >= 6) {
        const std::size_t length = std::size_t(std::uint8_t(m_pes[4])) << 8 | std::uint8_t(m_pes[5]);
        if (length != 0 && m_pes.size() >= 6 + length) {
            m_pes.resize(6 + length);
            Finish(onPes);
            return;
        }
    }
    if (m_pes.size() > m_maxPesBytes)
        Drop();
}

void CTsPesAssembler::SyncLost() {
    Drop();
    m_lastCounter = -1;
}

void CTsPesAssembler::End(const PesHandler& onPes) {
    if (m_assembling && Unbounded())
        Finish(onPes);
    Drop();
}

bool CTsPesAssembler::Unbounded() const {
    return m_pes.size() >= 6 && m_pes[4] == 0 && m_pes[5] == 0;
}

void CTsPesAssembler::Drop() {
    m_pes.clear();
    m_assembling = false;
}

void CTsPesAssembler::Finish(const PesHandler& onPes) {
    if (m_pes.size() >= 6 && m_pes[0] == 0 && m_pes[1] == 0 && m_pes[2] == 1)
        onPes(m_pes);
    Drop();
}
