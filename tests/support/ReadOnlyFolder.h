// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>

// A folder where no file can be made: when the test runs as root (root writes through any
// permission bits) a read-only tmpfs mounted there, or with keepContents the folder itself
// bound read-only over itself; else a folder without write permission.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder, bool keepContents = false)
        : m_folder(std::move(folder)) {
        std::filesystem::create_directories(m_folder);
        if (geteuid() == 0 && keepContents) {
            m_mounted = ::mount(m_folder.c_str(), m_folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
            if (m_mounted)
                ::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        } else if (geteuid() == 0)
            m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
        else
            std::filesystem::permissions(m_folder, std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_exec);
    }
    ~ReadOnlyFolder() {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
        else
            std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }
    // False when files can be made there after all (as root, when a mount was refused).
    bool ready() const { return ::access(m_folder.c_str(), W_OK) != 0; }

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};
