// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the window's commands ask of the user: message boxes in the program's name.
class IUserPrompt {
public:
    // An information box with OK.
    virtual void Inform(const std::string& text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool Confirm(const std::string& question) = 0;
    // An error box with its own caption.
    virtual void ReportError(const std::string& caption, const std::string& text) = 0;

protected:
    ~IUserPrompt() = default;
};

// The file dialogs; nothing when the user cancels.
class IFileChooser {
public:
    // The movies chosen in the open dialog, in the dialog's order.
    virtual std::vector<std::string> ChooseMoviesToOpen() = 0;
    // Where a snapshot goes, proposedName filled in; an existing file is replaced only when
    // the user agreed to it.
    virtual std::optional<std::string> ChooseSnapshotFile(const std::string& proposedName) = 0;
    // The name a copy of the playing movie is saved under.
    virtual std::optional<std::string> ChooseCopyTarget() = 0;

protected:
    ~IFileChooser() = default;
};

// Prints a captured frame (a packed bitmap) once the user has chosen a printer.
class IFramePrinter {
public:
    virtual void PrintFrame(const std::uint8_t* dib, std::size_t size) = 0;

protected:
    ~IFramePrinter() = default;
};

// The playlist's view as the commands select in it.
class IPlayListSelection {
public:
    // The first selected row, -1 when none is.
    virtual int GetFirstSelectedRow() = 0;
    virtual void SelectAll() = 0;

protected:
    ~IPlayListSelection() = default;
};
