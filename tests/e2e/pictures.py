"""Reading and writing PNG files and comparing pictures loosely, with the standard library only.

A picture is read whole and then kept as a coarse grid of cells (8 x 8 pixels each by
default), each the mean colour of its pixels: enough to tell screens apart, find where two
moments differ and see whether a photo is upright, never a pixel-exact comparison.
"""
import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}  # colour type -> samples per pixel


class Png:
    def __init__(self, width, height, colour_type, channels, pixels):
        self.width, self.height = width, height
        self.colour_type, self.channels = colour_type, channels
        self.pixels = pixels  # rows top first, `channels` bytes a pixel, no filter bytes

    @property
    def has_alpha(self):
        return self.colour_type in (4, 6)


def _chunks(data):
    pos = len(PNG_SIGNATURE)
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def header(path):
    """(width, height, bit depth, colour type) without decoding the pixels."""
    with open(path, "rb") as f:
        data = f.read(33)
    if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        raise ValueError(f"{path} is not a PNG file")
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    return width, height, depth, colour


def _unfilter(raw, stride, height, bpp):
    out = bytearray(stride * height)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif kind != 0:
            raise ValueError(f"unknown PNG filter {kind}")
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return out


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError(f"{path} is not a PNG file")
    ihdr, idat = None, bytearray()
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = ihdr
    if depth != 8 or interlace != 0 or colour not in CHANNELS:
        raise ValueError(f"{path}: only 8-bit, non-interlaced grey, RGB or RGBA PNG files are read")
    channels = CHANNELS[colour]
    pixels = _unfilter(zlib.decompress(bytes(idat)), width * channels, height, channels)
    return Png(width, height, colour, channels, pixels)


def write(path, width, height, rgba):
    """An RGBA picture (rows top first) as a PNG file."""
    stride = width * 4
    raw = b"".join(b"\x00" + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(PNG_SIGNATURE)
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def rgba(png):
    """The pixels as RGBA whatever the file held."""
    if png.channels == 4:
        return png.pixels
    out = bytearray(png.width * png.height * 4)
    src = png.pixels
    for i in range(png.width * png.height):
        if png.channels == 3:
            out[4 * i:4 * i + 3] = src[3 * i:3 * i + 3]
            out[4 * i + 3] = 255
        elif png.channels == 1:
            out[4 * i:4 * i + 3] = bytes([src[i]] * 3)
            out[4 * i + 3] = 255
        else:
            out[4 * i:4 * i + 3] = bytes([src[2 * i]] * 3)
            out[4 * i + 3] = src[2 * i + 1]
    return out


def downscale(png, factor):
    """An RGBA picture `factor` times smaller in each direction (mean of each block)."""
    src = rgba(png)
    w, h = png.width // factor, png.height // factor
    out = bytearray(w * h * 4)
    n = factor * factor
    for y in range(h):
        for x in range(w):
            sums = [0, 0, 0, 0]
            for dy in range(factor):
                row = ((y * factor + dy) * png.width + x * factor) * 4
                for dx in range(factor):
                    p = row + dx * 4
                    sums[0] += src[p]
                    sums[1] += src[p + 1]
                    sums[2] += src[p + 2]
                    sums[3] += src[p + 3]
            o = (y * w + x) * 4
            out[o:o + 4] = bytes(s // n for s in sums)
    return w, h, out


class Cells:
    """A picture as a grid of mean colours: cells[row][col] = (r, g, b, a), row 0 at the top."""

    def __init__(self, png, cell=8):
        self.cell = cell
        self.cols, self.rows = png.width // cell, png.height // cell
        c = png.channels
        src = png.pixels
        sums = [[[0, 0, 0, 0] for _ in range(self.cols)] for _ in range(self.rows)]
        # Every other pixel of every other row is plenty for a mean.
        for y in range(0, self.rows * cell, 2):
            row_sums = sums[y // cell]
            base = y * png.width * c
            for x in range(0, self.cols * cell, 2):
                p = base + x * c
                s = row_sums[x // cell]
                if c >= 3:
                    s[0] += src[p]
                    s[1] += src[p + 1]
                    s[2] += src[p + 2]
                    s[3] += src[p + 3] if c == 4 else 255
                else:
                    s[0] += src[p]
                    s[1] += src[p]
                    s[2] += src[p]
                    s[3] += src[p + 1] if c == 2 else 255
        n = (cell // 2) * (cell // 2)
        self.cells = [[tuple(v / n for v in s) for s in row] for row in sums]

    def luminance(self, r, c):
        red, green, blue, _ = self.cells[r][c]
        return 0.299 * red + 0.587 * green + 0.114 * blue

    def region(self, x0, y0, x1, y1):
        """Cell coordinates covering view pixels [x0, x1) x [y0, y1), clipped."""
        return (max(0, y0 // self.cell), min(self.rows, (y1 + self.cell - 1) // self.cell),
                max(0, x0 // self.cell), min(self.cols, (x1 + self.cell - 1) // self.cell))

    def mean_luminance(self, box=None):
        r0, r1, c0, c1 = box or (0, self.rows, 0, self.cols)
        values = [self.luminance(r, c) for r in range(r0, r1) for c in range(c0, c1)]
        return sum(values) / len(values)

    def spread(self):
        """Standard deviation of the cells' luminance: about 0 for a blank frame."""
        values = [self.luminance(r, c) for r in range(self.rows) for c in range(self.cols)]
        mean = sum(values) / len(values)
        return (sum((v - mean) ** 2 for v in values) / len(values)) ** 0.5

    def flipped(self):
        out = object.__new__(Cells)
        out.cell, out.cols, out.rows = self.cell, self.cols, self.rows
        out.cells = list(reversed(self.cells))
        return out


def loosely_alike(a, b):
    """Whether two pictures are alike over all (mean difference under 5) and in every 32-pixel
    block (under 35), where a missing picture would show; with the figures as a detail text."""
    whole = difference(Cells(a), Cells(b))
    blocks_a, blocks_b = Cells(a, 32), Cells(b, 32)
    worst = max(difference(blocks_a, blocks_b, (r, r + 1, col, col + 1))
                for r in range(blocks_a.rows) for col in range(blocks_a.cols))
    return whole < 5 and worst < 35, f"mean difference {whole:.2f}, {worst:.1f} in the worst block"


def difference(a, b, box=None):
    """Mean absolute difference of the colour channels of two grids, over `box` (cell
    coordinates from Cells.region) or everything; 0 to 255."""
    if (a.rows, a.cols) != (b.rows, b.cols):
        raise ValueError("pictures of different sizes")
    r0, r1, c0, c1 = box or (0, a.rows, 0, a.cols)
    total = 0.0
    for r in range(r0, r1):
        for c in range(c0, c1):
            pa, pb = a.cells[r][c], b.cells[r][c]
            total += abs(pa[0] - pb[0]) + abs(pa[1] - pb[1]) + abs(pa[2] - pb[2])
    return total / (3 * (r1 - r0) * (c1 - c0))
