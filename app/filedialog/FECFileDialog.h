// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/filedialog/FileDialog.h"

#include <optional>
#include <string>

// The open dialog for any number of movies. A selection too long for the dialog's name
// buffer (several hundred files) is held here instead, as the name box shows it, and split
// into full paths when they are asked for: no file of the selection is lost or cut.
class CFECFileDialog final : public CFileDialog {
    Q_OBJECT

public:
    using CFileDialog::CFileDialog;

    int DoModal() override;
    POSITION GetStartPosition() override;
    std::string GetNextPathName(POSITION& position) override;

protected:
    void OnFileNameChange() override;

private:
    void FreeBuffers();

    bool m_bNamesSplit = false;
    std::optional<std::string> m_pszFolder;
    std::optional<std::string> m_pszNames;
    std::size_t m_nNamesSize = 0;
};
