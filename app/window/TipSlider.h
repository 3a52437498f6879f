// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSlider>
#include <QString>

// A horizontal slider with an optional tip: while the user drags the thumb, the tip's text
// (the play time, for the progress slider) shows above it; otherwise it is the slider's
// tooltip. Reports every user action once its new position is in place. A click on the
// groove puts the thumb there at once (not a page step towards it) and holding the button
// drags it on from there, as in every current player.
class CTipSlider final : public QSlider {
    Q_OBJECT

public:
    CTipSlider(bool withTip, QWidget* parent = nullptr);

    bool HasTip() const { return m_bWithTip; }
    void SetTipText(const QString& text);
    QString TipText() const { return m_tipText; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

signals:
    // The user moved the thumb (drag, click, wheel or key); position() already holds it.
    void userScrolled();

private:
    void ShowTipAtThumb();

    bool m_bWithTip;
    QString m_tipText;
};
