// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/snapshot/SnapshotTexts.h"

// What the offer to repair a movie cut short shows, in the user's two languages.
inline constexpr LocalizedText kRepairQuestion{
    "This movie was cut short, probably by a power loss. Repair a copy?",
    "此影片录制时被意外中断，可能是由于断电。是否修复一个副本？"};
inline constexpr LocalizedText kRepairProgress{"Repairing a copy of the movie...", "正在修复影片的副本……"};
inline constexpr LocalizedText kRepairCancel{"Cancel", "取消"};
inline constexpr LocalizedText kRepairFailed{"The movie could not be repaired: ", "无法修复此影片："};
// %1 the path the copy cannot take, %2 the system's reason.
inline constexpr LocalizedText kRepairPlaceQuestion{
    "The repaired copy cannot be saved as\n%1:\n%2.\n\nSave it somewhere else?",
    "无法将修复的副本保存为\n%1：\n%2。\n\n是否保存到其他位置？"};
inline constexpr LocalizedText kRepairSaveTitle{"Save the Repaired Copy", "保存修复的副本"};
