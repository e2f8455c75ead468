#!/usr/bin/env python3
"""Reads the GPS records of a dash-cam MP4 and prints them as track cache lines.

The yardstick for pelmora-track: the same records read by a program of its
own, in plain Python. It follows the "gps " index inside "moov" and prints
one line per record with the year and zero-coordinate rules; damaged files
are not its business.

    read_records.py RECORDING > lines.txt
"""
import struct
import sys

RECORD = struct.Struct("<6i3cx4f8x3i")


def boxes(data, start, end):
    while start + 8 <= end:
        size, kind = struct.unpack_from(">I4s", data, start)
        if size < 8:
            return
        yield kind, start, size
        start += size


def gps_index(f):
    f.seek(0, 2)
    end = f.tell()
    offset = 0
    while offset + 8 <= end:
        f.seek(offset)
        size, kind = struct.unpack(">I4s", f.read(8))
        if kind == b"moov":
            moov = f.read(size - 8)
            for inner, start, length in boxes(moov, 0, len(moov)):
                if inner == b"gps ":
                    count = struct.unpack_from(">I", moov, start + 12)[0]
                    return [struct.unpack_from(">I", moov, start + 16 + 8 * i)[0] for i in range(count)]
            return []
        if size < 8:
            return []
        offset += size
    return []


def main(path):
    out = []
    with open(path, "rb") as f:
        old_form = True
        for position in gps_index(f):
            f.seek(position + 16)
            block = f.read(96)
            if old_form and block[56:57] not in (b"A", b"V"):
                old_form = False
            record = block[32:96] if old_form else block[:64]
            if len(record) < 64:
                continue
            (hour, minute, second, year, month, day, status, ns, ew,
             lat, lng, speed, course, gx, gy, gz) = RECORD.unpack(record)
            if status not in (b"A", b"V"):
                continue
            if year > 1000:
                year %= 1000
            if status != b"V" and (lat == 0 or lng == 0):
                status, lat, lng = b"V", 0.0, 0.0
            out.append("%s20%.2d%.2d%.2d%.2d%.2d%.2d,%f,%s,%f,%s,%.2f,%.2f,%d,%d,%d\n" % (
                status.decode("latin-1"), year, month, day, hour, minute, second, lat, ns.decode("latin-1"),
                lng, ew.decode("latin-1"), speed, course, gx, gy, gz))
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main(sys.argv[1])
