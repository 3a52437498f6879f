// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// The native window the video is drawn into: a child of the owner at the video rectangle,
// or a full-screen window of its own. Qt does not paint it; the video sink does. Its mouse
// and keyboard input is passed on to the drain window (the main window), so a double-click
// on the video reaches the main window also in full-screen mode.
class VideoWidget final : public QWidget {
    Q_OBJECT
public:
    explicit VideoWidget(QWidget* parent = nullptr);
    // Runs the destroy handler while the native window still exists, so the sink can stop
    // drawing into it first (when the owner goes before the movie is closed).
    ~VideoWidget() override;

    void SetDrain(QWidget* drain) { m_drain = drain; }
    QWidget* Drain() const { return m_drain; }
    // Asks the sink to draw the last frame again (when the window is exposed).
    void SetExposeHandler(std::function<void()> handler) { m_onExpose = std::move(handler); }
    // Tells the sink that the window has a new size, so that its next picture has it too.
    void SetResizeHandler(std::function<void()> handler) { m_onResize = std::move(handler); }
    void SetDestroyHandler(std::function<void()> handler) { m_onDestroy = std::move(handler); }

    QPaintEngine* paintEngine() const override { return nullptr; }

    // Waits until the X server has carried out what Qt asked of it so far (a new size, a new
    // place): the sink reads the window's size over a connection of its own, and would read
    // the old one before then.
    static void SyncWithDisplay();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool ForwardToDrain(QEvent* event);

    QPointer<QWidget> m_drain;
    std::function<void()> m_onExpose;
    std::function<void()> m_onResize;
    std::function<void()> m_onDestroy;
};
