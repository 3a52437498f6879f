// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/trackgraph/TripGps.h"
#include "trip/Trip.h"

class QWidget;

// "Export Track...": asks for a file in a save dialog (GPX, GeoJSON, KML or CSV) and
// writes the trip there, one segment per clip. An existing file is replaced only when the
// user agrees; a failure is told in a message box over parent. A trip without a fix has
// nothing to write: no dialog, no file.
void ExportTripTrack(QWidget* parent, const Trip& trip);
