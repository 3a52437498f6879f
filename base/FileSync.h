// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A file the user asked for is on the disk, not only in the page cache, before the program
// says it was written: a power cut after "saved" must not leave an empty file (the data
// was never written back) or none at all (the rename was never written to the folder).
// The order that makes a new name durable: SyncFile on the written file before it gets
// its name, SyncFolderOf the name after.

// Waits until the file's bytes and size are on the disk. Returns 0, or the errno value
// of the failure (EIO, ENOSPC when writing back found the disk full): the file must then
// be taken as not written.
int SyncFile(int fd);

// Waits until the folder that holds path (its last part removed, "." for a bare name)
// records the names made or renamed in it. Returns 0, or the errno value of the failure.
int SyncFolderOf(const std::string& path);
