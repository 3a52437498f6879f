#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>

class QPrinter;
class QWidget;

// The window side of Snapshot, Print Image and File Save: Qt's own save dialog (not the
// desktop's native one, so it behaves alike everywhere) and the printed frame.

struct SaveDialogRequest {
    const char* filter;            // classic "text|patterns|...||" form
    QString proposedName;          // empty for none
    QString defaultSuffix;         // added to a name typed without one; empty for none
    bool confirmOverwrite = false; // ask before an existing file is chosen
};

// Runs the save dialog modally; the chosen path, or an empty string when cancelled.
QString AskSaveFileName(QWidget* parent, const SaveDialogRequest& request);

// A captured packed bitmap as an image, read by Qt's own bitmap reader behind the same file
// header that a snapshot file gets; null when the buffer is no bitmap.
QImage PackedDibToImage(const std::uint8_t* dib, std::size_t size);

// Prints the frame at one printer pixel per frame pixel from the page's top-left corner,
// cut to clip (the window's client size). False when the document could not be started.
bool PrintFrame(QPrinter& printer, const QImage& frame, QSize clip);
