# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A command timed to its end, and the page cache emptied before it: what the GPS
benchmarks share."""

import subprocess
import time


def drop_caches():
    """Empties the page cache (needs root), so that the next read comes from the disk."""
    subprocess.run(["sync"])
    with open("/proc/sys/vm/drop_caches", "w") as f:
        f.write("3\n")


def timed(args, stderr=subprocess.STDOUT):
    """Runs args to its end: (wall seconds, what it printed). What it says on stderr joins
    its output unless stderr sends it elsewhere (subprocess.PIPE: kept apart, unread)."""
    start = time.perf_counter()
    out = subprocess.run(args, stdout=subprocess.PIPE, stderr=stderr, text=True, check=True).stdout
    return time.perf_counter() - start, out
