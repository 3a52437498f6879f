// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot file as other programs see it: Qt's image reader and ImageMagick (where
// installed) read back the very picture that was captured.
#include "app/snapshot/BitmapFile.h"
#include "tests/app/snapshot/DibFixture.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(BitmapReadbackTest, QtReadsBackEveryPixel) {
    TempDir dir;
    for (const DibSpec& spec : DibTable()) {
        SCOPED_TRACE(spec.Name());
        const TestDib dib(spec);
        const std::string path = WriteTestBitmap(dir.path(), spec, dib);
        ASSERT_FALSE(path.empty());
        const QImage image(QString::fromStdString(path), "BMP");
        ASSERT_EQ(image.size(), QSize(spec.width, spec.height));
        int wrong = 0;
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x) {
                const Rgb c = dib.Colour(x, y);
                const QColor read = image.pixelColor(x, y);
                wrong += Rgb{read.red(), read.green(), read.blue()} != c;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(BitmapReadbackTest, ImageMagickReadsItAsTheSameBitmap) {
    const QString identify = QStandardPaths::findExecutable("identify");
    if (identify.isEmpty())
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    TempDir dir;
    for (const DibSpec& spec : DibTable()) {
        SCOPED_TRACE(spec.Name());
        const TestDib dib(spec);
        const std::string path = WriteTestBitmap(dir.path(), spec, dib);
        ASSERT_FALSE(path.empty());
        // BMP3: the bitmap file of the 40-byte info header. %k counts the distinct colours, so
        // every pixel is decoded.
        QProcess process;
        process.start(identify, {"-format", "%m %w %h %k", QString::fromStdString(path)});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        std::set<std::tuple<int, int, int>> colours;
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x) {
                const Rgb c = dib.Colour(x, y);
                colours.insert({c.r, c.g, c.b});
            }
        EXPECT_EQ(process.readAllStandardOutput().trimmed().toStdString(),
                  "BMP3 " + std::to_string(spec.width) + " " + std::to_string(spec.height) + " " +
                      std::to_string(colours.size()));
    }
}

} // namespace
