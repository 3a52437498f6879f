// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/MoviePlayer.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

// How a camera's channels share the video area, as the user chose it last (key V cycles
// the views, a click on the small picture swaps the two); kept for the next start.
enum class ChannelView { PictureInPicture, SideBySide, FrontAlone, OtherAlone };

struct ChannelViewChoice {
    ChannelView view = ChannelView::PictureInPicture;
    bool swapped = false; // the other channel large, the front small
};

ChannelView NextChannelView(ChannelView view);
// From the player's settings file (~/.config/rovana/rovana.conf).
ChannelViewChoice LoadChannelView();
void SaveChannelView(const ChannelViewChoice& choice);
// The choice on the engine.
void ApplyChannelView(CMoviePlayer& player, const ChannelViewChoice& choice);

// The window over the whole screen that a camera's channels share in full screen, in the
// layout of the video area. Double-click, keys and clicks go where they go in the window.
class CChannelScreen final : public QWidget {
public:
    // Over the screen that owner is on.
    CChannelScreen(QWidget* owner, std::function<void()> doubleClick, std::function<void(QPoint)> click);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> m_owner;
    std::function<void()> m_doubleClick;
    std::function<void(QPoint)> m_click;
};

// The plain panel that stands where a channel has no picture for the moment ("no rear
// camera"): a native window of its own, so it shows above the video windows.
class CChannelPanel {
public:
    explicit CChannelPanel(QWidget* owner) : m_owner(owner) {}
    ~CChannelPanel();
    CChannelPanel(const CChannelPanel&) = delete;
    CChannelPanel& operator=(const CChannelPanel&) = delete;

    // Shows the panel at place (owner coordinates) with text, or hides it (null place).
    void Show(const VideoPlace* place, const QString& text);
    // The window the panel stands in from now on.
    void SetOwner(QWidget* owner);
    bool IsShown() const;
    QString Text() const;

private:
    QPointer<QWidget> m_owner;
    QPointer<QLabel> m_label;
};
