// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playback/CommandPorts.h"

#include <optional>
#include <string>
#include <vector>

// The user as the commands' dialogs meet them: answers set by the test, every question
// and report noted.
struct FakeUser final : IUserPrompt, IFileChooser, IFramePrinter, IPlayListSelection {
    // Answers.
    bool confirms = true;
    std::vector<std::string> moviesToOpen;
    std::optional<std::string> snapshotFile, copyTarget;
    int selectedRow = -1;

    // What was asked and shown.
    std::vector<std::string> informed, questions, errors, proposedNames;
    int copyDialogs = 0, selectAlls = 0;
    std::vector<std::size_t> printedSizes;

    void Inform(const std::string& text) override { informed.push_back(text); }
    bool Confirm(const std::string& question) override {
        questions.push_back(question);
        return confirms;
    }
    void ReportError(const std::string& caption, const std::string& text) override {
        errors.push_back(caption + ": " + text);
    }
    std::vector<std::string> ChooseMoviesToOpen() override { return moviesToOpen; }
    std::optional<std::string> ChooseSnapshotFile(const std::string& proposedName) override {
        proposedNames.push_back(proposedName);
        return snapshotFile;
    }
    std::optional<std::string> ChooseCopyTarget() override {
        ++copyDialogs;
        return copyTarget;
    }
    void PrintFrame(const std::uint8_t*, std::size_t size) override { printedSizes.push_back(size); }
    int GetFirstSelectedRow() override { return selectedRow; }
    void SelectAll() override { ++selectAlls; }
};
