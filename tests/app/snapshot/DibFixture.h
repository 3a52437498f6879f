// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/snapshot/BitmapFile.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Packed bitmaps as the engine's frame capture hands them out (40-byte BITMAPINFOHEADER,
// colour table for 8 bits or fewer, bottom-up rows padded to four bytes), with a known
// colour at every pixel.
struct DibSpec {
    int width;
    int height;
    int bitCount;        // 1, 4, 8, 24 or 32
    int coloursUsed = 0; // biClrUsed: 0 for the full table of 2^bits
    std::string Name() const {
        return std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bitCount) +
               (coloursUsed ? "_used" + std::to_string(coloursUsed) : "");
    }
};

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

class TestDib {
public:
    explicit TestDib(const DibSpec& spec) : m_spec(spec) {
        const int entries = PaletteEntries();
        const std::size_t rowBytes = (std::size_t(spec.width) * spec.bitCount + 31) / 32 * 4;
        bytes.assign(40 + 4 * std::size_t(entries) + rowBytes * spec.height, 0);
        Put(0, 40, 4);
        Put(4, std::uint32_t(spec.width), 4);
        Put(8, std::uint32_t(spec.height), 4);
        Put(12, 1, 2);
        Put(14, std::uint32_t(spec.bitCount), 2);
        Put(20, std::uint32_t(rowBytes * spec.height), 4);
        Put(32, std::uint32_t(spec.coloursUsed), 4);
        for (int i = 0; i < entries; ++i) {
            const Rgb c = PaletteColour(i);
            std::uint8_t* entry = bytes.data() + 40 + 4 * i;
            entry[0] = std::uint8_t(c.b), entry[1] = std::uint8_t(c.g), entry[2] = std::uint8_t(c.r);
        }
        std::uint8_t* pixels = bytes.data() + 40 + 4 * entries;
        for (int y = 0; y < spec.height; ++y) {
            std::uint8_t* row = pixels + std::size_t(spec.height - 1 - y) * rowBytes;
            for (int x = 0; x < spec.width; ++x) {
                if (spec.bitCount <= 8) {
                    const int bit = x * spec.bitCount;
                    const int shift = 8 - spec.bitCount - bit % 8;
                    row[bit / 8] |= std::uint8_t(Index(x, y) << shift);
                } else {
                    const Rgb c = Colour(x, y);
                    std::uint8_t* p = row + std::size_t(x) * (spec.bitCount / 8);
                    p[0] = std::uint8_t(c.b), p[1] = std::uint8_t(c.g), p[2] = std::uint8_t(c.r);
                }
            }
        }
    }

    int PaletteEntries() const {
        if (m_spec.bitCount > 8)
            return 0;
        return m_spec.coloursUsed ? m_spec.coloursUsed : 1 << m_spec.bitCount;
    }
    // The colour the picture shows at (x, y), counted from its top-left corner.
    Rgb Colour(int x, int y) const {
        if (m_spec.bitCount <= 8)
            return PaletteColour(Index(x, y));
        return {(x * 7 + y) % 256, (y * 3) % 256, (x + y * 11) % 256};
    }

    std::vector<std::uint8_t> bytes;

private:
    int Index(int x, int y) const { return (x * 3 + y * 5) % PaletteEntries(); }
    static Rgb PaletteColour(int i) { return {(i * 37) % 256, (i * 91 + 13) % 256, 255 - i}; }
    void Put(std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = std::uint8_t(value >> (8 * i));
    }

    DibSpec m_spec;
};

// The frames every bitmap test runs on: odd widths pad their rows; the last is a full
// 32-bit 640 x 480 frame as the engine captures it.
inline const std::vector<DibSpec>& DibTable() {
    static const std::vector<DibSpec> table = {
        {13, 7, 1}, {13, 7, 4}, {13, 7, 8}, {31, 9, 8, 16}, {15, 10, 24}, {17, 5, 32}, {640, 480, 32},
    };
    return table;
}

// Writes a test frame as a bitmap file in folder, named after its spec, and gives its path;
// empty when the writer failed.
inline std::string WriteTestBitmap(const std::filesystem::path& folder, const DibSpec& spec,
                                   const TestDib& dib) {
    const std::string path = (folder / (spec.Name() + ".bmp")).string();
    return WriteBitmapFile(path, dib.bytes.data(), dib.bytes.size()) == 0 ? path : std::string();
}
