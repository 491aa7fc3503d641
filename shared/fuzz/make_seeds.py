#!/usr/bin/env python3
"""Writes a small seed corpus of valid BMP files (every depth and header kind the reader
knows, bottom-up and top-down) into the folder given as the only argument."""
import os
import struct
import sys

W, H = 5, 3
COLORS = [(0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 0, 255)]


def index(x, y):
    return (x + 2 * y) % 4


def row(bits, y, masks):
    out = bytearray()
    acc, n = 0, 0
    for x in range(W):
        i = index(x, y) % (2 if bits == 1 else 4)
        r, g, b = COLORS[i]
        if bits <= 8:
            acc, n = (acc << bits) | i, n + bits
            if n == 8:
                out.append(acc)
                acc, n = 0, 0
        elif bits == 24:
            out += bytes((b, g, r))
        else:
            word = sum(m for m, c in zip(masks, (r, g, b, 255)) if c)
            out += struct.pack('<H' if bits == 16 else '<I', word)
    if n:
        out.append(acc << (8 - n))
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def bmp(header, bits, compression=0, masks=(0xFF0000, 0xFF00, 0xFF, 0), top_down=False):
    extra = b''
    if bits <= 8:
        count = 2 if bits == 1 else 4
        entry = 3 if header == 12 else 4
        extra = b''.join(bytes((b, g, r, 0)[:entry]) for r, g, b in COLORS[:count])
    elif compression == 3 and header == 40:
        extra = struct.pack('<3I', *masks[:3])
    rows = [row(bits, y, masks) for y in (range(H) if top_down else reversed(range(H)))]
    pixels = b''.join(rows)
    if header == 12:
        dib = struct.pack('<IHHHH', 12, W, H, 1, bits)
    else:
        dib = struct.pack('<IiiHHIIiiII', header, W, -H if top_down else H, 1, bits, compression,
                          len(pixels), 2835, 2835, 0, 0)
        if header > 40:
            dib += struct.pack('<4I', *masks)
        dib += b'\0' * (header - len(dib))
    off = 14 + len(dib) + len(extra)
    return b'BM' + struct.pack('<IHHI', off + len(pixels), 0, 0, off) + dib + extra + pixels


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    seeds = {
        'core1': bmp(12, 1), 'core8': bmp(12, 8), 'core24': bmp(12, 24),
        'info1': bmp(40, 1), 'info4': bmp(40, 4), 'info8': bmp(40, 8, top_down=True),
        'info16': bmp(40, 16, masks=(0x7C00, 0x3E0, 0x1F, 0)),
        'info16_565': bmp(40, 16, 3, (0xF800, 0x7E0, 0x1F, 0)),
        'info24': bmp(40, 24), 'info24_top': bmp(40, 24, top_down=True), 'info32': bmp(40, 32),
        'info32_fields': bmp(40, 32, 3, (0xFF000000, 0xFF0000, 0xFF00, 0)),
        'v4_32': bmp(108, 32, 3, (0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
        'v5_8': bmp(124, 8), 'v5_32_top': bmp(124, 32, 3, (0xFF0000, 0xFF00, 0xFF, 0xFF000000), True),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name + '.bmp'), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
