// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playlist/view/CustomDrawRequest.h"

#include <QPoint>

#include <string>
#include <vector>

class QWidget;

// The events the player window routes through its message table.
enum class WindowMessage {
    SysCommand, // the window menu's About entry, or a maximise request
    Paint,
    QueryDragIcon,
    Command, // a button click or a menu command, by id
    Timer,
    Close,
    HScroll, // a horizontal slider moved, by id
    Notify,  // a notification of a control, by code and id
    DropFiles,
    LButtonDblClk,
};

// What a Notify message says about its control.
enum class Notification {
    None,            // the message is no notification
    DoubleClick,     // a list row was double-clicked
    RightClick,      // a list row was right-clicked
    CustomDraw,      // a list asks how to draw its rows, or a slider is being drawn
    ReleasedCapture, // a slider's thumb was let go
    DeltaPos,        // a spin is about to step
};

// The window-menu commands the window acts on.
enum class SysCommand {
    None,
    About,    // the About entry of the window's menu
    Maximise, // a maximise request: the window keeps its size and shows the About box
};

// What one event carries; each handler reads the fields its event fills.
struct MessageArgs {
    SysCommand command = SysCommand::None; // SysCommand
    int timerId = 0;                       // Timer
    int row = -1;                          // list notifications: the row, -1 for none
    int delta = 0;                         // DeltaPos
    QPoint point;                   // LButtonDblClk and RightClick: window coordinates / global position
    unsigned flags = 0;             // LButtonDblClk
    std::vector<std::string> files; // DropFiles: local paths
    CustomDrawRequest* customDraw = nullptr; // CustomDraw from the list
    long long result = 0;                    // the notification's result
};
