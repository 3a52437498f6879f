// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// A file written beside its target under a temporary name and put in its place only when
// complete and on the disk, never over a file that exists. Whatever fails, or is never
// committed, is removed: only what this wrote.
class CNewMovieFile {
public:
    explicit CNewMovieFile(const std::string& target);
    ~CNewMovieFile();
    CNewMovieFile(const CNewMovieFile&) = delete;
    CNewMovieFile& operator=(const CNewMovieFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Error() const { return m_error; }
    // Where the file is until it is committed: to read back what was written.
    const std::string& TemporaryPath() const { return m_temporary; }

    bool Write(const void* bytes, std::size_t size);
    // Writes over bytes already written, at offset.
    bool WriteAt(std::uint64_t offset, const void* bytes, std::size_t size);
    // Copies size bytes from fromFd at offset, in the kernel where it can.
    bool CopyFrom(int fromFd, std::uint64_t offset, std::uint64_t size, const std::atomic<bool>* cancel,
                  const std::function<void(std::uint64_t)>& copied);
    // Takes back the last bytes written: the file ends bytes earlier, and writing goes on
    // from there.
    bool CutBack(std::uint64_t bytes);
    // Waits until the file is on the disk, closes it and gives it the target's name, and
    // waits until the folder holds the name; false (EEXIST when the name was taken
    // meanwhile, EIO or ENOSPC when the disk failed to take the bytes) with the file removed.
    bool Commit();

private:
    bool Fail(int error);

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    int m_error = 0;
};
