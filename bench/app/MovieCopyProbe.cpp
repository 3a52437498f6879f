// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// File Save's copy alone, for bench/app/compare-copy-with-cp.py: copies SOURCE to TARGET
// the way the player does and exits with the errno value of a failure (0 when it worked).
#include "app/snapshot/MovieCopy.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE TARGET\n", argv[0]);
        return 2;
    }
    const int error = CopyMovieFile(argv[1], argv[2]);
    if (error != 0)
        std::fprintf(stderr, "%s\n", std::strerror(error));
    return error;
}
