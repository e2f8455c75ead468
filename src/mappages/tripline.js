// A trip on a map page: the route of each of its clips in order, each its
// own line so that none bridges the gap between two clips; the part driven
// in the route's blue, the part to come in grey; the pins at the trip's
// ends, and the marker on the clip that setClip names, which moveTo moves
// along it. The page hands over the calls of its map:
//   point({lng, lat})             the map's own point
//   line(points, colour, opacity) a line, drawn
//   setPoints(line, points)
//   pins(first, last)             the start and end pins and the marker,
//                                 drawn; returns the marker
//   setMarker(marker, point)
//   fit(points)                   the view shows them all
function TripLine(draw) {
  this.draw = draw;
  this.routes = null;
  this.lines = [];
  this.clip = 0;
  this.marker = null;
}

// False, and nothing drawn, when no clip has a point.
TripLine.prototype.init = function (routes) {
  var draw = this.draw;
  var clips = (routes || []).map(function (pts) { return (pts || []).map(draw.point); });
  var all = [].concat.apply([], clips);
  this.clear();
  if (all.length === 0)
    return false;
  this.routes = clips;
  this.lines = clips.map(function (pts) {
    return {ahead: draw.line(pts, '#999999', 0.9), driven: draw.line([], '#5298ff', 1)};
  });
  draw.fit(all);
  this.marker = draw.pins(all[0], all[all.length - 1]);
  this.setClip(0);
  return true;
};

TripLine.prototype.clear = function () {
  this.routes = null;
  this.lines = [];
  this.clip = 0;
  this.marker = null;
};

TripLine.prototype.active = function () {
  return this.routes !== null;
};

// The clip now playing, from its start; a clip without points leaves the
// marker where the last one did.
TripLine.prototype.setClip = function (clip) {
  if (!this.routes || clip < 0 || clip >= this.routes.length)
    return;
  this.clip = clip;
  for (var i = 0; i < this.routes.length; i++)
    this.show(i, 0);
  var pts = this.routes[clip];
  if (pts.length > 0)
    this.draw.setMarker(this.marker, pts[0]);
};

// An index past the clip's route leaves the marker where it was; false
// then.
TripLine.prototype.moveTo = function (index) {
  var point = this.routes && this.routes[this.clip][index];
  if (!point)
    return false;
  this.draw.setMarker(this.marker, point);
  this.show(this.clip, index);
  return true;
};

TripLine.prototype.show = function (clip, index) {
  var pts = this.routes[clip];
  var lines = this.lines[clip];
  var set = this.draw.setPoints;
  if (clip < this.clip) {
    set(lines.driven, pts);
    set(lines.ahead, []);
  } else if (clip > this.clip) {
    set(lines.driven, []);
    set(lines.ahead, pts);
  } else {
    // Both take the current point, so the line runs on unbroken.
    set(lines.driven, pts.slice(0, index + 1));
    set(lines.ahead, pts.slice(index));
  }
};
