#include "MessageBoxReporter.h"

#include <QMessageBox>
#include <QString>

bool IsChineseChinaLocale(const QLocale& locale) {
    return locale.language() == QLocale::Chinese && locale.territory() == QLocale::China;
}

bool MessageBoxReporter::IsChineseLocale() const {
    return IsChineseChinaLocale(QLocale::system());
}

int MessageBoxReporter::ShowError(const std::string& caption, const std::string& text) {
    // No owner window: the box stands on its own, as the reports come from the engine.
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.exec();
    return IDOK;
}
