#!/usr/bin/python3
"""Image fixtures for the viewer's tests, made with PIL from a fixed seed, and PIL's side of the checks.

  make_images.py make <folder>               writes every fixture into folder
  make_images.py rgb <image> <out> [...]     PIL's decode as "<w> <h>\\n" + RGB bytes, per pair
  make_images.py halfcheck <source> <half>   "ok" when half is the 2x2 rule of source's raw bits
  make_images.py setheight <jpeg> <out> <n>  a copy with the frame header's line count set to n
"""
import io
import random
import subprocess
import sys

from PIL import Image

SEED = 2113


def smooth_picture(mode, width, height, rng):
    """Gradients with a little noise: like a camera image, so JPEG keeps it well."""
    img = Image.new(mode, (width, height))
    px = img.load()
    for y in range(height):
        for x in range(width):
            g = (x * 255 // max(1, width - 1) + y * 255 // max(1, height - 1)) // 2
            n = rng.randint(-3, 3)
            if mode == "L":
                px[x, y] = max(0, min(255, g + n))
            else:
                px[x, y] = (max(0, min(255, g + n)), (x * 7) % 256, 255 - g)
    return img


def random_bits(width, height, rng):
    img = Image.new("1", (width, height))
    img.putdata([255 if rng.random() < 0.5 else 0 for _ in range(width * height)])
    return img


def jpeg_segments(data):
    """(marker, start, end) of each header segment up to the first scan."""
    pos, out = 2, []
    while pos < len(data):
        marker = data[pos + 1]
        length = int.from_bytes(data[pos + 2:pos + 4], "big")
        out.append((marker, pos, pos + 2 + length))
        if marker == 0xDA:
            break
        pos += 2 + length
    return out


def sof_height_offset(data):
    for marker, start, _ in jpeg_segments(data):
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            return start + 5
    raise ValueError("no frame header")


def streamed(data, drop_app0):
    """The camera's streamed form: frame height 0 and a DNL segment before the end-of-image marker."""
    if drop_app0:
        for marker, start, end in jpeg_segments(data):
            if marker == 0xE0:
                data = data[:start] + data[end:]
                break
    lines = int.from_bytes(data[sof_height_offset(data):sof_height_offset(data) + 2], "big")
    off = sof_height_offset(data)
    data = data[:off] + b"\0\0" + data[off + 2:]
    assert data[-2:] == b"\xff\xd9"
    return data[:-2] + b"\xff\xdc\x00\x04" + lines.to_bytes(2, "big") + b"\xff\xd9"


def make(folder):
    rng = random.Random(SEED)
    smooth_picture("L", 320, 240, rng).save(f"{folder}/grey.jpg", quality=95)
    smooth_picture("RGB", 320, 240, rng).save(f"{folder}/colour.jpg", quality=95)

    # Streamed: 1203 lines, so the DNL says 04 B3 and the patch writes 04 B0.
    buf = io.BytesIO()
    smooth_picture("L", 64, 1203, rng).save(buf, "JPEG", quality=90)
    plain = buf.getvalue()
    with open(f"{folder}/dnl.jpg", "wb") as f:
        f.write(streamed(plain, drop_app0=True))
    with open(f"{folder}/dnl_app0.jpg", "wb") as f:
        f.write(streamed(plain, drop_app0=False))

    random_bits(37, 21, rng).save(f"{folder}/bits1.bmp")
    pal = Image.new("P", (33, 17))
    pal.putpalette([rng.randrange(256) for _ in range(768)])
    pal.putdata([rng.randrange(256) for _ in range(33 * 17)])
    pal.save(f"{folder}/bits8.bmp")
    smooth_picture("RGB", 31, 19, rng).save(f"{folder}/bits24.bmp")
    rgba = smooth_picture("RGB", 29, 13, rng).convert("RGBA")
    rgba.save(f"{folder}/bits32.bmp")

    # The old OS/2 header (12 bytes: 16-bit width and height), which PIL reads but doesn't write.
    w, h = 3, 2
    rows = b"".join(bytes(rng.randrange(256) for _ in range(w * 3)) + b"\0" * 3 for _ in range(h))
    core = (12).to_bytes(4, "little") + w.to_bytes(2, "little") + h.to_bytes(2, "little") + \
        (1).to_bytes(2, "little") + (24).to_bytes(2, "little")
    size = 14 + len(core) + len(rows)
    with open(f"{folder}/os2.bmp", "wb") as f:
        f.write(b"BM" + size.to_bytes(4, "little") + b"\0" * 4 + (14 + len(core)).to_bytes(4, "little") + core + rows)

    for w, h in ((5, 3), (17, 9), (1000, 700)):
        img = random_bits(w, h, rng)
        for name, compression in (("raw", None), ("g4", "group4")):
            path = f"{folder}/bits1_{w}x{h}_{name}.tif"
            img.save(path, compression=compression, dpi=(200, 100))
            if w == 17:  # the same bits declared min-is-white
                white = f"{folder}/bits1_{w}x{h}_{name}_white.tif"
                img.save(white, compression=compression, dpi=(200, 100))
                subprocess.run(["tiffset", "-s", "262", "0", white], check=True)
    smooth_picture("L", 40, 30, rng).save(f"{folder}/grey8.tif")
    # A line-scan camera's long grey image: larger than Qt's default allocation limit.
    Image.new("L", (8192, 20000), 128).save(f"{folder}/linescan.jpg", quality=50)


def raw_bits(img):
    """The stored bits of a 1-bit image PIL opened (for a palette the index is the bit)."""
    w, h = img.size
    if img.mode == "P":
        return [[img.getpixel((x, y)) & 1 for x in range(w)] for y in range(h)]
    white_is_one = img.tag_v2.get(262, 1) == 1
    return [[1 if (img.getpixel((x, y)) != 0) == white_is_one else 0 for x in range(w)] for y in range(h)]


def halfcheck(source, half):
    src = raw_bits(Image.open(source))
    out = raw_bits(Image.open(half))
    h, w = len(src), len(src[0])
    hh, hw = h // 2, w // 2
    if len(out) != hh or len(out[0]) != hw:
        return f"size {len(out[0])} x {len(out)}, expected {hw} x {hh}"
    # Rows pair from the bottom: (h-1, h-2), (h-3, h-4)...; with an odd height row 0 is left out.
    for p in range(hh):
        a, b, row = h - 1 - 2 * p, h - 2 - 2 * p, hh - 1 - p
        for x in range(hw):
            count = src[a][2 * x] + src[a][2 * x + 1] + src[b][2 * x] + src[b][2 * x + 1]
            if out[row][x] != (1 if count >= 2 else 0):
                return f"pixel {x},{row} differs"
    return "ok"


def main():
    command = sys.argv[1]
    if command == "make":
        make(sys.argv[2])
    elif command == "rgb":
        for image, out in zip(sys.argv[2::2], sys.argv[3::2]):
            img = Image.open(image).convert("RGB")
            with open(out, "wb") as f:
                f.write(f"{img.width} {img.height}\n".encode() + img.tobytes())
    elif command == "halfcheck":
        print(halfcheck(sys.argv[2], sys.argv[3]))
    elif command == "setheight":
        data = open(sys.argv[2], "rb").read()
        off = sof_height_offset(data)
        with open(sys.argv[3], "wb") as f:
            f.write(data[:off] + int(sys.argv[4]).to_bytes(2, "big") + data[off + 2:])
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main()
