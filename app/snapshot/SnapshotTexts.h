// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// What Snapshot, Print Image and File Save show and name.

// A text in the user's two languages; the Chinese one is for a Chinese (China) locale.
struct LocalizedText {
    const char* english;
    const char* chinese;
    const char* In(bool chineseLocale) const { return chineseLocale ? chinese : english; }
};

inline constexpr LocalizedText kSnapshotFilter{"Bitmap files(*.bmp)|*.bmp||", "位图文件(*.bmp)|*.bmp||"};
inline constexpr LocalizedText kOutputFileFailed{"Failed to create output file", "无法创建输出文件"};
inline constexpr const char* kSnapshotFailedCaption = "Rovana";
inline constexpr const char* kSnapshotSuffix = "bmp";
inline constexpr const char* kMovieCopyFilter = "Movie File(*.mov)|*.mov|All File(*.*)|*.*||";
inline constexpr const char* kPrintDocumentName = "Print Window";
inline constexpr LocalizedText kNoPrinter{"No printer is set up.", "未设置打印机。"};
inline constexpr LocalizedText kCopyNotMade{"The copy was not made.", "未保存副本。"};
inline constexpr LocalizedText kFileExists{"The file already exists:", "文件已存在："};

// "Failed to create output file", then on a line of its own where and why: a folder the
// user may not write to and a full disk need different remedies.
inline std::string OutputFileFailedText(bool chineseLocale, const std::string& path, int error) {
    return std::string(kOutputFileFailed.In(chineseLocale)) + "\n" + path + ": " + std::strerror(error);
}

// Why File Save made no copy. A name that is taken is the common case: the copy never
// replaces a file, so the user hears which one stands in the way.
inline std::string CopyNotMadeText(bool chineseLocale, const std::string& target, int error) {
    if (error == EEXIST)
        return std::string(kFileExists.In(chineseLocale)) + "\n" + target + "\n" +
               kCopyNotMade.In(chineseLocale);
    return std::string(kCopyNotMade.In(chineseLocale)) + "\n" + target + ": " + std::strerror(error);
}

// The name the next snapshot dialog proposes, "snapshot000.bmp" for 0; the counter moves on
// whatever the user then does (past the largest value it wraps, as a 32-bit count does).
inline std::string TakeSnapshotName(std::int32_t& counter) {
    char name[32];
    std::snprintf(name, sizeof name, "snapshot%03d.bmp", int(counter));
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
    return name;
}
