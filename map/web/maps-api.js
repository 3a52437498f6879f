// The part of the Maps JavaScript API v3 that Rovana's map pages use, drawn with Leaflet.
// Served by the program after Leaflet itself; the program puts its settings in place of
// ROVANA_MAP_CONFIG when it serves the script.
//
// What a page may call: google.maps.LatLng, Map (zoom, center, mapTypeId; setCenter),
// MapTypeId, MarkerImage with Size and Point, Marker (position, icon, title; setMap,
// setPosition, setTitle) and Polyline (path, strokeColor, strokeOpacity, strokeWeight;
// setMap), plus their plain getters. Anything else is reported once on the console and
// does nothing, so that one call we lack never keeps the rest of the page from drawing.
(function (L, config) {
    'use strict';

    // The map's own offline background: Natural Earth land and borders.
    var WATER = '#aad3df', LAND = '#f2efe9', COAST = '#8fb6c6', BORDER = '#a89eb5';
    var MAX_ZOOM = 21; // as far as the service's own maps go
    var TILE_MAX_ZOOM = 19; // the deepest tiles there are; past it they are scaled up

    var reported = Object.create(null);
    function report(what) {
        if (reported[what])
            return;
        reported[what] = true;
        console.warn('google.maps: ' + what + ' is not supported here and was ignored');
    }
    function fail(what, error) {
        console.error('google.maps: ' + what + ' failed: ' + (error && error.message ? error.message : error));
    }

    // Stands in for anything we do not offer: it can be read, called and constructed, and
    // gives back more of itself, so the page's script runs on past it.
    function absorber() {
        var self = new Proxy(function () {}, {
            get: function (target, name) {
                if (name === Symbol.toPrimitive)
                    return function () { return undefined; };
                if (typeof name === 'symbol' || name === 'then' || name === 'toJSON')
                    return undefined;
                return self;
            },
            set: function () { return true; },
            apply: function () { return self; },
            construct: function () { return self; }
        });
        return self;
    }
    var nothing = absorber();

    // A prototype that reports and absorbs the members that the objects above it lack:
    // their own and inherited members never reach it.
    function reportingBase(prefix) {
        return new Proxy({}, {
            get: function (target, name, receiver) {
                if (typeof name === 'symbol' || name in target || name === 'then' || name === 'toJSON')
                    return Reflect.get(target, name, receiver);
                report(prefix + name);
                return nothing;
            }
        });
    }

    // Runs one API call; an error inside it is reported and does not reach the page.
    function guarded(what, body) {
        return function () {
            try {
                return body.apply(this, arguments);
            } catch (error) {
                fail(what, error);
                return undefined;
            }
        };
    }

    function defineClass(name, init, methods) {
        var constructor = function () {
            if (!(this instanceof constructor))
                return new constructor(arguments[0], arguments[1], arguments[2], arguments[3], arguments[4]);
            try {
                init.apply(this, arguments);
            } catch (error) {
                fail('new google.maps.' + name, error);
            }
        };
        Object.setPrototypeOf(constructor.prototype, reportingBase('google.maps.' + name + '.'));
        Object.keys(methods).forEach(function (method) {
            constructor.prototype[method] = guarded('google.maps.' + name + '.' + method, methods[method]);
        });
        return constructor;
    }

    function reportUnknownOptions(className, options, known) {
        if (!options || typeof options !== 'object')
            return;
        Object.keys(options).forEach(function (key) {
            if (known.indexOf(key) < 0)
                report('the ' + className + ' option "' + key + '"');
        });
    }

    // ---- LatLng, Size, Point -------------------------------------------------------------

    // Made once per point of a track (a day of fixes is 86,400): kept plain, no reporting base.
    function LatLng(lat, lng, noWrap) {
        if (!(this instanceof LatLng))
            return new LatLng(lat, lng, noWrap);
        if (lat !== null && typeof lat === 'object') { // a LatLngLiteral
            noWrap = lng;
            lng = lat.lng;
            lat = lat.lat;
        }
        lat = Number(lat);
        lng = Number(lng);
        if (!noWrap) {
            lat = Math.max(-90, Math.min(90, lat));
            if (lng < -180 || lng > 180)
                lng = ((lng + 180) % 360 + 360) % 360 - 180;
        }
        this.la = lat;
        this.ln = lng;
    }
    LatLng.prototype.lat = function () { return this.la; };
    LatLng.prototype.lng = function () { return this.ln; };
    LatLng.prototype.equals = function (other) {
        return !!other && Math.abs(this.la - other.lat()) <= 1e-9 && Math.abs(this.ln - other.lng()) <= 1e-9;
    };
    LatLng.prototype.toString = function () { return '(' + this.la + ', ' + this.ln + ')'; };
    LatLng.prototype.toUrlValue = function (precision) {
        var p = precision === undefined ? 6 : precision;
        return Number(this.la.toFixed(p)) + ',' + Number(this.ln.toFixed(p));
    };
    LatLng.prototype.toJSON = function () { return { lat: this.la, lng: this.ln }; };

    // A LatLng or LatLngLiteral as Leaflet's LatLng; null when it names no place.
    function toLeaflet(position) {
        if (!position)
            return null;
        var lat, lng;
        if (position instanceof LatLng) {
            lat = position.la;
            lng = position.ln;
        } else if (typeof position.lat === 'function') {
            lat = Number(position.lat());
            lng = Number(position.lng());
        } else {
            lat = Number(position.lat);
            lng = Number(position.lng);
        }
        return isFinite(lat) && isFinite(lng) ? new L.LatLng(lat, lng) : null;
    }
    function fromLeaflet(latlng) {
        return latlng ? new LatLng(latlng.lat, latlng.lng, true) : undefined;
    }
    function requirePosition(what, position) {
        var latlng = toLeaflet(position);
        if (!latlng)
            fail(what, 'not a position: ' + position);
        return latlng;
    }

    var Size = defineClass('Size', function (width, height, widthUnit, heightUnit) {
        this.width = Number(width);
        this.height = Number(height);
        this.widthUnit = widthUnit;
        this.heightUnit = heightUnit;
    }, {
        equals: function (other) { return !!other && other.width === this.width && other.height === this.height; },
        toString: function () { return '(' + this.width + ', ' + this.height + ')'; }
    });

    var Point = defineClass('Point', function (x, y) {
        this.x = Number(x);
        this.y = Number(y);
    }, {
        equals: function (other) { return !!other && other.x === this.x && other.y === this.y; },
        toString: function () { return '(' + this.x + ', ' + this.y + ')'; }
    });

    var MapTypeId = Object.freeze({ HYBRID: 'hybrid', ROADMAP: 'roadmap', SATELLITE: 'satellite', TERRAIN: 'terrain' });

    // ---- MarkerImage and the Leaflet icons made from it ----------------------------------

    var MarkerImage = defineClass('MarkerImage', function (url, size, origin, anchor, scaledSize) {
        this.url = String(url);
        this.size = size || null;
        this.origin = origin || null;
        this.anchor = anchor || null;
        this.scaledSize = scaledSize || null;
    }, {});

    // An image whose size is known only once it has loaded: the service stands such a
    // marker on the middle of its bottom edge.
    var NaturalSizeIcon = L.Icon.extend({
        createIcon: function (oldIcon) {
            var img = L.Icon.prototype.createIcon.call(this, oldIcon);
            var place = function () {
                img.style.marginLeft = -Math.round(img.naturalWidth / 2) + 'px';
                img.style.marginTop = -img.naturalHeight + 'px';
            };
            if (img.complete && img.naturalWidth)
                place();
            else
                img.addEventListener('load', place);
            return img;
        }
    });

    function leafletIcon(icon) {
        if (!icon)
            icon = { url: config.defaultIcon, size: { width: 20, height: 32 }, anchor: { x: 10, y: 30 } };
        if (typeof icon === 'string')
            return new NaturalSizeIcon({ iconUrl: icon, iconSize: null, alt: '' });
        if (!(icon instanceof MarkerImage) && Object.prototype.hasOwnProperty.call(icon, 'path'))
            report('symbol icons');
        if (!icon.url)
            return new NaturalSizeIcon({ iconUrl: config.defaultIcon, iconSize: null, alt: '' });
        var size = icon.size;
        if (!size)
            return new NaturalSizeIcon({ iconUrl: icon.url, iconSize: null, alt: '' });
        var anchor = icon.anchor ? [icon.anchor.x, icon.anchor.y] : [size.width / 2, size.height];
        var origin = icon.origin;
        if ((origin && (origin.x || origin.y)) || icon.scaledSize) {
            // A part of a larger image (a sprite), or an image drawn at another size.
            var style = 'width:' + size.width + 'px;height:' + size.height + 'px;background-image:url("' +
                        String(icon.url).replace(/["\\\n\r]/g, encodeURIComponent) + '");background-repeat:no-repeat;' +
                        'background-position:' + -(origin ? origin.x : 0) + 'px ' + -(origin ? origin.y : 0) + 'px;';
            if (icon.scaledSize)
                style += 'background-size:' + icon.scaledSize.width + 'px ' + icon.scaledSize.height + 'px;';
            var html = document.createElement('div');
            html.setAttribute('style', style);
            return L.divIcon({ html: html, className: 'rovana-sprite-marker', iconSize: [size.width, size.height],
                               iconAnchor: anchor });
        }
        return L.icon({ iconUrl: icon.url, iconSize: [size.width, size.height], iconAnchor: anchor, alt: '' });
    }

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

    var cssAdded = false;
    function addCss() {
        if (cssAdded)
            return;
        cssAdded = true;
        var style = document.createElement('style');
        style.textContent = config.css + '\n.leaflet-container{background:' + WATER + ';}\n';
        (document.head || document.documentElement).appendChild(style);
    }

    // ---- Map -------------------------------------------------------------------------------

    var Map = defineClass('Map', function (element, options) {
        options = options || {};
        reportUnknownOptions('Map', options, ['zoom', 'center', 'mapTypeId']);
        this.mapTypeId = options.mapTypeId || MapTypeId.ROADMAP;
        this._leaflet = null;
        if (!element || !element.appendChild) {
            fail('new google.maps.Map', 'no element to draw in');
            return;
        }
        addCss();
        // A page that asks for no scroll bars (an attribute of old browsers) gets none.
        if (document.body && document.body.getAttribute('scroll') === 'no')
            document.documentElement.style.overflow = document.body.style.overflow = 'hidden';
        // The map takes the element's place: its "Loading..." goes.
        while (element.firstChild)
            element.removeChild(element.firstChild);
        var map = L.map(element, { maxZoom: MAX_ZOOM, zoomControl: true, attributionControl: true });
        this._leaflet = map;
        map.attributionControl.setPrefix('<a href="https://leafletjs.com">Leaflet</a>');
        map.createPane('rovanaBasemap').style.zIndex = 150; // under the tiles (200)
        map.attributionControl.addAttribution('Natural Earth');
        keepControlsInView(map);
        var center = toLeaflet(options.center);
        var zoom = Number(options.zoom);
        // The service shows nothing until both are known; Leaflet waits for them the same way.
        if (center && isFinite(zoom))
            map.setView(center, zoom, { animate: false });
        else if (center || options.zoom !== undefined)
            this._pending = { center: center, zoom: isFinite(zoom) ? zoom : undefined };
        // The background comes in by itself after the page's own drawing, as tiles always
        // do: the page is ready without waiting for any of it.
        setTimeout(function () {
            if (!map._container)
                return;
            drawBasemap(map);
            L.tileLayer(config.tiles, {
                maxZoom: MAX_ZOOM, maxNativeZoom: TILE_MAX_ZOOM, attribution: config.tileAttribution
            }).addTo(map);
        }, 0);
    }, {
        setCenter: function (position) {
            var latlng = requirePosition('google.maps.Map.setCenter', position);
            if (latlng && this._leaflet)
                this._setView(latlng, undefined);
        },
        panTo: function (position) {
            var latlng = requirePosition('google.maps.Map.panTo', position);
            if (latlng && this._leaflet) {
                if (this._leaflet._loaded)
                    this._leaflet.panTo(latlng);
                else
                    this._setView(latlng, undefined);
            }
        },
        getCenter: function () {
            var map = this._leaflet;
            if (!map)
                return undefined;
            return map._loaded ? fromLeaflet(map.getCenter()) : fromLeaflet(this._pending && this._pending.center);
        },
        setZoom: function (zoom) {
            zoom = Number(zoom);
            if (isFinite(zoom) && this._leaflet)
                this._setView(undefined, zoom);
        },
        getZoom: function () {
            var map = this._leaflet;
            if (!map)
                return undefined;
            return map._loaded ? map.getZoom() : this._pending && this._pending.zoom;
        },
        setMapTypeId: function (id) { this.mapTypeId = id; },
        getMapTypeId: function () { return this.mapTypeId; },
        getDiv: function () { return this._leaflet ? this._leaflet.getContainer() : undefined; },
        _setView: function (center, zoom) {
            var map = this._leaflet;
            if (map._loaded) {
                center = center || map.getCenter();
                zoom = zoom === undefined ? map.getZoom() : zoom;
                // The play timer asks twice a second, the camera logs once: a view asked for
                // again, and not moved since, is not redrawn.
                var last = this._lastView;
                if (last && last.center.equals(center, 0) && last.zoom === zoom &&
                    last.topLeft.equals(map.getPixelBounds().min))
                    return;
                map.setView(center, zoom, { animate: false });
                this._lastView = { center: L.latLng(center), zoom: zoom, topLeft: map.getPixelBounds().min };
                return;
            }
            var pending = this._pending || (this._pending = {});
            if (center)
                pending.center = center;
            if (zoom !== undefined)
                pending.zoom = zoom;
            if (pending.center && pending.zoom !== undefined) {
                map.setView(pending.center, pending.zoom, { animate: false });
                this._pending = null;
            }
        }
    });

    // A map larger than the window that shows it (a fixed-size map in a smaller view) keeps
    // its corner controls, the tile credits among them, inside what can be seen.
    function keepControlsInView(map) {
        var place = function () {
            var box = map.getContainer().getBoundingClientRect();
            var right = Math.max(0, Math.ceil(box.right - window.innerWidth)) + 'px';
            var bottom = Math.max(0, Math.ceil(box.bottom - window.innerHeight)) + 'px';
            var corners = map._controlCorners;
            corners.topright.style.right = corners.bottomright.style.right = right;
            corners.bottomleft.style.bottom = corners.bottomright.style.bottom = bottom;
        };
        place();
        window.addEventListener('resize', place);
    }

    // The Leaflet map behind a map of this API, or null.
    function leafletMapOf(map) {
        return map instanceof Map ? map._leaflet : null;
    }

    // An overlay's setMap: a map of this API, or nothing to take it off its map.
    function takeMap(overlay, className, map) {
        if (map && !leafletMapOf(map)) {
            fail('google.maps.' + className + '.setMap', 'not a map');
            return false;
        }
        overlay._map = map || null;
        return true;
    }

    // ---- Marker ----------------------------------------------------------------------------

    var Marker = defineClass('Marker', function (options) {
        options = options || {};
        reportUnknownOptions('Marker', options, ['position', 'icon', 'title', 'map']);
        this._position = options.position === undefined ? undefined : options.position;
        this._icon = options.icon;
        this._title = options.title === undefined ? undefined : String(options.title);
        this._map = null;
        this._leaflet = null;
        if (options.map)
            this.setMap(options.map);
    }, {
        setMap: function (map) {
            if (takeMap(this, 'Marker', map))
                this._sync();
        },
        getMap: function () { return this._map || undefined; },
        setPosition: function (position) {
            this._position = position;
            this._sync();
        },
        getPosition: function () {
            var latlng = toLeaflet(this._position);
            return latlng ? fromLeaflet(latlng) : undefined;
        },
        setTitle: function (title) {
            this._title = title === undefined || title === null ? undefined : String(title);
            if (this._leaflet) {
                this._leaflet.options.title = this._title || '';
                var element = this._leaflet.getElement();
                if (element && element.title !== (this._title || ''))
                    element.title = this._title || '';
            }
        },
        getTitle: function () { return this._title; },
        setIcon: function (icon) {
            this._icon = icon;
            if (this._leaflet)
                this._leaflet.setIcon(leafletIcon(icon));
        },
        getIcon: function () { return this._icon; },
        // Shown when it has both a map and a place; Leaflet's marker follows.
        _sync: function () {
            var map = leafletMapOf(this._map);
            var latlng = toLeaflet(this._position);
            if (this._position !== undefined && this._position !== null && !latlng)
                fail('google.maps.Marker.setPosition', 'not a position: ' + this._position);
            if (!map || !latlng) {
                if (this._leaflet)
                    this._leaflet.remove();
                return;
            }
            if (!this._leaflet)
                this._leaflet = L.marker(latlng, { icon: leafletIcon(this._icon), title: this._title || '', alt: '',
                                                   keyboard: false });
            else if (!this._leaflet.getLatLng().equals(latlng, 0))
                this._leaflet.setLatLng(latlng);
            if (this._leaflet._map !== map)
                this._leaflet.addTo(map);
        }
    });

    // ---- Polyline ----------------------------------------------------------------------------

    // A track's line: Leaflet's polyline, with its points held in typed arrays rather than
    // as one object each, and projected only where they are in view. A day of fixes is
    // 86,400 points; Leaflet makes and projects them one object at a time, which costs
    // several times the page's own load, and again on every move.
    var TrackLine = L.Polyline.extend({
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

    var Polyline = defineClass('Polyline', function (options) {
        options = options || {};
        reportUnknownOptions('Polyline', options, ['path', 'strokeColor', 'strokeOpacity', 'strokeWeight', 'map']);
        var style = { interactive: false, color: '#000000', opacity: 1, weight: 3 };
        if (options.strokeColor !== undefined)
            style.color = String(options.strokeColor);
        if (options.strokeOpacity !== undefined)
            style.opacity = Number(options.strokeOpacity);
        if (options.strokeWeight !== undefined)
            style.weight = Number(options.strokeWeight);
        this._map = null;
        this._leaflet = new TrackLine(pointsOf(options.path), style);
        if (options.map)
            this.setMap(options.map);
    }, {
        setMap: function (map) {
            if (!takeMap(this, 'Polyline', map))
                return;
            var leafletMap = leafletMapOf(map);
            if (!leafletMap)
                this._leaflet.remove();
            else if (this._leaflet._map !== leafletMap)
                this._leaflet.addTo(leafletMap);
        },
        getMap: function () { return this._map || undefined; },
        setPath: function (path) { this._leaflet.setPoints(pointsOf(path)); }
    });

    // The places of a path, in order; those that name no place are left out.
    function pointsOf(path) {
        var points = { lat: new Float64Array(0), lng: new Float64Array(0), count: 0 };
        if (path === undefined || path === null)
            return points;
        if (!Array.isArray(path)) {
            report('a Polyline path that is not an array');
            return points;
        }
        var lat = points.lat = new Float64Array(path.length), lng = points.lng = new Float64Array(path.length);
        var count = 0;
        for (var i = 0; i < path.length; ++i) {
            var p = path[i];
            if (p instanceof LatLng) {
                lat[count] = p.la;
                lng[count] = p.ln;
            } else {
                var latlng = toLeaflet(p);
                if (!latlng)
                    continue;
                lat[count] = latlng.lat;
                lng[count] = latlng.lng;
            }
            if (isFinite(lat[count]) && isFinite(lng[count]))
                ++count;
        }
        if (count < path.length)
            fail('google.maps.Polyline', path.length - count + ' points that are not positions were left out');
        points.count = count;
        return points;
    }

    // ---- The namespace ---------------------------------------------------------------------

    // Known names are the namespace's own (a page of a day's track looks LatLng up 86,400
    // times); only a name it lacks reaches the reporting prototype behind it.
    var maps = Object.create(reportingBase('google.maps.'));
    Object.assign(maps, {
        LatLng: LatLng, Map: Map, MapTypeId: MapTypeId, Marker: Marker, MarkerImage: MarkerImage,
        Point: Point, Polyline: Polyline, Size: Size
    });
    var google = window.google && typeof window.google === 'object' ? window.google : {};
    google.maps = maps;
    window.google = google;
})(L, ROVANA_MAP_CONFIG);
