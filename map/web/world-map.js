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
                        return measured(shapeOf([line]));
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
    // y down), with their bounding box; and each ring's runs of CHUNK points with theirs, so
    // that a tile finds the few runs that reach into it without looking at every point.
    var CHUNK = 64;
    function shapeOf(rings) {
        var d = Math.PI / 180, limit = 85.0511287798;
        var shape = { rings: [], boxes: [], minX: Infinity, minY: Infinity, maxX: -Infinity, maxY: -Infinity };
        rings.forEach(function (ring) {
            var xy = new Float64Array(ring.length * 2);
            // Run k spans points k * CHUNK to (k + 1) * CHUNK, sharing its last with the next.
            var runs = Math.max(1, Math.ceil((ring.length - 1) / CHUNK));
            var boxes = new Float64Array(runs * 4);
            for (var k = 0; k < runs; ++k) {
                boxes[4 * k] = boxes[4 * k + 1] = Infinity;
                boxes[4 * k + 2] = boxes[4 * k + 3] = -Infinity;
            }
            for (var i = 0; i < ring.length; ++i) {
                var sin = Math.sin(Math.max(-limit, Math.min(limit, ring[i][1])) * d);
                var x = (ring[i][0] + 180) / 360, y = 0.5 - Math.log((1 + sin) / (1 - sin)) / (4 * Math.PI);
                xy[2 * i] = x;
                xy[2 * i + 1] = y;
                // The point belongs to the run it starts and to the run it ends.
                var opens = Math.min(runs - 1, Math.floor(i / CHUNK)), closes = i > 0 ? Math.floor((i - 1) / CHUNK) : opens;
                for (k = closes; k <= opens; ++k) {
                    if (x < boxes[4 * k]) boxes[4 * k] = x;
                    if (y < boxes[4 * k + 1]) boxes[4 * k + 1] = y;
                    if (x > boxes[4 * k + 2]) boxes[4 * k + 2] = x;
                    if (y > boxes[4 * k + 3]) boxes[4 * k + 3] = y;
                }
                if (x < shape.minX) shape.minX = x;
                if (x > shape.maxX) shape.maxX = x;
                if (y < shape.minY) shape.minY = y;
                if (y > shape.maxY) shape.maxY = y;
            }
            shape.rings.push(xy);
            shape.boxes.push(boxes);
        });
        return shape;
    }
    // A line's shape with how far along it each run starts: a border's dashes go on from there.
    function measured(shape) {
        shape.starts = shape.rings.map(function (xy, r) {
            var starts = new Float64Array(shape.boxes[r].length / 4), along = 0;
            for (var i = 1; i < xy.length / 2; ++i) {
                if ((i - 1) % CHUNK === 0)
                    starts[(i - 1) / CHUNK] = along;
                along += Math.hypot(xy[2 * i] - xy[2 * i - 2], xy[2 * i + 1] - xy[2 * i - 1]);
            }
            return starts;
        });
        return shape;
    }

    function overlaps(boxes, k, box) {
        return !(boxes[4 * k + 2] < box.minX || boxes[4 * k] > box.maxX || boxes[4 * k + 3] < box.minY ||
                 boxes[4 * k + 1] > box.maxY);
    }
    function reaches(shape, box) {
        return !(shape.maxX < box.minX || shape.minX > box.maxX || shape.maxY < box.minY || shape.minY > box.maxY);
    }
    // Whether any of the shape's lines runs through the box.
    function crosses(shape, box) {
        for (var r = 0; r < shape.boxes.length; ++r)
            for (var k = 0; k < shape.boxes[r].length / 4; ++k)
                if (overlaps(shape.boxes[r], k, box))
                    return true;
        return false;
    }
    // Whether the point lies inside the shape (even-odd over its rings, so lakes are holes):
    // the edges a ray to its right crosses, looking only at runs beside the point.
    function contains(shape, px, py) {
        var inside = false;
        for (var r = 0; r < shape.rings.length; ++r) {
            var xy = shape.rings[r], boxes = shape.boxes[r], n = xy.length / 2;
            for (var k = 0; k < boxes.length / 4; ++k) {
                if (boxes[4 * k + 1] > py || boxes[4 * k + 3] < py || boxes[4 * k + 2] < px)
                    continue;
                var end = Math.min(n - 1, (k + 1) * CHUNK);
                for (var i = k * CHUNK; i < end; ++i) {
                    var y0 = xy[2 * i + 1], y1 = xy[2 * i + 3];
                    if ((y0 > py) !== (y1 > py)) {
                        var x0 = xy[2 * i], x1 = xy[2 * i + 2];
                        if (px < x0 + (py - y0) * (x1 - x0) / (y1 - y0))
                            inside = !inside;
                    }
                }
            }
        }
        return inside;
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
        // A tile deep inside a country draws none of the country's thousands of points: the
        // land is a plain fill there. A tile a coast or border runs through traces only the
        // runs that reach it.
        _draw: function (tile, coords, size, data) {
            var scale = size.x * Math.pow(2, coords.z), ox = coords.x * size.x, oy = coords.y * size.y;
            var margin = 2 / scale; // a line's width past the edge
            var box = {
                minX: ox / scale - margin, maxX: (ox + size.x) / scale + margin,
                minY: oy / scale - margin, maxY: (oy + size.y) / scale + margin
            };
            var ctx = tile.getContext('2d');
            var coast = new Path2D(), anyCoast = false, covered = false;
            var trace = function (path, xy, from, to) {
                path.moveTo(xy[2 * from] * scale - ox, xy[2 * from + 1] * scale - oy);
                for (var i = from + 1; i <= to; ++i)
                    path.lineTo(xy[2 * i] * scale - ox, xy[2 * i + 1] * scale - oy);
            };
            data.land.forEach(function (shape) {
                if (!reaches(shape, box))
                    return;
                if (!crosses(shape, box)) {
                    covered = covered || contains(shape, (box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2);
                    return;
                }
                // A run that stays out of the tile is drawn as the line from its first point to
                // its last: both lie in the run's box, away from the tile, so the shape covers
                // the tile as before and the line is never seen.
                shape.rings.forEach(function (xy, r) {
                    var boxes = shape.boxes[r], n = xy.length / 2;
                    coast.moveTo(xy[0] * scale - ox, xy[1] * scale - oy);
                    for (var k = 0; k < boxes.length / 4; ++k) {
                        var end = Math.min(n - 1, (k + 1) * CHUNK);
                        for (var i = overlaps(boxes, k, box) ? k * CHUNK + 1 : end; i <= end; ++i)
                            coast.lineTo(xy[2 * i] * scale - ox, xy[2 * i + 1] * scale - oy);
                    }
                    coast.closePath();
                });
                anyCoast = true;
            });
            ctx.fillStyle = LAND;
            if (covered)
                ctx.fillRect(0, 0, size.x, size.y);
            if (anyCoast) {
                ctx.fill(coast, 'evenodd');
                ctx.strokeStyle = COAST;
                ctx.lineWidth = 1;
                // Round corners keep the line within half its width of the coast: a mitred one
                // juts out, up to five times that, from a sharp turn outside the tile.
                ctx.lineJoin = 'round';
                ctx.stroke(coast);
                ctx.lineJoin = 'miter';
            }
            // Each stretch of a border through the tile is drawn with its dashes where they fall
            // on the whole line, so that they meet those of the next tile.
            ctx.strokeStyle = BORDER;
            ctx.setLineDash([4, 3]);
            data.borders.forEach(function (shape) {
                if (!reaches(shape, box))
                    return;
                var xy = shape.rings[0], boxes = shape.boxes[0], n = xy.length / 2, runs = boxes.length / 4;
                for (var k = 0; k < runs; ++k) {
                    if (!overlaps(boxes, k, box))
                        continue;
                    var first = k;
                    while (k + 1 < runs && overlaps(boxes, k + 1, box))
                        ++k;
                    var stretch = new Path2D();
                    trace(stretch, xy, first * CHUNK, Math.min(n - 1, (k + 1) * CHUNK));
                    ctx.lineDashOffset = shape.starts[0][first] * scale;
                    ctx.stroke(stretch);
                }
            });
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
