// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Rebuilds a movie cut short by a power loss from its media data and a whole movie of the
// same camera with the same settings. The cut file is only read; the repaired copy is a new
// file that never replaces an existing one.

struct RepairOptions {
    // 0..1 as the work goes on; called on the repairing thread.
    std::function<void(double)> progress;
    // Set from any thread to stop; the copy is then removed.
    const std::atomic<bool>* cancel = nullptr;
};

struct RepairReport {
    bool ok = false;
    bool cancelled = false;
    std::string reason;         // why it failed
    std::uint64_t pictures = 0; // video samples in the copy
    std::uint64_t keyPictures = 0;
    std::uint64_t audioSamples = 0;
    std::uint64_t gpsBlocks = 0;
    double seconds = 0; // the copy's video length
    std::string note;   // what was left out, if anything
};

RepairReport RepairMovie(const std::string& broken, const std::string& reference, const std::string& out,
                         const RepairOptions& options = {});

// True when reference is a whole movie whose tracks describe the start of broken's data;
// reason says why not.
bool ReferenceMatches(const std::string& broken, const std::string& reference, std::string* reason);

// The movies in broken's folder with its extension (in any case), nearest in name first.
std::vector<std::string> ReferenceCandidates(const std::string& broken);

// The first candidate that matches; empty with the reason when none does.
std::string ChooseReference(const std::string& broken, std::string* reason);

// "FOLDER/NAME-repaired.EXT" for "FOLDER/NAME.EXT".
std::string RepairedMovieName(const std::string& broken);
