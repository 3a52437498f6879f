// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playback/SnapshotCommands.h"

#include "app/snapshot/BitmapFile.h"
#include "app/snapshot/MovieCopy.h"
#include "app/snapshot/SnapshotTexts.h"
#include "base/ChineseLocale.h"

void CSnapshotCommands::OnSnapshot() {
    std::int32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> frame = m.engine.CaptureFrame(&size);
    if (!frame || size <= 0)
        return;
    const std::optional<std::string> path = m.files.ChooseSnapshotFile(TakeSnapshotName(m_nSnapshotCounter));
    if (!path)
        return;
    // A file that cannot be made and one whose writing fails part way are the same failure
    // to the user: no snapshot came of it.
    if (WriteBitmapFile(*path, frame.get(), std::size_t(size)) != 0)
        m.prompt.ReportError(kSnapshotFailedCaption, kOutputFileFailed.In(IsChineseLocale()));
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
    // Never replaces a file; a copy that fails is as silent as one that works.
    CopyMovieFile(source, MovieCopyTarget(*target));
}
