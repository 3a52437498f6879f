// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// A small ext4 file system of its own, mounted at folder(), that shows what a power cut
// would leave of the files written to it: AfterPowerCut reads a file from a copy of the
// disk as it is at that moment, its journal replayed as the next mount would (e2fsck),
// through debugfs. Only what was synced is on the disk by then: the journal is committed
// every five minutes instead of every five seconds (commit=300), and ext4's early write-back
// of a file renamed over another is off (noauto_da_alloc), so nothing gets there by chance
// while a test runs. Needs root (a loop mount) and e2fsprogs; ready() says whether it is there.
//
// A failing one takes every write into the page cache, as a dying disk does, and fails its
// writing back (fsync reports ENOSPC): its image lies sparse on a tmpfs that is full.
class PowerCutDisk {
public:
    enum Kind { kWorking, kFailing };

    explicit PowerCutDisk(std::filesystem::path place, Kind kind = kWorking) : m_place(std::move(place)) {
        std::filesystem::create_directories(m_place / "mnt");
        std::filesystem::create_directories(m_place / "backing");
        if (geteuid() != 0)
            return;
        if (kind == kFailing) {
            m_backingMounted = ::mount("tmpfs", (m_place / "backing").c_str(), "tmpfs", 0, "size=4m") == 0;
            if (!m_backingMounted)
                return;
        }
        const std::filesystem::path image = m_place / "backing/disk.img";
        std::ofstream(image, std::ios::binary).close();
        std::filesystem::resize_file(image, 32 << 20);
        if (!Run("mkfs.ext4 -q -F -E lazy_itable_init=1,lazy_journal_init=1,nodiscard " + Quote(image)))
            return;
        if (kind == kFailing) {
            std::ofstream filler(m_place / "backing/filler", std::ios::binary);
            const std::string block(4096, '\0');
            while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
            }
        }
        m_mounted = Run("mount -o loop,commit=300,noauto_da_alloc,noinit_itable " + Quote(image) + " " +
                        Quote(folder()));
    }
    ~PowerCutDisk() {
        if (m_mounted)
            ::umount2(folder().c_str(), MNT_DETACH);
        if (m_backingMounted)
            ::umount2((m_place / "backing").c_str(), MNT_DETACH);
    }
    PowerCutDisk(const PowerCutDisk&) = delete;
    PowerCutDisk& operator=(const PowerCutDisk&) = delete;

    bool ready() const { return m_mounted; }
    std::filesystem::path folder() const { return m_place / "mnt"; }

    // The file at relative (to folder()) as the disk would hold it after a power cut now;
    // none when the cut would lose its name.
    std::optional<std::string> AfterPowerCut(const std::string& relative) const {
        const std::filesystem::path cut = m_place / "cut.img";
        const std::filesystem::path out = m_place / "out";
        std::filesystem::copy_file(m_place / "backing/disk.img", cut,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(out);
        // e2fsck: 1 when it replayed or mended something, as after any power cut.
        const int fsck = std::system(("e2fsck -fy " + Quote(cut) + " >/dev/null 2>&1").c_str());
        if (!WIFEXITED(fsck) || WEXITSTATUS(fsck) > 1)
            return std::nullopt;
        Run("debugfs -R " + Quote("dump /" + relative + " " + out.string()) + " " + Quote(cut));
        if (!std::filesystem::exists(out))
            return std::nullopt;
        std::ifstream in(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static std::string Quote(const std::filesystem::path& text) { return "'" + text.string() + "'"; }
    static bool Run(const std::string& command) {
        const int status = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::filesystem::path m_place;
    bool m_backingMounted = false;
    bool m_mounted = false;
};
