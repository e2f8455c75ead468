#!/usr/bin/env python3
"""Prints the pinned GCJ-02 and BD-09 table of tst_coordinateconversion.

An implementation of its own of the published shift formulas (the GCJ-02
offset polynomials on the Krasovsky ellipsoid, then the BD-09 shift) and of
the region rectangles, so that the C++ conversion is checked against numbers
it did not make. Run it once after a deliberate change of the formulas and
paste its rows into the test.
"""
import math

A = 6378245.0
EE = 0.00669342162296594323
X_PI = math.pi * 3000.0 / 180.0

REGIONS = [(79.4462, 49.2204, 96.33, 42.8899), (109.6872, 54.1415, 135.0002, 39.3742),
           (73.1246, 42.8899, 124.143255, 29.5297), (82.9684, 29.5297, 97.0352, 26.7186),
           (97.0253, 29.5297, 124.367395, 20.414096), (107.975793, 20.414096, 111.744104, 17.871542)]
EXCLUDES = [(119.921265, 25.398623, 122.497559, 21.785006), (101.8652, 22.284, 106.665, 20.0988),
            (106.4525, 21.5422, 108.051, 20.4878), (109.0323, 55.8175, 119.127, 50.3257),
            (127.4568, 55.8175, 137.0227, 49.5574), (131.2662, 44.8922, 137.0227, 42.5692)]


def inside(rect, lat, lng):
    west, north, east, south = rect
    return west <= lng <= east and south <= lat <= north


def in_china(lat, lng):
    return any(inside(r, lat, lng) for r in REGIONS) and not any(inside(r, lat, lng) for r in EXCLUDES)


def offset_lat(x, y):
    return (-100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * math.sqrt(abs(x))
            + (20.0 * math.sin(6.0 * x * math.pi) + 20.0 * math.sin(2.0 * x * math.pi)) * 2.0 / 3.0
            + (20.0 * math.sin(y * math.pi) + 40.0 * math.sin(y / 3.0 * math.pi)) * 2.0 / 3.0
            + (160.0 * math.sin(y / 12.0 * math.pi) + 320.0 * math.sin(y * math.pi / 30.0)) * 2.0 / 3.0)


def offset_lng(x, y):
    return (300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * math.sqrt(abs(x))
            + (20.0 * math.sin(6.0 * x * math.pi) + 20.0 * math.sin(2.0 * x * math.pi)) * 2.0 / 3.0
            + (20.0 * math.sin(x * math.pi) + 40.0 * math.sin(x / 3.0 * math.pi)) * 2.0 / 3.0
            + (150.0 * math.sin(x / 12.0 * math.pi) + 300.0 * math.sin(x / 30.0 * math.pi)) * 2.0 / 3.0)


def wgs_to_gcj(lat, lng):
    if not in_china(lat, lng):
        return lat, lng
    rad = lat / 180.0 * math.pi
    magic = 1 - EE * math.sin(rad) ** 2
    sqrt_magic = math.sqrt(magic)
    d_lat = offset_lat(lng - 105.0, lat - 35.0) * 180.0 / ((A * (1 - EE)) / (magic * sqrt_magic) * math.pi)
    d_lng = offset_lng(lng - 105.0, lat - 35.0) * 180.0 / (A / sqrt_magic * math.cos(rad) * math.pi)
    return lat + d_lat, lng + d_lng


def gcj_to_bd(lat, lng):
    if not in_china(lat, lng):
        return lat, lng
    z = math.hypot(lng, lat) + 0.00002 * math.sin(lat * X_PI)
    theta = math.atan2(lat, lng) + 0.000003 * math.cos(lng * X_PI)
    return z * math.sin(theta) + 0.006, z * math.cos(theta) + 0.0065


POINTS = [("Beijing", 39.9042, 116.4074), ("Shanghai", 31.2304, 121.4737), ("Guangzhou", 23.1291, 113.2644),
          ("Shenzhen", 22.5431, 114.0579), ("Chengdu", 30.5728, 104.0668), ("Urumqi", 43.8256, 87.6168),
          ("Harbin", 45.8038, 126.5350), ("Lhasa", 29.6520, 91.1721), ("Kunming", 25.0389, 102.7183),
          ("Haikou", 20.0440, 110.1999), ("Hong Kong", 22.3193, 114.1694), ("Macau", 22.1987, 113.5439),
          ("Taipei, excluded", 25.0330, 121.5654), ("Hanoi, excluded", 21.0278, 105.8342),
          ("west edge of region 3", 35.0, 73.1246), ("south-east corner of region 6", 17.871542, 111.744104),
          ("just south of region 6", 17.87154, 111.744104), ("Tokyo, outside", 35.6762, 139.6503)]

for name, lat, lng in POINTS:
    gcj_lat, gcj_lng = wgs_to_gcj(lat, lng)
    bd_lat, bd_lng = gcj_to_bd(gcj_lat, gcj_lng)
    print('    QTest::newRow("%s") << %r << %r << %.6f << %.6f << %.6f << %.6f;'
          % (name, lat, lng, gcj_lat, gcj_lng, bd_lat, bd_lng))
