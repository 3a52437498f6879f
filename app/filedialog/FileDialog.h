// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/filedialog/QuotedNames.h"

#include <QFileDialog>

#include <string>
#include <vector>

// The open and save dialog on Qt's own file dialog (never the desktop's native one, so it
// looks and behaves the same everywhere), with the calls its users were written against:
// a filter of "label|patterns|...||", flags, DoModal answering IDOK or IDCANCEL, and a
// position that walks the chosen files.
//
// Like the dialog it stands in for, it hands the chosen files over through a name buffer
// of fixed size: the folder and each name, or the one full path. A selection too long for
// it ends the dialog with IDCANCEL and FNERR_BUFFERTOOSMALL; a subclass that wants more
// files holds them itself (see CFECFileDialog).
class CFileDialog : public QFileDialog {
    Q_OBJECT

public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
    static constexpr unsigned OFN_HIDEREADONLY = 0x4; // there is no read-only box to hide
    static constexpr unsigned OFN_ALLOWMULTISELECT = 0x200;
    static constexpr unsigned FNERR_BUFFERTOOSMALL = 0x3003;
    // The name buffer holds one path as long as the system opens (PATH_MAX).
    static constexpr int kMaxFile = 4096;

    CFileDialog(bool openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                QWidget* parent = nullptr);

    virtual int DoModal();
    virtual POSITION GetStartPosition();
    virtual std::string GetNextPathName(POSITION& position);
    // The one chosen file (the first of several).
    std::string GetPathName() const;
    // Why the last DoModal ended with IDCANCEL: 0 when the user cancelled.
    unsigned CommDlgExtendedError() const { return m_error; }
    int GetMaxFile() const { return m_nMaxFile; }

protected:
    // The text of the name box or the folder changed.
    virtual void OnFileNameChange() {}
    // The name box's text: one name, or several each in quotes (never cut, however long).
    std::string GetSpec() const;
    // The folder the dialog shows.
    std::string GetFolderPath() const;

    void showEvent(QShowEvent* event) override;

private:
    // How many characters of the name buffer the selection takes.
    std::size_t NeededBufferSize(const std::vector<std::string>& files) const;

    int m_nMaxFile = kMaxFile;
    unsigned m_error = 0;
    std::vector<std::string> m_chosen;
    bool m_bWatching = false;
};
