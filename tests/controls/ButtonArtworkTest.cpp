// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/BitmapResources.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The bitmap resources the player window's buttons name, with their sizes.
TEST(ButtonArtwork, EveryBitmapHasItsSizeAndTwentyFourBitsPerPixel) {
    struct Bitmap {
        int id, width, height;
    };
    const Bitmap bitmaps[] = {
        {172, 69, 45},  {171, 69, 45},  {170, 69, 45},  {173, 50, 22}, {150, 58, 61}, {151, 58, 61},
        {147, 57, 61},  {148, 57, 61},  {144, 59, 61},  {145, 59, 61}, {135, 54, 61}, {136, 54, 61},
        {160, 64, 61},  {159, 64, 61},  {162, 63, 61},  {163, 63, 61}, {165, 62, 61}, {166, 62, 61},
        {156, 35, 37},  {157, 35, 37},  {154, 35, 37},  {155, 35, 37}, {273, 58, 61}, {274, 58, 61},
        {167, 198, 28}, {169, 198, 28}, {168, 198, 28},
    };
    for (const Bitmap& b : bitmaps) {
        const QString path = BitmapResourcePath(b.id);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << b.id;
        // Reads the 14-byte file header and the start of the info header; the bits-per-pixel field
        // sits in bytes 28 and 29, so all 30 bytes must be present before they are indexed.
        const QByteArray header = file.read(30);
        ASSERT_EQ(header.size(), 30) << b.id;
        EXPECT_TRUE(header.startsWith("BM")) << b.id;
        // Joins the two bytes low byte first, as BMP stores them little-endian; 24 means three
        // bytes per pixel with no palette.
        EXPECT_EQ(static_cast<unsigned char>(header[28]) | static_cast<unsigned char>(header[29]) << 8, 24)
            << b.id;

        // Loads the file through Qt's image reader, as the buttons do, so the size checked is the
        // one a button would get.
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << b.id;
        EXPECT_EQ(image.width(), b.width) << b.id;
        EXPECT_EQ(image.height(), b.height) << b.id;
    }
}

TEST(ButtonArtwork, IdsOfTheTextOnlyButtonsNameNoBitmap) {
    // None of these ids may have a file behind its path; SkinButton's tests use them for buttons
    // that show only their text.
    for (int id : {134, 138, 139, 140, 141, 142, 143, 152, 153})
        EXPECT_FALSE(QFile::exists(BitmapResourcePath(id))) << id;
}

TEST(ButtonArtwork, IdIsTakenAsSixteenBits) {
    // Only the low 16 bits of the id make the name: 0x10000 + 150 wraps to 150 and -1 to 65535, so
    // ids that differ only above bit 15 share one bitmap.
    EXPECT_EQ(BitmapResourcePath(172), QStringLiteral(":/bitmaps/172.bmp"));
    EXPECT_EQ(BitmapResourcePath(0x10000 + 150), QStringLiteral(":/bitmaps/150.bmp"));
    EXPECT_EQ(BitmapResourcePath(-1), QStringLiteral(":/bitmaps/65535.bmp"));
}

} // namespace
