// The playlist's commands: adding movies, playing a row, the row menu and deletion.
#include "app/filedialog/FECFileDialog.h"
#include "app/playlist/view/PlayListCtrl.h"
#include "app/window/RovanaDlg.h"
#include "res/Menus.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>

void CRovanaDlg::AddFile(const std::string& path) {
    if (m_parts.playList->FindItem(path) == -1)
        m_parts.playList->AddItem(path);
}

void CRovanaDlg::OnOpenFile() {
    CFECFileDialog dialog(true, nullptr, nullptr,
                          CFileDialog::OFN_ALLOWMULTISELECT | CFileDialog::OFN_HIDEREADONLY,
                          "Movie File(*.mp4)|*.mp4|Movie File(*.mov)|*.mov|All File(*.*)|*.*||", nullptr);
    if (dialog.DoModal() != CFileDialog::IDOK)
        return;
    // In the dialog's order; nothing plays until the user asks.
    for (POSITION position = dialog.GetStartPosition(); position;)
        AddFile(dialog.GetNextPathName(position));
}

void CRovanaDlg::OnDropFiles(const std::vector<std::string>& files) {
    // Whatever their extension: the engine says so if one is not a movie.
    for (const std::string& path : files)
        AddFile(path);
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
    args.result = 0;
    if (args.row >= 0)
        m_parts.playback->OpenAndPlay(m_parts.playList->SelectItem(args.row));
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
    int index = GetFirstSelectedRow();
    if (index < 0) {
        if (m_parts.playList->GetCount() == 0)
            return;
        index = 0;
    }
    m_parts.playback->OpenAndPlay(m_parts.playList->SelectItem(index));
}

void CRovanaDlg::OnMenuDelete() {
    const QString caption = QCoreApplication::applicationName();
    if (GetFirstSelectedRow() < 0) {
        QMessageBox::information(this, caption, "Please select a file for deletion.", QMessageBox::Ok);
        return;
    }
    if (QMessageBox::question(this, caption, "Are you sure to delete these files?",
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Only the list's entries go; the movie files stay on disk.
    if (m_parts.playList->RemoveSelected()) {
        KillTimer(TIMER_PLAY);
        m_parts.player->CloseMovie();
    }
}

void CRovanaDlg::OnMenuSelectAll() {
    m_listFiles->selectAll();
}
