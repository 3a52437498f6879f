// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The folder a dialog opens on for the one it showed last time: that folder while it is
// there, else the nearest folder above it that is (a camera's card taken out leaves its
// mount point's parent). Empty when nothing was remembered or the path is not absolute.
std::string StartFolder(const std::string& remembered);
