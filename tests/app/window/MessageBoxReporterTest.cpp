// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's message box: caption, icon and text. The box is closed by a timer, so
// nothing waits on a person.
#include "app/window/MessageBoxReporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxReporterTest, ShowsAModalErrorBoxWithOk) {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        box->accept();
    });
    // Should the box not be found, it is closed all the same.
    QTimer fallback;
    QObject::connect(&fallback, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    fallback.start(2000);
    MessageBoxReporter reporter;
    reporter.ShowError("Derizad Ezodud", "无法播放！");
    ASSERT_TRUE(seen);
    EXPECT_EQ(caption, QStringLiteral("Derizad Ezodud"));
    EXPECT_EQ(text, QStringLiteral("无法播放！"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Ok);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
