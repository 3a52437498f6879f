// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

// A camera card: a small FAT image mounted on a folder, where names are looked up without
// regard to case, so AMBA0001.MOV and amba0001.mov are one file. Made only when the test
// runs as root and the kernel mounts FAT images; otherwise whyNot() says why not.
class VfatCard {
public:
    explicit VfatCard(const std::filesystem::path& work)
        : m_image(work / "card.img"), m_folder(work / "card") {
        std::filesystem::create_directories(m_folder);
        if (geteuid() != 0) {
            m_whyNot = "mounting a FAT card image needs root";
            return;
        }
        const std::string make = "truncate -s 4M '" + m_image.string() + "' && mkfs.vfat -n CARD '" +
                                 m_image.string() + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) {
            m_whyNot = "mkfs.vfat (dosfstools) could not make a FAT image";
            return;
        }
        const std::string mount =
            "mount -o loop '" + m_image.string() + "' '" + m_folder.string() + "' 2>/dev/null";
        if (std::system(mount.c_str()) != 0) {
            m_whyNot = "this kernel does not mount a FAT image (no vfat or no loop device)";
            return;
        }
        m_mounted = true;
    }
    ~VfatCard() {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove(m_image, ec);
    }
    VfatCard(const VfatCard&) = delete;
    VfatCard& operator=(const VfatCard&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& whyNot() const { return m_whyNot; }
    const std::filesystem::path& folder() const { return m_folder; }
    // Writes a small file on the card; returns its path.
    std::string Write(const std::string& name) const {
        const std::string path = (m_folder / name).string();
        std::ofstream(path) << "movie";
        return path;
    }

private:
    std::filesystem::path m_image;
    std::filesystem::path m_folder;
    bool m_mounted = false;
    std::string m_whyNot;
};
