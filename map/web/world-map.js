// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The map's own offline background for maps-api.js: Natural Earth's land and borders,
// fetched once per page and drawn here as tiles on canvases. The program serves this script
// between Leaflet and maps-api.js, which takes the factory below and calls it once.
window.rovanaWorldMap = function (L, config, fail, MAX_ZOOM) {
    'use strict';

    var LAND = '#f2efe9', COAST = '#8fb6c6', BORDER = '#a89eb5';

    // ---- The background: tiles over the bundled world map --------------------------------

    var basemap = { state: 'idle', data: null, waiting: [] };

    // The world map is large next to everything else: it is fetched once per page and only
    // after the page has drawn, so that it never holds up the track.
    function whenBasemap(callback) {
        if (basemap.state === 'ready')
            return callback(basemap.data);
        basemap.waiting.push(callback);
        if (basemap.state !== 'idle')
            return;
        basemap.state = 'loading';
        window.__rovanaBasemap = function (topology) {
            delete window.__rovanaBasemap;
            try {
                var land = topojson.feature(topology, topology.objects.land);
                var borders = topojson.mesh(topology, topology.objects.countries, function (a, b) { return a !== b; });
                basemap.data = {
                    land: polygonsOf(land).map(function (rings) { return shapeOf(rings); }),
                    borders: (borders.type === 'MultiLineString' ? borders.coordinates : []).map(function (line) {
                        return shapeOf([line]);
                    })
                };
            } catch (error) {
                fail('the world map', error);
                basemap.data = null;
            }
            basemap.state = 'ready';
            basemap.waiting.splice(0).forEach(function (waiting) { waiting(basemap.data); });
        };
        setTimeout(function () {
            var script = document.createElement('script');
            script.src = config.basemap;
            script.async = true;
            script.onerror = function () { fail('the world map', 'it could not be loaded'); };
            document.head.appendChild(script);
        }, 0);
    }

    function polygonsOf(geometry) {
        if (!geometry)
            return [];
        if (geometry.type === 'FeatureCollection')
            return [].concat.apply([], geometry.features.map(function (f) { return polygonsOf(f.geometry); }));
        if (geometry.type === 'Feature')
            return polygonsOf(geometry.geometry);
        if (geometry.type === 'Polygon')
            return [geometry.coordinates];
        if (geometry.type === 'MultiPolygon')
            return geometry.coordinates;
        return [];
    }
    // Rings of [longitude, latitude] in Web Mercator world units (0 to 1 across the world,
    // y down), with their bounding box.
    function shapeOf(rings) {
        var d = Math.PI / 180, limit = 85.0511287798;
        var shape = { rings: [], minX: Infinity, minY: Infinity, maxX: -Infinity, maxY: -Infinity };
        rings.forEach(function (ring) {
            var xy = new Float64Array(ring.length * 2);
            for (var i = 0; i < ring.length; ++i) {
                var sin = Math.sin(Math.max(-limit, Math.min(limit, ring[i][1])) * d);
                var x = (ring[i][0] + 180) / 360, y = 0.5 - Math.log((1 + sin) / (1 - sin)) / (4 * Math.PI);
                xy[2 * i] = x;
                xy[2 * i + 1] = y;
                if (x < shape.minX) shape.minX = x;
                if (x > shape.maxX) shape.maxX = x;
                if (y < shape.minY) shape.minY = y;
                if (y > shape.maxY) shape.maxY = y;
            }
            shape.rings.push(xy);
        });
        return shape;
    }

    // The world map as tiles drawn here on canvases: each tile draws only the shapes that
    // reach into it, a tile at a time, so that moving the map costs no more than the few
    // tiles it uncovers and never holds up a call into the page.
    var BasemapLayer = L.GridLayer.extend({
        createTile: function (coords, done) {
            var tile = document.createElement('canvas');
            var size = this.getTileSize();
            tile.width = size.x;
            tile.height = size.y;
            var layer = this;
            whenBasemap(function (data) {
                setTimeout(function () {
                    if (data)
                        layer._draw(tile, coords, size, data);
                    done(null, tile);
                }, 0);
            });
            return tile;
        },
        _draw: function (tile, coords, size, data) {
            var scale = size.x * Math.pow(2, coords.z), ox = coords.x * size.x, oy = coords.y * size.y;
            var margin = 2 / scale; // a line's width past the edge
            var minX = ox / scale - margin, maxX = (ox + size.x) / scale + margin;
            var minY = oy / scale - margin, maxY = (oy + size.y) / scale + margin;
            var ctx = tile.getContext('2d');
            var trace = function (shape, close) {
                if (shape.maxX < minX || shape.minX > maxX || shape.maxY < minY || shape.minY > maxY)
                    return false;
                shape.rings.forEach(function (xy) {
                    ctx.moveTo(xy[0] * scale - ox, xy[1] * scale - oy);
                    for (var i = 2; i < xy.length; i += 2)
                        ctx.lineTo(xy[i] * scale - ox, xy[i + 1] * scale - oy);
                    if (close)
                        ctx.closePath();
                });
                return true;
            };
            ctx.beginPath();
            var anyLand = false;
            data.land.forEach(function (shape) { anyLand = trace(shape, true) || anyLand; });
            if (anyLand) {
                ctx.fillStyle = LAND;
                ctx.fill('evenodd');
                ctx.strokeStyle = COAST;
                ctx.lineWidth = 1;
                ctx.stroke();
            }
            ctx.beginPath();
            var anyBorder = false;
            data.borders.forEach(function (shape) { anyBorder = trace(shape, false) || anyBorder; });
            if (anyBorder) {
                ctx.strokeStyle = BORDER;
                ctx.setLineDash([4, 3]);
                ctx.stroke();
            }
        }
    });

    function drawBasemap(leafletMap) {
        var layer = new BasemapLayer({ pane: 'rovanaBasemap', maxZoom: MAX_ZOOM, updateWhenZooming: false });
        // Marks the map once the world map's tiles in view are drawn (for those who wait on it).
        layer.once('load', function () { leafletMap.getContainer().setAttribute('data-basemap', 'drawn'); });
        layer.addTo(leafletMap);
    }

    return drawBasemap;
};
