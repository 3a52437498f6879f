// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playback/CommandPorts.h"

class QWidget;

// The commands' file dialogs on the player's own dialogs: the open dialog for movies, the
// snapshot's save dialog over the window and the copy's save dialog.
class CFileChooser final : public IFileChooser {
public:
    explicit CFileChooser(QWidget* window) : m_window(window) {}

    std::vector<std::string> ChooseMoviesToOpen() override;
    std::optional<std::string> ChooseSnapshotFile(const std::string& proposedName) override;
    std::optional<std::string> ChooseCopyTarget() override;

private:
    QWidget* m_window;
};
