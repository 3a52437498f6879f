#include "app/window/AboutBox.h"

#include "app/window/DialogBuilder.h"
#include "res/DialogTemplate.h"

#include <QPushButton>

CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent) {
    const DialogTemplate& dialog = AboutDialogTemplate();
    setWindowTitle(QString::fromUtf8(dialog.caption));
    const PixelRect size = DialogUnitsToPixels(0, 0, dialog.cx, dialog.cy);
    setFixedSize(size.w, size.h);
    const DialogControls controls = CreateDialogControls(dialog, this);
    if (auto* ok = qobject_cast<QPushButton*>(controls.Item(kDialogOk)))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
