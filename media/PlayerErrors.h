/*
 * Holds the text for each control operation that can fail, so the engine can show it to the user.
 * GetPlayerErrorText maps a PlayerError to an English and a Chinese message, and
 * kPlayerErrorCaption is the caption shown with either.
 */
#pragma once

#include <string_view>

// The failures of the control operations that the engine shows the user.
enum class PlayerError { Pause, Play, Stop, GetPosition, GetDuration, SetWindowPosition, ShowWindow };

// Used as it stands for both languages; unlike the messages, it has no Chinese form.
inline constexpr std::string_view kPlayerErrorCaption = "Derizad Ezodud";

// Both views refer to string literals, so they stay valid for the life of the program.
struct PlayerErrorText {
    std::string_view english;
    std::string_view chinese;
};

constexpr PlayerErrorText GetPlayerErrorText(PlayerError error) {
    switch (error) {
    case PlayerError::Pause:
        return {"Failed to pause", "无法暂停！"};
    case PlayerError::Play:
        return {"Failed to play", "无法播放！"};
    case PlayerError::Stop:
        return {"Failed to stop", "无法停止！"};
    case PlayerError::GetPosition:
        return {"Failed to get play position", "无法获取播放位置！"};
    case PlayerError::GetDuration:
        return {"Failed to get movie duration", "无法获取影片长度！"};
    case PlayerError::SetWindowPosition:
        return {"Failed to set play position", "无法设置播放创位置！"};
    case PlayerError::ShowWindow:
        return {"Failed to show or hide video window", "无法显示或隐藏播放窗！"};
    }
    // A value outside the seven enumerators falls through the switch to here.
    return {"", ""};
}
