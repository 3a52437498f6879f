// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filedialog/FECFileDialog.h"

#include <algorithm>

// The held selection is rebuilt on every name or folder change. It is kept only when the names,
// the folder and four more characters exceed GetMaxFile(), for example beyond 4096 characters.
void CFECFileDialog::OnFileNameChange() {
    const std::string names = GetSpec();
    const std::string folder = GetFolderPath();
    FreeBuffers();
    // When the selection does not fit the dialog's own buffer, hold it here.
    if (static_cast<std::size_t>(GetMaxFile()) < names.size() + folder.size() + 4) {
        m_pszNames = names;
        // Two more than the text, for the zero after the last name and the closing zero.
        m_nNamesSize = names.size() + 2;
        m_pszFolder = folder;
    }
    CFileDialog::OnFileNameChange();
}

int CFECFileDialog::DoModal() {
    FreeBuffers();
    const int result = CFileDialog::DoModal();
    // The base class ends too long a selection as a cancel. When names were held for it, the
    // dialog counts as accepted.
    if (result == IDCANCEL && CommDlgExtendedError() == FNERR_BUFFERTOOSMALL && m_pszNames) {
        return IDOK; // the files are held here
    }
    return result;
}

POSITION CFECFileDialog::GetStartPosition() {
    if (!m_pszNames) {
        return CFileDialog::GetStartPosition();
    }
    // The name box text is split into zero-ended names once, on the first call after a change,
    // then reused.
    if (!m_bNamesSplit) {
        *m_pszNames = SplitQuotedNames(*m_pszNames);
        m_nNamesSize = std::max(m_nNamesSize, m_pszNames->size());
        m_bNamesSplit = true;
    }
    return FirstNamePosition(*m_pszNames);
}

std::string CFECFileDialog::GetNextPathName(POSITION& position) {
    if (!m_pszNames) {
        return CFileDialog::GetNextPathName(position);
    }
    return NextPathName(*m_pszFolder, *m_pszNames, position);
}

// Called before each run and each change, so a selection from an earlier run or an earlier
// name-box text never leaks into the result.
void CFECFileDialog::FreeBuffers() {
    m_bNamesSplit = false;
    m_pszFolder.reset();
    m_pszNames.reset();
    m_nNamesSize = 0;
}
