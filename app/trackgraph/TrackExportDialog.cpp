// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/trackgraph/TrackExportDialog.h"

#include "app/filedialog/SuffixFollowsFilter.h"
#include "gps/export/TrackExport.h"
#include "trip/TripExport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Links a filter text shown in the dialog to the suffix it proposes and the format that gets
// written.
struct FormatChoice {
    const char* filter;
    const char* suffix;
    ExportFormat format;
};

// The dialog lists the formats in this order, and the first one, GPX, is the default.
constexpr FormatChoice kFormats[] = {
    {"GPX (*.gpx)", "gpx", ExportFormat::Gpx},
    {"GeoJSON (*.geojson)", "geojson", ExportFormat::GeoJson},
    {"KML (*.kml)", "kml", ExportFormat::Kml},
    {"CSV (*.csv)", "csv", ExportFormat::Csv},
};

// A filter text that matches none of the entries falls back to the first entry, GPX.
const FormatChoice& ChoiceOfFilter(const QString& filter) {
    for (const FormatChoice& choice : kFormats)
        if (filter == QLatin1String(choice.filter))
            return choice;
    return kFormats[0];
}

} // namespace

void ExportTripTrack(QWidget* parent, const Trip& trip) {
    if (!TripHasFixes(trip))
        return;
    QStringList filters;
    for (const FormatChoice& choice : kFormats)
        filters << QString::fromLatin1(choice.filter);
    // Qt's own dialog, as everywhere in the player; it asks before replacing a file.
    QFileDialog dialog(parent, QStringLiteral("Export Track"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromLatin1(kFormats[0].suffix));
    // The proposed name is the first clip's name with its last suffix replaced, in that clip's
    // folder. For example, /v/A001.MP4 proposes /v/A001.gpx.
    const QFileInfo first(QString::fromStdString(trip.clips.front().path));
    dialog.setDirectory(first.absolutePath());
    dialog.selectFile(first.completeBaseName() + QLatin1Char('.') + QLatin1String(kFormats[0].suffix));
    // The lambda gives the suffix for each filter the user picks in the dialog.
    MakeSuffixFollowFilter(
        dialog, [](const QString& filter) { return QString::fromLatin1(ChoiceOfFilter(filter).suffix); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // The name's own extension wins over the filter left selected.
    ExportFormat format = ChoiceOfFilter(dialog.selectedNameFilter()).format;
    // The extension is compared without regard to case, so "trip.KML" writes KML even under the
    // GPX filter. An unlisted extension keeps the filter's format.
    for (const FormatChoice& choice : kFormats)
        if (QFileInfo(path).suffix().compare(QLatin1String(choice.suffix), Qt::CaseInsensitive) == 0)
            format = choice.format;

    const std::vector<TripExportTrack> tracks = TripExportTracks(trip);
    std::vector<ExportPart> parts;
    // The parts hold raw pointers into tracks, so tracks must outlive the WriteTrackExport call.
    for (const TripExportTrack& track : tracks)
        parts.push_back({track.name, track.track.get()});
    std::string error;
    // On failure, the message shows the path and the error text from WriteTrackExport.
    if (!WriteTrackExport(parts, format, path.toStdString(), error))
        QMessageBox::warning(parent, QStringLiteral("Rovana"),
                             QStringLiteral("The track could not be exported to %1.\n%2")
                                 .arg(path, QString::fromStdString(error)));
}
