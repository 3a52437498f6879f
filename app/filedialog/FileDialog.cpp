// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filedialog/FileDialog.h"

#include "app/filedialog/FileDialogFilter.h"

#include <QFile>
#include <QLineEdit>

#include <limits>

namespace {

std::string LocalBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

CFileDialog::CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName,
                         unsigned flags, const char* filter, QWidget* parent)
    : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog);
    // The filters' labels as they are written; the patterns behind them differ.
    setOption(QFileDialog::HideNameFilterDetails);
    if (openFileDialog) {
        setWindowTitle(tr("Open"));
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode((flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    } else {
        setWindowTitle(tr("Save As"));
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite, !(flags & OFN_OVERWRITEPROMPT));
    }
    if (defaultExtension && *defaultExtension) {
        setDefaultSuffix(QString::fromUtf8(defaultExtension));
    }
    if (filter && *filter) {
        QStringList filters;
        // The open dialog lists a movie whatever the case of its name.
        for (const std::string& nameFilter : ToQtNameFilters(filter, openFileDialog)) {
            filters << QString::fromUtf8(nameFilter);
        }
        setNameFilters(filters);
    }
    if (fileName && *fileName) {
        selectFile(QString::fromUtf8(fileName));
    }
}

void CFileDialog::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    if (!m_bWatching) {
        m_bWatching = true;
        if (auto* names = findChild<QLineEdit*>("fileNameEdit")) {
            // A line edit cuts its text at 32767 characters; a selection of a few thousand
            // files is longer than that.
            names->setMaxLength(std::numeric_limits<int>::max());
            connect(names, &QLineEdit::textChanged, this, [this] { OnFileNameChange(); });
        }
        connect(this, &QFileDialog::directoryEntered, this, [this] { OnFileNameChange(); });
    }
    // What a dialog run again shows already is the selection of this run too.
    OnFileNameChange();
}

int CFileDialog::DoModal() {
    m_error = 0;
    m_chosen.clear();
    if (exec() != QDialog::Accepted) {
        return IDCANCEL;
    }
    std::vector<std::string> files;
    for (const QString& file : selectedFiles()) {
        files.push_back(LocalBytes(file));
    }
    if (NeededBufferSize(files) > static_cast<std::size_t>(m_nMaxFile)) {
        m_error = FNERR_BUFFERTOOSMALL;
        return IDCANCEL;
    }
    m_chosen = std::move(files);
    return IDOK;
}

std::size_t CFileDialog::NeededBufferSize(const std::vector<std::string>& files) const {
    // One file: its path and a zero. Several: the folder, then each name, each with a
    // zero, and a second zero at the end.
    if (files.size() == 1) {
        return files.front().size() + 1;
    }
    std::size_t size = GetFolderPath().size() + 2;
    for (const std::string& file : files) {
        const std::size_t slash = file.rfind('/');
        size += file.size() - (slash == std::string::npos ? 0 : slash + 1) + 1;
    }
    return size;
}

POSITION CFileDialog::GetStartPosition() {
    return m_chosen.empty() ? 0 : 1;
}

std::string CFileDialog::GetNextPathName(POSITION& position) {
    if (position == 0 || position > m_chosen.size()) {
        position = 0;
        return {};
    }
    const std::string& path = m_chosen[position - 1];
    position = position < m_chosen.size() ? position + 1 : 0;
    return path;
}

std::string CFileDialog::GetPathName() const {
    return m_chosen.empty() ? std::string() : m_chosen.front();
}

std::string CFileDialog::GetSpec() const {
    const auto* names = findChild<QLineEdit*>("fileNameEdit");
    return names ? LocalBytes(names->text()) : std::string();
}

std::string CFileDialog::GetFolderPath() const {
    return LocalBytes(directory().absolutePath());
}
