// Stands in for the Baidu and Google map APIs in the map page tests: the
// classes and calls the pages use, recording what ends up on the map.
// window.standIn.state() returns what is drawn now; window.standIn.release()
// runs the Google loader's callback, which the test holds back so that it
// can also send a route before the map exists.
(function () {
  'use strict';

  var maps = [];
  var overlays = [];
  var images = {};
  var googleCallback = null;

  function pair(a, b) { return [a, b]; }

  function position(p) {
    if (!p)
      return null;
    return typeof p.lng === 'function' ? pair(p.lng(), p.lat()) : pair(p.lng, p.lat);
  }

  // Loads every icon the pages name, to show that the relative path finds a
  // real picture beside the page.
  function noteImage(url) {
    if (url in images)
      return;
    images[url] = null;
    var img = new Image();
    img.onload = function () { images[url] = pair(img.naturalWidth, img.naturalHeight); };
    img.onerror = function () { images[url] = 'missing'; };
    img.src = url;
  }

  function iconRecord(icon) {
    if (!icon)
      return null;
    if (typeof icon === 'string') {
      noteImage(icon);
      return {url: icon};
    }
    noteImage(icon.url);
    var out = {url: icon.url};
    if (icon.size)
      out.size = pair(icon.size.width, icon.size.height);
    if (icon.anchor)
      out.anchor = pair(icon.anchor.x, icon.anchor.y);
    if (icon.origin)
      out.origin = pair(icon.origin.x, icon.origin.y);
    if (icon.imageOffset)
      out.imageOffset = pair(icon.imageOffset.width, icon.imageOffset.height);
    return out;
  }

  function Overlay(kind) {
    this.kind = kind;
    this.map = null;
    overlays.push(this);
  }

  function record(o) {
    var out = {kind: o.kind};
    if (o.kind === 'marker') {
      out.position = position(o.position);
      out.icon = iconRecord(o.icon);
    } else {
      out.points = o.points.map(position);
      out.options = o.options;
    }
    return out;
  }

  function state() {
    var map = maps.length ? maps[maps.length - 1] : null;
    return {
      mapCount: maps.length,
      map: map && map.record(),
      drawn: overlays.filter(function (o) { return o.map !== null; }).map(record),
      images: images
    };
  }

  // --- Baidu Maps JavaScript API 2.0 ---
  function BPoint(lng, lat) { this.lng = lng; this.lat = lat; }
  function BSize(width, height) { this.width = width; this.height = height; }
  function BIcon(url, size, opts) {
    this.url = url;
    this.size = size;
    this.imageOffset = opts ? opts.imageOffset : undefined;
  }
  function BMarker(point, opts) {
    Overlay.call(this, 'marker');
    this.position = point;
    this.icon = opts ? opts.icon : undefined;
  }
  BMarker.prototype.setPosition = function (p) {
    if (!(p instanceof BPoint))
      throw new TypeError('setPosition needs a BMap.Point');
    this.position = p;
  };
  function BPolyline(points, opts) {
    Overlay.call(this, 'polyline');
    this.points = points.slice();
    this.options = opts || {};
  }
  BPolyline.prototype.setPath = function (points) {
    points.forEach(function (p) {
      if (!(p instanceof BPoint))
        throw new TypeError('setPath needs BMap.Points');
    });
    this.points = points.slice();
  };
  function BControl(kind, opts) { this.kind = kind; this.options = opts || {}; }
  function BMapObject(container, opts) {
    if (!document.getElementById(container))
      throw new Error('no container ' + container);
    this.container = container;
    this.options = opts || {};
    this.controls = [];
    this.views = [];
    this.scrollWheelZoom = false;
    maps.push(this);
  }
  BMapObject.prototype.enableScrollWheelZoom = function () { this.scrollWheelZoom = true; };
  BMapObject.prototype.addControl = function (c) { this.controls.push(c); };
  BMapObject.prototype.centerAndZoom = function (p, zoom) {
    if (!(p instanceof BPoint))
      throw new TypeError('centerAndZoom needs a BMap.Point');
    this.center = p;
    this.zoom = zoom;
  };
  BMapObject.prototype.addOverlay = function (o) { o.map = this; };
  BMapObject.prototype.clearOverlays = function () {
    var self = this;
    overlays.forEach(function (o) { if (o.map === self) o.map = null; });
  };
  BMapObject.prototype.setViewport = function (points) {
    this.views.push({viewport: points.map(position)});
  };
  BMapObject.prototype.record = function () {
    return {
      vendor: 'baidu',
      container: this.container,
      options: this.options,
      scrollWheelZoom: this.scrollWheelZoom,
      controls: this.controls.map(function (c) { return {kind: c.kind, mapTypes: c.options.mapTypes || null}; }),
      center: position(this.center),
      zoom: this.zoom,
      views: this.views
    };
  };

  window.BMAP_NORMAL_MAP = 'normal';
  window.BMAP_HYBRID_MAP = 'hybrid';
  window.BMap = {
    Map: BMapObject,
    Point: BPoint,
    Size: BSize,
    Icon: BIcon,
    Marker: BMarker,
    Polyline: BPolyline,
    NavigationControl: function (opts) { return new BControl('navigation', opts); },
    MapTypeControl: function (opts) { return new BControl('mapType', opts); }
  };

  // --- Google Maps JavaScript API ---
  function checkLatLng(p) {
    if (!p || typeof p.lat === 'undefined' || typeof p.lng === 'undefined')
      throw new TypeError('not a LatLng: ' + JSON.stringify(p));
    return p;
  }
  function GMapObject(div, opts) {
    if (!(div instanceof HTMLElement))
      throw new TypeError('Map needs an element');
    this.container = div.id;
    this.options = opts || {};
    this.center = checkLatLng(this.options.center);
    this.views = [];
    maps.push(this);
  }
  GMapObject.prototype.setCenter = function (p) { this.center = checkLatLng(p); };
  GMapObject.prototype.fitBounds = function (b) {
    this.views.push({southWest: pair(b.west, b.south), northEast: pair(b.east, b.north)});
  };
  GMapObject.prototype.record = function () {
    return {
      vendor: 'google',
      container: this.container,
      options: this.options,
      center: position(this.center),
      views: this.views
    };
  };
  function setMap(m) {
    if (m !== null && !(m instanceof GMapObject))
      throw new TypeError('setMap needs a map or null');
    this.map = m;
  }
  function GMarker(opts) {
    Overlay.call(this, 'marker');
    this.position = checkLatLng(opts.position);
    this.icon = opts.icon;
    setMap.call(this, opts.map || null);
  }
  GMarker.prototype.setMap = setMap;
  GMarker.prototype.setPosition = function (p) { this.position = checkLatLng(p); };
  function GPolyline(opts) {
    Overlay.call(this, 'polyline');
    this.points = opts.path.map(checkLatLng);
    this.options = {
      geodesic: opts.geodesic,
      strokeColor: opts.strokeColor,
      strokeOpacity: opts.strokeOpacity,
      strokeWeight: opts.strokeWeight
    };
    setMap.call(this, opts.map || null);
  }
  GPolyline.prototype.setMap = setMap;
  GPolyline.prototype.setPath = function (path) { this.points = path.map(checkLatLng); };
  function GBounds() { this.south = Infinity; this.west = Infinity; this.north = -Infinity; this.east = -Infinity; }
  GBounds.prototype.extend = function (p) {
    var q = position(checkLatLng(p));
    this.west = Math.min(this.west, q[0]);
    this.east = Math.max(this.east, q[0]);
    this.south = Math.min(this.south, q[1]);
    this.north = Math.max(this.north, q[1]);
    return this;
  };

  window.google = {
    maps: {
      Map: GMapObject,
      Marker: GMarker,
      Polyline: GPolyline,
      LatLngBounds: GBounds,
      Size: function (w, h) { this.width = w; this.height = h; },
      Point: function (x, y) { this.x = x; this.y = y; }
    }
  };

  // The loader's URL is the one the page asked for (the test redirects it
  // here): its callback parameter names the function to run when ready.
  var src = document.currentScript ? document.currentScript.src : '';
  var match = /[?&]callback=([A-Za-z_$][\w$]*)/.exec(src);
  if (match)
    googleCallback = match[1];

  window.standIn = {
    state: function () { return JSON.stringify(state()); },
    release: function () {
      if (googleCallback)
        window[googleCallback]();
      googleCallback = null;
    }
  };
})();
