// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/BlackVueGps.h"

#include "gps/sidecar/NmeaLog.h"
#include "mp4/Bytes.h"

#include <string>

namespace {

// Whether a box is BlackVue's `gps ` box: its text opens with a bracketed time or a
// sentence, where the lists of other makers open with a binary version.
bool HoldsText(const CByteSource& bytes, const Mp4Box& box) {
    char first = 0;
    return box.type == FourCc("gps ") && box.PayloadSize() > 0 &&
           bytes.ReadAt(box.PayloadOffset(), &first, 1) && (first == '[' || first == '$');
}

std::optional<Mp4Box> FindGpsText(const CByteSource& bytes) {
    std::optional<Mp4Box> found;
    auto consider = [&](const Mp4Box& box) {
        if (HoldsText(bytes, box))
            found = box;
        return !found;
    };
    ForEachBox(bytes, 0, bytes.Size(), [&](const Mp4Box& box) {
        if (box.type == FourCc("free") || box.type == FourCc("moov"))
            ForEachBox(bytes, box.PayloadOffset(), box.End(), consider);
        else
            consider(box);
        return !found;
    });
    return found;
}

} // namespace

std::vector<GpsFix> ReadBlackVueGps(const CByteSource& bytes) {
    const std::optional<Mp4Box> box = FindGpsText(bytes);
    if (!box)
        return {};
    return ParseNmea(ReadPayload(bytes, *box, kMaxBlackVueGpsBytes));
}
