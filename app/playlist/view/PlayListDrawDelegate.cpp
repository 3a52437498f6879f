// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/view/PlayListDrawDelegate.h"

#include <QAbstractItemView>
#include <QEvent>

namespace {

QColor ColourOf(RowColour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace

// The view becomes the delegate's parent, which eventFilter reads back to recognise the viewport;
// the filter is installed on the viewport and not on the view because the viewport receives the
// paint events.
CPlayListDrawDelegate::CPlayListDrawDelegate(QAbstractItemView* view, Ask ask)
    : QStyledItemDelegate(view), m_ask(std::move(ask)) {
    // The viewport's paint event starts each pass, before the first row is drawn.
    view->viewport()->installEventFilter(this);
}

// Events of any object other than this view's viewport go to the base class. Returning false lets
// every viewport event, paint included, go on to the view.
bool CPlayListDrawDelegate::eventFilter(QObject* watched, QEvent* event) {
    auto* view = qobject_cast<QAbstractItemView*>(parent());
    if (!view || watched != view->viewport()) {
        return QStyledItemDelegate::eventFilter(watched, event); // an editor's events
    }
    // Asks PrePaint once per paint pass, before any row is drawn. The answer is kept for the whole
    // pass and decides whether rows are asked at all.
    if (event->type() == QEvent::Paint) {
        CustomDrawRequest request;
        request.stage = DrawStage::PrePaint;
        m_ask(request);
        m_bNotifyItems = request.answer == DrawAnswer::NotifyItemDraw;
    }
    return false;
}

void CPlayListDrawDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Selected rows are never asked and keep the style's selection colours. This runs once for
    // every cell drawn, so a row of three columns asks the owner three times.
    if (!m_bNotifyItems || (option->state & QStyle::State_Selected)) {
        return;
    }
    CustomDrawRequest request;
    request.stage = DrawStage::ItemPrePaint;
    m_ask(request);
    // When the owner leaves coloursSet false, the style's colours stay.
    if (request.coloursSet) {
        option->palette.setColor(QPalette::Text, ColourOf(request.textColour));
        option->backgroundBrush = ColourOf(request.backgroundColour);
    }
}
