// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Whether a replacement waits for the disk. kSynced, for what the user asked to save: the
// new file is on the disk before it takes the target's name, and the name before Commit
// returns, so a power cut never leaves an empty or vanished file behind a "saved". kScratch,
// for a file the program writes again whenever it needs it (the player's map page): no wait.
enum class FileDurability { kSynced, kScratch };

// Writes a file whole or not at all. The bytes go to a new file beside the target, which
// takes the target's place (rename) only when every write and the close succeeded; on any
// failure, or when Commit is never called, the new file is removed and the target stays as
// it was, byte for byte. A target that exists and is not a regular file (a folder, a FIFO,
// a device) is refused without being opened; a symbolic link keeps pointing where it did,
// and the file it names is replaced.
class CFileReplacement {
public:
    explicit CFileReplacement(const std::string& target, FileDurability durability = FileDurability::kSynced);
    ~CFileReplacement();
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // False when the new file could not be made; Error() says why.
    bool IsOpen() const { return m_fd >= 0; }
    // Appends bytes; a failure is kept and reported by Commit.
    void Write(std::string_view bytes);
    // Closes the new file and puts it in the target's place. False, with the target
    // untouched, when anything failed since the start. Synced, also false when the folder
    // could not record the new name: the new file is then in the target's place, but a
    // power cut could still take it back.
    bool Commit();
    // The errno value of the first failure, 0 when there was none.
    int Error() const { return m_error; }

private:
    void Fail(int error);
    void Discard();

    std::string m_target;
    std::string m_temporary;
    FileDurability m_durability;
    int m_fd = -1;
    int m_error = 0;
};
