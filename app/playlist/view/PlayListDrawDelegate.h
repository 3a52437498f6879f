// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playlist/view/CustomDrawRequest.h"

#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

// Draws the playlist's rows in the colours the owner window chooses. It asks as a list
// view asks its parent for custom drawing: once at the start of each paint pass (PrePaint)
// and, when that answer asks for it (NotifyItemDraw), for each row (ItemPrePaint), where
// the owner may set the text and background colours. Selected rows keep the selection's
// colours, so the user sees what a command will act on.
class CPlayListDrawDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // ask sends one request to the owner, who answers in it.
    using Ask = std::function<void(CustomDrawRequest& request)>;

    CPlayListDrawDelegate(QAbstractItemView* view, Ask ask);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Ask m_ask;
    bool m_bNotifyItems = false;
};
