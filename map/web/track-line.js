// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A track's line for maps-api.js, served between Leaflet and maps-api.js, which takes the
// factory below and calls it once. Leaflet's polyline, with its points held in typed arrays rather than
// as one object each, and projected only where they are in view. A day of fixes is
// 86,400 points; Leaflet makes and projects them one object at a time, which costs
// several times the page's own load, and again on every move.
window.rovanaTrackLine = function (L) {
    'use strict';

    return L.Polyline.extend({
        initialize: function (points, options) {
            L.setOptions(this, options);
            this._setPoints(points);
        },
        setPoints: function (points) {
            this._setPoints(points);
            return this.redraw();
        },
        getLatLngs: function () {
            var latlngs = new Array(this._count);
            for (var i = 0; i < this._count; ++i)
                latlngs[i] = new L.LatLng(this._lat[i], this._lng[i]);
            return latlngs;
        },
        isEmpty: function () { return !this._count; },
        _setPoints: function (points) {
            this._lat = points.lat;
            this._lng = points.lng;
            this._count = points.count;
            var south = Infinity, west = Infinity, north = -Infinity, east = -Infinity;
            for (var i = 0; i < this._count; ++i) {
                var lat = this._lat[i], lng = this._lng[i];
                if (lat < south) south = lat;
                if (lat > north) north = lat;
                if (lng < west) west = lng;
                if (lng > east) east = lng;
            }
            this._bounds = new L.LatLngBounds();
            if (this._count)
                this._bounds.extend([[south, west], [north, east]]);
            this._latlngs = [];
        },
        // The line's box in pixels; its points wait until they are in view.
        _project: function () {
            this._rings = [];
            this._pxBounds = undefined;
            this._rawPxBounds = undefined;
            if (!this._count)
                return;
            var map = this._map;
            this._rawPxBounds = new L.Bounds(map.latLngToLayerPoint(this._bounds.getSouthWest()),
                                             map.latLngToLayerPoint(this._bounds.getNorthEast()));
            this._updateBounds();
        },
        _point: function (i) {
            return this._map.latLngToLayerPoint(new L.LatLng(this._lat[i], this._lng[i]));
        },
        // As Leaflet clips, but a segment wholly off one side of the view is passed over on
        // its latitudes and longitudes (the projection keeps their order), unprojected.
        _clipPoints: function () {
            var bounds = this._renderer._bounds;
            this._parts = [];
            if (!this._pxBounds || !this._pxBounds.intersects(bounds))
                return;
            var map = this._map;
            var northWest = map.layerPointToLatLng(bounds.min), southEast = map.layerPointToLatLng(bounds.max);
            var west = northWest.lng, east = southEast.lng, north = northWest.lat, south = southEast.lat;
            var lat = this._lat, lng = this._lng, last = this._count - 1, parts = this._parts, k = 0;
            var a = null, codeA = 0, codeB;
            if (last >= 0)
                codeA = (lng[0] < west ? 1 : lng[0] > east ? 2 : 0) | (lat[0] > north ? 4 : lat[0] < south ? 8 : 0);
            for (var j = 0; j < last; ++j) {
                codeB = (lng[j + 1] < west ? 1 : lng[j + 1] > east ? 2 : 0) |
                        (lat[j + 1] > north ? 4 : lat[j + 1] < south ? 8 : 0);
                if (codeA & codeB) {
                    a = null;
                    codeA = codeB;
                    continue;
                }
                if (!a)
                    a = this._point(j);
                var b = this._point(j + 1);
                var segment = L.LineUtil.clipSegment(a, b, bounds, false, true);
                if (segment) {
                    (parts[k] = parts[k] || []).push(segment[0]);
                    if (segment[1] !== b || j === last - 1) {
                        parts[k].push(segment[1]);
                        ++k;
                    }
                }
                a = b;
                codeA = codeB;
            }
        }
    });
};
