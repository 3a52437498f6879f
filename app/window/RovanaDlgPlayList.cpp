// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist's events: its rows' colours and its menu; its commands go to the playlist's
// command handlers.
#include "app/playlist/view/PlayListCtrl.h"
#include "app/skin/SkinColours.h"
#include "app/window/RovanaDlg.h"
#include "res/Menus.h"

#include <QMenu>

void CRovanaDlg::OnOpenFile() {
    m_parts.playListCommands->OnOpenFile();
}

void CRovanaDlg::OnDropFiles(const std::vector<std::string>& files) {
    m_parts.playListCommands->OnDropFiles(files);
}

// Answers the list delegate's draw request in two stages: at PrePaint it asks to be called for
// each row, and at each row's ItemPrePaint it fills in the skin's text and background colours. A
// request without a draw pointer, or at any other stage, is left as it came.
void CRovanaDlg::OnCustomDrawList(MessageArgs& args) {
    CustomDrawRequest* draw = args.customDraw;
    if (!draw)
        return;
    if (draw->stage == DrawStage::PrePaint) {
        draw->answer = DrawAnswer::NotifyItemDraw;
    } else if (draw->stage == DrawStage::ItemPrePaint) {
        // Slate on navy, readable at a glance (SkinColours.h keeps it at AA contrast).
        const auto row = [](SkinRgb c) { return RowColour{c.red, c.green, c.blue}; };
        draw->textColour = row(SkinColour::kPlayListRowText);
        draw->backgroundColour = row(SkinColour::kPlayListRowBackground);
        draw->coloursSet = true;
        draw->answer = DrawAnswer::Default;
    }
}

void CRovanaDlg::OnDblClkList(MessageArgs& args) {
    m_parts.playListCommands->OnDblClkList(args.row);
}

void CRovanaDlg::OnRClickList(MessageArgs& args) {
    args.result = 0;
    const PopupMenu& source = PlayListPopupMenu();
    QMenu menu(this);
    menu.setTitle(QString::fromUtf8(source.title));
    for (const MenuEntry& entry : source.entries)
        menu.addAction(QString::fromUtf8(entry.text))->setData(entry.command);
    activateWindow();
    raise();
    // Each menu entry carries its command id as data, and the chosen one goes back through
    // Dispatch as a Command, so it reaches the same rows of the table as the menu commands do.
    // Dismissing the menu dispatches nothing.
    if (QAction* chosen = menu.exec(args.point)) {
        MessageArgs command;
        Dispatch(WindowMessage::Command, Notification::None, chosen->data().toInt(), command);
    }
}

void CRovanaDlg::OnMenuPlay() {
    m_parts.playListCommands->OnMenuPlay();
}

void CRovanaDlg::OnMenuDelete() {
    m_parts.playListCommands->OnMenuDelete();
}

void CRovanaDlg::OnMenuSelectAll() {
    m_parts.playListCommands->OnMenuSelectAll();
}
