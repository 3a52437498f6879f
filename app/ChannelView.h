// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/MoviePlayer.h"

#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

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
    bool IsShown() const;
    QString Text() const;

private:
    QPointer<QWidget> m_owner;
    QPointer<QLabel> m_label;
};
