// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filedialog/FileChooser.h"

#include "app/filedialog/FECFileDialog.h"
#include "app/filedialog/FileDialog.h"
#include "app/filedialog/FileDialogFilter.h"
#include "app/filedialog/OpenDialogMemory.h"
#include "app/snapshot/SnapshotTexts.h"
#include "base/ChineseLocale.h"

// Returns no paths when the dialog is cancelled. The folder and filter are remembered only after
// an accepted run, so a cancel leaves the last place unchanged.
std::vector<std::string> CFileChooser::ChooseMoviesToOpen() {
    CFECFileDialog dialog(true, nullptr, nullptr,
                          CFileDialog::OFN_ALLOWMULTISELECT | CFileDialog::OFN_HIDEREADONLY, kOpenMovieFilter,
                          nullptr);
    // A card is opened clip after clip: the dialog comes back where the user left it.
    RestoreOpenDialog(dialog);
    std::vector<std::string> paths;
    if (dialog.DoModal() != CFileDialog::IDOK)
        return paths;
    RememberOpenDialog(dialog);
    // The position walk ends when GetNextPathName sets the position to 0 after the last file.
    for (POSITION position = dialog.GetStartPosition(); position;)
        paths.push_back(dialog.GetNextPathName(position));
    return paths;
}

// This save dialog adds the snapshot suffix when it is typed without one, asks before replacing a
// file, and shows its filter in the locale's language over the window. A cancel gives nullopt.
std::optional<std::string> CFileChooser::ChooseSnapshotFile(const std::string& proposedName) {
    CFileDialog dialog(false, kSnapshotSuffix, proposedName.c_str(),
                       CFileDialog::OFN_HIDEREADONLY | CFileDialog::OFN_OVERWRITEPROMPT,
                       kSnapshotFilter.In(IsChineseLocale()), m_window);
    if (dialog.DoModal() != CFileDialog::IDOK)
        return std::nullopt;
    return dialog.GetPathName();
}

// With OFN_OVERWRITEPROMPT left out, the dialog does not ask about an existing name; it has no
// parent window.
std::optional<std::string> CFileChooser::ChooseCopyTarget() {
    CFileDialog dialog(false, nullptr, nullptr, CFileDialog::OFN_HIDEREADONLY, kMovieCopyFilter, nullptr);
    if (dialog.DoModal() != CFileDialog::IDOK)
        return std::nullopt;
    return dialog.GetPathName();
}
