// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/skin/Skin.h"

#include "app/skin/SkinPalette.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>

namespace {

// A real skin is a few kilobytes; anything near this is not one.
constexpr qint64 kMaxSkinBytes = 1 << 20;

struct SkinState {
    bool started = false;
    std::string styleSheet;
    QPointer<QWidget> meter;
};

SkinState& State() {
    static SkinState state;
    return state;
}

// A style sheet is text: valid UTF-8 without control characters other than white space.
// Binary garbage would make the toolkit log parse errors and could match selectors by chance.
bool LooksLikeStyleSheet(const QByteArray& bytes) {
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f')
            return false;
    }
    QString decoded = QString::fromUtf8(bytes);
    return !decoded.contains(QChar::ReplacementCharacter) && !decoded.trimmed().isEmpty();
}

} // namespace

int SkinStart(const char* applicationName, int, int) {
    State().started = applicationName != nullptr;
    return State().started ? 1 : 0;
}

int SkinLoad(const char* path) {
    SkinState& state = State();
    state.styleSheet.clear();
    if (!state.started || !path)
        return 0;
    QFile file(QString::fromUtf8(path));
    // Only a regular file: a FIFO or device named skin.smf would block or never end.
    if (!file.exists() || !QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return 0;
    if (file.size() > kMaxSkinBytes)
        return 0;
    const QByteArray bytes = file.read(kMaxSkinBytes);
    if (!LooksLikeStyleSheet(bytes))
        return 0;
    state.styleSheet = bytes.toStdString();
    return 1;
}

int SkinDressWindow(QWidget* window, const char* scheme) {
    const SkinState& state = State();
    if (!window || !scheme || state.styleSheet.empty())
        return 0;
    window->setStyleSheet(QString::fromStdString(state.styleSheet));
    // The scheme's colours for the whole program, not the window alone: every dialog, the
    // ones the window opens and the ones that stand alone, and every list's scroll bar
    // look the same as the window.
    if (qApp)
        QApplication::setPalette(SkinPalette());
    return 1;
}

int SkinAttachMeter(QWidget* control) {
    State().meter = control;
    return control ? 1 : 0;
}

const char* SkinLoadedStyleSheet() {
    return State().styleSheet.c_str();
}

void SkinUnload() {
    State().styleSheet.clear();
}
