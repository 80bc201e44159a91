"""A virtual X screen for the game's window, and where the game draws its picture on it: shared by
the window tests and the window measurements."""
import os
import subprocess

DESIGN = (1024, 768)


def start_xvfb(size):
    """Xvfb on a display number of its own choosing, written to a pipe once it listens: the
    process and its display (":N")."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size[0]}x{size[1]}x24",
                             "-nolisten", "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as r:
        display = ":" + r.readline().strip()
    return xvfb, display


def viewport(line):
    """(x, y, scale) of the picture from a 'view: WxH pixels, the picture WxH at (X, Y)' line."""
    words = line.split("the picture ")[1]
    size, at = words.split(" at ")
    w, _ = (float(v) for v in size.split("x"))
    x, y = (float(v) for v in at.strip("()").split(","))
    return x, y, w / DESIGN[0]
