// The playlist's events: its rows' colours and its menu; its commands go to the playlist's
// command handlers.
#include "app/playlist/view/PlayListCtrl.h"
#include "app/window/RovanaDlg.h"
#include "res/Menus.h"

#include <QMenu>

void CRovanaDlg::OnOpenFile() {
    m_parts.playListCommands->OnOpenFile();
}

void CRovanaDlg::OnDropFiles(const std::vector<std::string>& files) {
    m_parts.playListCommands->OnDropFiles(files);
}

void CRovanaDlg::OnCustomDrawList(MessageArgs& args) {
    CustomDrawRequest* draw = args.customDraw;
    args.result = 0;
    if (!draw)
        return;
    if (draw->stage == CustomDrawRequest::CDDS_PREPAINT) {
        args.result = CustomDrawRequest::CDRF_NOTIFYITEMDRAW;
    } else if (draw->stage == CustomDrawRequest::CDDS_ITEMPREPAINT) {
        draw->textColour = RGB(83, 94, 114);
        draw->backgroundColour = RGB(32, 41, 58);
        draw->coloursSet = true;
        args.result = CustomDrawRequest::CDRF_DODEFAULT;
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
    if (QAction* chosen = menu.exec(args.point)) {
        MessageArgs command;
        Dispatch(WindowMessage::Command, 0, chosen->data().toInt(), command);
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

void CRovanaDlg::SelectAll() {
    m_listFiles->selectAll();
}
