#!/usr/bin/env python3
"""Encodes stdin to stdout the way PDF writers encode stream data, so that the
merge library's decoders are checked against an encoder written apart from
them.

  streams.py flate [LEVEL]       zlib stream (Python's zlib)
  streams.py inflate             zlib stream back to bytes
  streams.py lzw EARLY [noclear] PDF LZW, EarlyChange 0 or 1; noclear never
                                 clears the table, so a decoder finds it full
  streams.py png COLUMNS COLORS BPC TYPES
                                 PNG row predictors (TYPES: comma-separated
                                 filter types 0-4, used row after row in turn)
  streams.py a85                 ASCII85 text ending in ~>
  streams.py hex                 ASCIIHex text ending in >
  streams.py rl                  RunLength with the end-of-data byte
"""
import base64
import sys
import zlib


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.buffer = 0
        self.count = 0

    def write(self, code, width):
        self.buffer = (self.buffer << width) | code
        self.count += width
        while self.count >= 8:
            self.count -= 8
            self.out.append((self.buffer >> self.count) & 0xFF)
        self.buffer &= (1 << self.count) - 1

    def finish(self):
        if self.count:
            self.out.append((self.buffer << (8 - self.count)) & 0xFF)
        return bytes(self.out)


def lzw(data, early, clear):
    """The decoder adds a table entry one code after the encoder does; the
    code width follows the decoder's table, which is simulated here."""
    writer = BitWriter()
    table = {}
    next_code = 258
    decoder_next = 258
    first_after_clear = True

    def width():
        n = decoder_next + early
        return 12 if n >= 2048 else 11 if n >= 1024 else 10 if n >= 512 else 9

    def emit(code):
        nonlocal decoder_next, first_after_clear
        writer.write(code, width())
        if first_after_clear:
            first_after_clear = False
        else:
            decoder_next += 1

    def reset():
        nonlocal table, next_code, decoder_next, first_after_clear
        table = {bytes([i]): i for i in range(256)}
        next_code = 258
        decoder_next = 258
        first_after_clear = True

    reset()
    writer.write(256, 9)
    w = b""
    for byte in data:
        wc = w + bytes([byte])
        if wc in table:
            w = wc
            continue
        emit(table[w])
        if next_code < 4096:
            table[wc] = next_code
            next_code += 1
        w = bytes([byte])
        if clear and next_code >= 4094:
            writer.write(256, width())
            reset()
    if w:
        emit(table[w])
    writer.write(257, width())
    return writer.finish()


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def png(data, columns, colors, bpc, types):
    bpp = max(1, (colors * bpc + 7) // 8)
    row_length = (colors * bpc * columns + 7) // 8
    if len(data) % row_length:
        raise SystemExit("data is not a whole number of rows")
    out = bytearray()
    previous = bytes(row_length)
    for index in range(len(data) // row_length):
        row = data[index * row_length:(index + 1) * row_length]
        kind = types[index % len(types)]
        out.append(kind)
        for i, x in enumerate(row):
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            upper_left = previous[i - bpp] if i >= bpp else 0
            guess = [0, left, up, (left + up) // 2, paeth(left, up, upper_left)][kind]
            out.append((x - guess) & 0xFF)
        previous = row
    return bytes(out)


def run_length(data):
    out = bytearray()
    i = 0
    while i < len(data):
        run = 1
        while i + run < len(data) and run < 128 and data[i + run] == data[i]:
            run += 1
        if run > 1:
            out += bytes([257 - run, data[i]])
            i += run
            continue
        start = i
        while i < len(data) and i - start < 128 and not (i + 1 < len(data) and data[i + 1] == data[i]):
            i += 1
        if i == start:
            i += 1
        out += bytes([i - start - 1]) + data[start:i]
    return bytes(out + b"\x80")


def main(args):
    data = sys.stdin.buffer.read()
    command = args[0]
    if command == "flate":
        out = zlib.compress(data, int(args[1]) if len(args) > 1 else -1)
    elif command == "inflate":
        out = zlib.decompress(data)
    elif command == "lzw":
        out = lzw(data, int(args[1]), "noclear" not in args[2:])
    elif command == "png":
        out = png(data, int(args[1]), int(args[2]), int(args[3]), [int(t) for t in args[4].split(",")])
    elif command == "a85":
        out = base64.a85encode(data, adobe=True)[2:]
    elif command == "hex":
        out = data.hex().upper().encode() + b">"
    elif command == "rl":
        out = run_length(data)
    else:
        raise SystemExit("unknown command " + command)
    sys.stdout.buffer.write(out)


if __name__ == "__main__":
    main(sys.argv[1:])
