// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playback/SnapshotCommands.h"

#include "app/snapshot/BitmapFile.h"
#include "app/snapshot/ChannelsBitmap.h"
#include "app/snapshot/MovieCopy.h"
#include "app/snapshot/SnapshotTexts.h"
#include "base/ChineseLocale.h"

#include <unistd.h>
#include <utility>
#include <vector>

void CSnapshotCommands::OnSnapshot() {
    std::int32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> frame = m.engine.CaptureFrame(&size);
    if (!frame || size <= 0)
        return;
    SaveSnapshot(frame.get(), std::size_t(size));
}

void CSnapshotCommands::OnSnapshotAllChannels() {
    const std::vector<std::uint8_t> picture = PackChannelsSideBySide(m.engine.CaptureChannelFrames());
    if (picture.empty())
        return;
    SaveSnapshot(picture.data(), picture.size());
}

void CSnapshotCommands::SaveSnapshot(const std::uint8_t* dib, std::size_t size) {
    const std::optional<std::string> path = m.files.ChooseSnapshotFile(TakeSnapshotName(m_nSnapshotCounter));
    if (!path)
        return;
    // A file that cannot be made and one whose writing fails part way are the same failure
    // to the user: no snapshot came of it. Where and why tell them what to do about it.
    if (const int error = WriteBitmapFile(*path, dib, size))
        m.prompt.ReportError(kSnapshotFailedCaption, OutputFileFailedText(IsChineseLocale(), *path, error));
}

void CSnapshotCommands::OnPrintImage() {
    if (!m.engine.IsOpen())
        return;
    std::int32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> frame = m.engine.CaptureFrame(&size);
    if (!frame || size <= 0)
        return;
    m.printer.PrintFrame(frame.get(), std::size_t(size));
}

void CSnapshotCommands::OnFileSave() {
    if (!m.engine.IsPlaying())
        return;
    const char* current = m.playList.GetCurrentPath();
    const std::string source = current ? current : "";
    const std::optional<std::string> target = m.files.ChooseCopyTarget();
    if (!target)
        return;
    // A camera's other channels of the moment go with it, each named by its channel
    // ("TRIP_R.MOV" beside "TRIP.MOV"): the rear of an incident is as much the evidence.
    std::vector<std::pair<std::string, std::string>> copies{{source, MovieCopyTarget(*target)}};
    const std::vector<ChannelFile> channels = m.playList.GetItemChannels(m.playList.GetCurrentIndex());
    for (std::size_t i = 1; i < channels.size() && !channels.empty() && channels[0].path == source; ++i)
        copies.emplace_back(channels[i].path,
                            MovieCopyTarget(*target + "_" + ChannelLetter(channels[i].channel)));
    for (const auto& [from, copy] : copies) {
        // Never replaces a file. A copy that was not made is said: the user would otherwise
        // take it for saved, and perhaps clear the card.
        if (const int error = CopyMovieFile(from, copy)) {
            // The movie itself gone (a card pulled while it plays) is named rather than the copy.
            const bool sourceGone = ::access(from.c_str(), R_OK) != 0;
            m.prompt.ReportError(kSnapshotFailedCaption,
                                 CopyNotMadeText(IsChineseLocale(), sourceGone ? from : copy, error));
            return;
        }
    }
}
