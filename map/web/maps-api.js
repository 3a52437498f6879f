// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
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

    // The world map's drawing and the track's line, served just before this script; not
    // left for pages to find.
    var makeWorldMap = window.rovanaWorldMap, makeTrackLine = window.rovanaTrackLine;
    delete window.rovanaWorldMap;
    delete window.rovanaTrackLine;

    // The map's own offline background: Natural Earth land and borders.
    var WATER = '#aad3df';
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

    // ---- The background: tiles over the bundled world map (world-map.js) ----------------

    var drawBasemap = makeWorldMap(L, config, fail, MAX_ZOOM);

    var cssAdded = false;
    function addCss() {
        if (cssAdded)
            return;
        cssAdded = true;
        var style = document.createElement('style');
        style.textContent = config.css + '\n.leaflet-container{background:' + WATER + ';}\n';
        (document.head || document.documentElement).appendChild(style);
    }

    // ---- The lines' renderer ------------------------------------------------------------

    // Leaflet draws its lines on an area larger than the view by this share of the view on
    // each side, and draws them anew after every move. The map follows the car a few
    // pixels a tick: while the view stays inside that area, what is drawn already covers it
    // and is carried along with the map, so nothing is drawn again until the car nears its
    // edge, the zoom changes or the map is reset.
    var RENDERER_PADDING = 0.5;
    var SteadyRenderer = L.SVG.extend({
        _update: function () {
            var map = this._map;
            if (this._bounds && !map._animatingZoom && this._drawnZoom === map.getZoom() &&
                this._drawnOrigin && this._drawnOrigin.equals(map.getPixelOrigin()) &&
                this._bounds.contains(L.bounds(map.containerPointToLayerPoint([0, 0]),
                                               map.containerPointToLayerPoint(map.getSize()))))
                return;
            L.SVG.prototype._update.call(this);
            this._drawnZoom = map.getZoom();
            this._drawnOrigin = map.getPixelOrigin();
        },
        // A reset moves the layers' origin: everything is drawn anew.
        _reset: function () {
            this._drawnOrigin = null;
            L.SVG.prototype._reset.call(this);
        }
    });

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
        // Tiles show at once, without fading in: the map follows the car, so new tiles come
        // into view every few seconds, and each fade would draw the page sixty times a second.
        var map = L.map(element, {
            maxZoom: MAX_ZOOM, zoomControl: true, attributionControl: true, fadeAnimation: false,
            renderer: new SteadyRenderer({ padding: RENDERER_PADDING })
        });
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
            if (latlng && this._leaflet && !this._holdsInMiddle(latlng))
                this._setView(latlng, undefined);
        },
        // A page that centres the map on its car at every fix would move the whole view, its
        // tiles and lines, twice a second. While the place is in the middle half of a view
        // that nobody has moved since it was last set, the view stays; a car that leaves the
        // middle half is centred again, and so is any place once the user has dragged or
        // zoomed the map.
        _holdsInMiddle: function (latlng) {
            var map = this._leaflet, last = this._lastView;
            if (!map._loaded || !last || last.zoom !== map.getZoom() || !last.topLeft.equals(map.getPixelBounds().min))
                return false;
            var point = map.latLngToContainerPoint(latlng), size = map.getSize();
            return point.x >= size.x / 4 && point.x <= size.x * 3 / 4 && point.y >= size.y / 4 &&
                point.y <= size.y * 3 / 4;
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

    // A track's line, its points in typed arrays (track-line.js).
    var TrackLine = makeTrackLine(L);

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
