#pragma once

#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>

// A folder where no file can be made: a read-only tmpfs mounted there when the test runs as
// root (root writes through any permission bits), else a folder without write permission.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {
        std::filesystem::create_directories(m_folder);
        if (geteuid() == 0)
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
    // False when running as root and the mount was refused: nothing stops root writing.
    bool ready() const { return m_mounted || geteuid() != 0; }

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};
