// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/OpenFailureText.h"

namespace {

struct Reason {
    const char* english;
    const char* chinese;
};

// Any error without a case of its own falls to the default reason. That includes None and
// CutShort, which OpenFailureText turns away before calling this.
Reason ReasonFor(MediaError error) {
    switch (error) {
    case MediaError::FileNotFound:
        return {"there is no such file", "文件不存在"};
    case MediaError::NotAFile:
        return {"it is a folder or a device, not a file", "这不是文件，而是文件夹或设备"};
    case MediaError::NoPermission:
        return {"you have no permission to read it", "没有读取权限"};
    case MediaError::EmptyFile:
        return {"the file is empty", "文件是空的"};
    case MediaError::NotAMovie:
        return {"it is not a movie", "这不是影片文件"};
    case MediaError::NoPlayableStream:
        return {"it has no picture or sound that can be played", "没有可以播放的画面或声音"};
    case MediaError::TimedOut:
        return {"it gave no picture in time", "读取超时，没有画面"};
    default:
        return {"it cannot be played", "无法播放"};
    }
}

} // namespace

std::string OpenFailureText(MediaError error, const std::string& path, bool chinese) {
    // These two give no message at all, so a caller can treat an empty result as "nothing to
    // report".
    if (error == MediaError::None || error == MediaError::CutShort)
        return {};
    const Reason reason = ReasonFor(error);
    // The path is put in unchanged. For example, FileNotFound with "a.mp4" in English reads:
    // Cannot open "a.mp4": there is no such file.
    if (chinese)
        return "无法打开“" + path + "”：" + reason.chinese + "。";
    return "Cannot open \"" + path + "\": " + reason.english + ".";
}
