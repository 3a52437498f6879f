// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The byte sources moved to the one MP4 reader; this name stays for code not yet moved.
#include "mp4/ByteSource.h"
