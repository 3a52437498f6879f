// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The frame on paper: where it goes on the page, what a real PDF print queue makes of it
// (read back with poppler's pdfimages), and what the user hears when no printer is set up.
#include "app/snapshot/FramePrinter.h"

#include "app/snapshot/FrameOutput.h"
#include "tests/app/window/ModalScript.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TEST(FramePrinterTest, TheWholeFrameSpansThePrintableWidthInItsOwnProportions) {
    const struct {
        QSize frame, printable;
        QRect place;
    } rows[] = {
        {{1920, 1080}, {9600, 13600}, {0, 0, 9600, 5400}}, // a camera's 16:9 on A4 at 1200 dpi
        {{640, 480}, {4800, 6800}, {0, 0, 4800, 3600}},
        {{1280, 800}, {1000, 1000}, {0, 0, 1000, 625}},     // larger than the page: scaled down whole
        {{100, 100}, {900, 1300}, {0, 0, 900, 900}},        // smaller: scaled up
        {{200, 800}, {900, 1300}, {287, 0, 325, 1300}},     // too tall for full width: full height
        {{1920, 1080}, {13600, 9600}, {0, 0, 13600, 7650}}, // landscape paper
        {{0, 480}, {900, 1300}, {}},
        {{640, 480}, {0, 0}, {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FramePlacement(row.frame, row.printable), row.place)
            << row.frame.width() << "x" << row.frame.height();
}

// Four colours in four quadrants, and a black column at the right edge: a frame cut short
// on the right loses it.
QImage TestFrame(QSize size) {
    QImage frame(size, QImage::Format_RGB32);
    const int w = size.width() / 2, h = size.height() / 2;
    QPainter painter(&frame);
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::blue);
    painter.fillRect(0, h, w, size.height() - h, Qt::green);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    painter.fillRect(size.width() - size.width() / 16, 0, size.width() / 16, size.height(), Qt::black);
    return frame;
}

// One line of `pdfimages -list`: the image's pixels and its resolution on the page, which
// give its printed size.
struct PdfImage {
    int width = 0, height = 0;
    double xPpi = 0, yPpi = 0;
    double WidthPt() const { return width / xPpi * 72; }
    double HeightPt() const { return height / yPpi * 72; }
};

std::vector<PdfImage> ImagesOf(const fs::path& pdf) {
    QProcess list;
    list.start("pdfimages", {"-list", QString::fromStdString(pdf.string())});
    std::vector<PdfImage> images;
    if (!list.waitForFinished(60000) || list.exitCode() != 0)
        return images;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    std::istringstream lines(list.readAllStandardOutput().toStdString());
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page, num, type, color, comp, bpc, enc, interp, object, id;
        PdfImage image;
        if (fields >> page >> num >> type >> image.width >> image.height >> color >> comp >> bpc >> enc >>
                interp >> object >> id >> image.xPpi >> image.yPpi &&
            type == "image")
            images.push_back(image);
    }
    return images;
}

bool QueueIsIdle(const QString& printer) {
    QProcess lpstat;
    lpstat.start("lpstat", {"-o", printer});
    return lpstat.waitForFinished(10000) && lpstat.exitCode() == 0 &&
           lpstat.readAllStandardOutput().trimmed().isEmpty();
}

fs::path WaitForPdf(const fs::path& folder, const std::string& name, const QString& printer) {
    const QDeadlineTimer deadline(90000);
    while (!deadline.hasExpired()) {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".pdf" &&
                entry.path().filename().string().find(name) != std::string::npos && QueueIsIdle(printer))
                return entry.path();
        QTest::qWait(200);
    }
    return {};
}

// Printed through the PDF queue that scripts/test.sh starts (scripts/pdf-print-queue.sh).
TEST(FramePrinterTest, APdfQueuePrintsTheWholeFrameAcrossThePrintableWidth) {
    const char* queue = std::getenv("ROVANA_PDF_PRINTER");
    const char* output = std::getenv("ROVANA_PDF_OUTPUT");
    if (!queue || !output)
        GTEST_SKIP() << "no PDF print queue: scripts/test.sh starts one with scripts/pdf-print-queue.sh";
    const QString printerName = QString::fromUtf8(queue);
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(printerName));
    for (const QSize size : {QSize(1280, 720), QSize(640, 480), QSize(200, 800)}) {
        const std::string name = "frame" + std::to_string(size.width()) + "x" + std::to_string(size.height());
        SCOPED_TRACE(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(printerName);
        printer.setDocName(QString::fromStdString(name));
        ASSERT_TRUE(PrintFrame(printer, TestFrame(size)));
        const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);

        const fs::path pdf = WaitForPdf(output, name, printerName);
        ASSERT_FALSE(pdf.empty()) << "no PDF came out of the queue";
        const std::vector<PdfImage> images = ImagesOf(pdf);
        ASSERT_EQ(images.size(), 1u);
        const PdfImage& image = images[0];
        // The whole frame, in its own proportions, on the page as on the screen.
        EXPECT_NEAR(double(image.width) / image.height, double(size.width()) / size.height(), 0.01)
            << image.width << "x" << image.height;
        EXPECT_NEAR(image.WidthPt() / image.HeightPt(), double(size.width()) / size.height(), 0.02);
        if (double(size.height()) / size.width() * printable.width() <= printable.height())
            EXPECT_NEAR(image.WidthPt(), printable.width(), 2.0)
                << "printable " << printable.width() << " pt";
        else
            EXPECT_NEAR(image.HeightPt(), printable.height(), 2.0)
                << "printable " << printable.height() << " pt";
        fs::remove(pdf);
    }
}

// The check runs in a child of this test whose printing system knows no scheduler, so that
// the machine's own printers (or the test queue) are not seen.
TEST(FramePrinterTest, WithoutAPrinterTheUserIsToldSo) {
    if (!qEnvironmentVariableIsSet("ROVANA_NO_PRINTER_CHILD")) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ROVANA_NO_PRINTER_CHILD", "1");
        environment.insert("CUPS_SERVER", "/nonexistent/cups.sock");
        environment.remove("PRINTER");
        environment.remove("LPDEST");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=FramePrinterTest.WithoutAPrinterTheUserIsToldSo"});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty());
    QWidget window;
    window.show();
    CFramePrinter printer(&window);
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    ModalScript script({[&](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            text = box->text();
            caption = box->windowTitle();
            icon = box->icon();
            PressButton(box, QMessageBox::Ok);
        } else {
            CancelDialog(dialog);
        }
    }});
    const std::vector<std::uint8_t> dib = [] {
        // A 2 x 2 frame of 32 bits: the header and four black pixels.
        std::vector<std::uint8_t> bytes(40 + 16, 0);
        bytes[0] = 40, bytes[4] = 2, bytes[8] = 2, bytes[12] = 1, bytes[14] = 32;
        return bytes;
    }();
    printer.PrintFrame(dib.data(), dib.size());
    EXPECT_EQ(script.seen(), 1) << "one message, no print dialog";
    EXPECT_EQ(text, "No printer is set up.");
    EXPECT_EQ(caption, "Rovana");
    EXPECT_EQ(icon, QMessageBox::Warning);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
