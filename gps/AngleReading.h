// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Turns a raw 16-bit angle reading (a double holding an unsigned 16-bit value) into
// whole degrees 0..60, and sets or clears the readout's minus-sign flag. The camera's
// sensor reads the angle on a non-linear scale, hence the two step tables.
double AngleFromReading(double reading, int& negativeFlag);
