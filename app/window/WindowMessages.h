#pragma once

#include <QPoint>

#include <string>
#include <vector>

class QWidget;

// The events the player window routes through its message table. Kinds and notification
// codes keep the numbers the window's table was first written with.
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

namespace Notification {
inline constexpr int NM_DBLCLK = -3;
inline constexpr int NM_RCLICK = -5;
inline constexpr int NM_CUSTOMDRAW = -12;
inline constexpr int NM_RELEASEDCAPTURE = -16;
inline constexpr int UDN_DELTAPOS = -722;
} // namespace Notification

namespace SysCommand {
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;
inline constexpr unsigned SC_MAXIMIZE = 0xF030;
} // namespace SysCommand

// Custom drawing of a list row: the stage asked about and the colours the handler chooses.
struct CustomDrawRequest {
    static constexpr int CDDS_PREPAINT = 0x1;
    static constexpr int CDDS_ITEMPREPAINT = 0x10001;
    static constexpr int CDRF_DODEFAULT = 0x0;
    static constexpr int CDRF_NOTIFYITEMDRAW = 0x20;

    int stage = CDDS_PREPAINT;
    unsigned textColour = 0;       // 0x00BBGGRR
    unsigned backgroundColour = 0; // 0x00BBGGRR
    bool coloursSet = false;
};

// What one event carries; each handler reads the fields its event fills.
struct MessageArgs {
    unsigned command = 0;           // SysCommand
    int timerId = 0;                // Timer
    int row = -1;                   // list notifications: the row, -1 for none
    int delta = 0;                  // UDN_DELTAPOS
    QPoint point;                   // LButtonDblClk and NM_RCLICK: window coordinates / global position
    unsigned flags = 0;             // LButtonDblClk
    std::vector<std::string> files; // DropFiles: local paths
    CustomDrawRequest* customDraw = nullptr; // NM_CUSTOMDRAW
    long long result = 0;                    // the notification's result
};

// The RGB(r, g, b) colour value, laid out 0x00BBGGRR.
constexpr unsigned RGB(unsigned r, unsigned g, unsigned b) {
    return r | (g << 8) | (b << 16);
}
