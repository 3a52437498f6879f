// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Rovana's own addition to its map script, outside the Maps API: the rest of the drive
// that the playing movie belongs to, under the movie's own track, and clicks on either
// line told back to the player. Served right after the API script; the pages stay as
// they are written.
(function (L) {
    'use strict';
    var maps = window.google && window.google.maps;
    if (!maps || !maps.Map)
        return;

    // The map a page made last is the one the trip is drawn on: the page keeps its map in
    // a variable of its own.
    var BaseMap = maps.Map, lastMap = null;
    var TrackedMap = function (element, options) {
        var map = new BaseMap(element, options);
        lastMap = map;
        return map;
    };
    TrackedMap.prototype = BaseMap.prototype;
    maps.Map = TrackedMap;

    var PICK_PIXELS = 10; // how far from a line a click still counts as on it
    var shown = null;     // { map, parts, layers }
    var reports = 0;

    function clear() {
        if (!shown)
            return;
        shown.layers.forEach(function (layer) { layer.remove(); });
        shown.map.off('click', onClick);
        shown = null;
    }

    // The runs of known positions of a part, as Leaflet's lines.
    function runsOf(part) {
        var runs = [], run = [];
        for (var i = 0; i < part.lat.length; ++i) {
            if (part.lat[i] === null || part.lng[i] === null) {
                if (run.length)
                    runs.push(run);
                run = [];
            } else {
                run.push([part.lat[i], part.lng[i]]);
            }
        }
        if (run.length)
            runs.push(run);
        return runs;
    }

    function firstKnown(part) {
        for (var i = 0; i < part.lat.length; ++i)
            if (part.lat[i] !== null && part.lng[i] !== null)
                return [part.lat[i], part.lng[i]];
        return null;
    }

    function squaredDistanceToSegment(p, a, b) {
        var dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
        var t = length ? Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / length)) : 0;
        var x = a.x + t * dx - p.x, y = a.y + t * dy - p.y;
        return x * x + y * y;
    }

    // A click on a line of the trip (the movie's own or the rest): the fix nearest to it.
    function onClick(event) {
        if (!shown)
            return;
        var map = shown.map, at = event.containerPoint, limit = PICK_PIXELS * PICK_PIXELS;
        var onLine = false, best = null, bestDistance = Infinity;
        shown.parts.forEach(function (part, partIndex) {
            var previous = null;
            for (var i = 0; i < part.lat.length; ++i) {
                if (part.lat[i] === null || part.lng[i] === null) {
                    previous = null;
                    continue;
                }
                var point = map.latLngToContainerPoint([part.lat[i], part.lng[i]]);
                var dx = point.x - at.x, dy = point.y - at.y, distance = dx * dx + dy * dy;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = { part: partIndex, fix: i };
                }
                if (!onLine && (distance <= limit || (previous && squaredDistanceToSegment(at, previous, point) <= limit)))
                    onLine = true;
                previous = point;
            }
        });
        if (!onLine || !best)
            return;
        // The player answers requests to its own scheme; an image asks without a reply to read.
        var report = new Image();
        report.src = 'rovana://app/trip-fix?part=' + best.part + '&fix=' + best.fix + '&n=' + (++reports);
    }

    // The colours of the range marked In to Out, and of the kinds of harsh event: the same
    // as the player's Track Chart gives them.
    var RANGE_COLOUR = '#aa6eff';
    var EVENT_COLOURS = { braking: '#ff5a28', acceleration: '#5adc6e', impact: '#ff3cdc' };

    // The fixes from..to of a part, as runs of known positions.
    function stretchOf(part, from, to) {
        return runsOf({ lat: part.lat.slice(from, to + 1), lng: part.lng.slice(from, to + 1) });
    }

    // Draws the trip: trip is JSON text {current, parts: [{lat: [...], lng: [...]}]} with
    // null for a fix without a position. The movie's own part is the page's red track; the
    // other parts go under it in grey, with a small mark where each clip begins. Where the
    // trip has them, range: [{part, from, to}] is drawn over both in its own colour, and
    // events: [{part, fix, kind, title}] as round marks that name themselves on hover.
    window.rovanaShowTrip = function (text) {
        var map = lastMap && lastMap._leaflet;
        if (!map)
            return false;
        var trip = JSON.parse(text);
        clear();
        var layers = [];
        trip.parts.forEach(function (part, index) {
            if (index !== trip.current)
                runsOf(part).forEach(function (run) {
                    var line = L.polyline(run, { color: '#808080', weight: 3, opacity: 0.9, interactive: false });
                    line.addTo(map);
                    line.bringToBack();
                    layers.push(line);
                });
            var start = index > 0 ? firstKnown(part) : null;
            if (start)
                layers.push(L.circleMarker(start, {
                    radius: 3, color: '#404040', weight: 1, fillColor: '#ffffff', fillOpacity: 1, interactive: false
                }).addTo(map));
        });
        (trip.range || []).forEach(function (stretch) {
            var part = trip.parts[stretch.part];
            if (!part)
                return;
            stretchOf(part, stretch.from, stretch.to).forEach(function (run) {
                layers.push(L.polyline(run, { color: RANGE_COLOUR, weight: 6, opacity: 0.85, interactive: false }).addTo(map));
            });
        });
        (trip.events || []).forEach(function (event) {
            var part = trip.parts[event.part];
            if (!part || part.lat[event.fix] === null || part.lat[event.fix] === undefined)
                return;
            var mark = L.circleMarker([part.lat[event.fix], part.lng[event.fix]], {
                radius: 6, color: '#202020', weight: 1, fillColor: EVENT_COLOURS[event.kind] || '#ffffff',
                fillOpacity: 1, interactive: true, bubblingMouseEvents: true
            });
            mark.bindTooltip(event.title);
            layers.push(mark.addTo(map));
        });
        shown = { map: map, parts: trip.parts, layers: layers };
        map.on('click', onClick);
        return true;
    };
})(L);
