// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Every way the engine's media back end can fail, in one enum. The first group are the
// failures the engine shows the user (each with its text in English and Chinese); the others
// are results the engine acts on without a word: a movie that will not open, a seek or a
// window request refused.
enum class MediaError {
    None,
    // Shown to the user.
    Pause,
    Play,
    Stop,
    GetPosition,
    GetDuration,
    SetWindowPosition,
    ShowWindow,
    // Why a movie did not open.
    FileNotFound,     // nothing at that path
    NotAFile,         // a folder or a device
    NoPermission,     // a file this process may not read
    EmptyFile,        // a file of no bytes
    CutShort,         // a camera's movie whose recording was cut off: its index is missing
    NotAMovie,        // no known container or codec in the file
    NoPlayableStream, // streams were found, but none could be played
    TimedOut,         // the file did not give up its streams or first frame in time
    // Anything else that was asked and refused.
    InvalidArgument,
    Refused,
};

inline constexpr std::string_view kPlayerErrorCaption = "Derizad Ezodud";

struct PlayerErrorText {
    std::string_view english;
    std::string_view chinese;
};

// The text shown for a failure; empty for those the engine does not show.
constexpr PlayerErrorText GetPlayerErrorText(MediaError error) {
    switch (error) {
    case MediaError::Pause:
        return {"Failed to pause", "无法暂停！"};
    case MediaError::Play:
        return {"Failed to play", "无法播放！"};
    case MediaError::Stop:
        return {"Failed to stop", "无法停止！"};
    case MediaError::GetPosition:
        return {"Failed to get play position", "无法获取播放位置！"};
    case MediaError::GetDuration:
        return {"Failed to get movie duration", "无法获取影片长度！"};
    case MediaError::SetWindowPosition:
        return {"Failed to set play position", "无法设置播放创位置！"};
    case MediaError::ShowWindow:
        return {"Failed to show or hide video window", "无法显示或隐藏播放窗！"};
    default:
        return {"", ""};
    }
}

// The movie itself is at fault: opening it again the same way fails the same way.
constexpr bool IsCausedByTheFile(MediaError error) {
    switch (error) {
    case MediaError::FileNotFound:
    case MediaError::NotAFile:
    case MediaError::NoPermission:
    case MediaError::EmptyFile:
    case MediaError::CutShort:
    case MediaError::NotAMovie:
    case MediaError::NoPlayableStream:
        return true;
    default:
        return false;
    }
}
