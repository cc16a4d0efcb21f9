"""Tessaro.exe under Wine on an X display, driven as a user drives it: the mouse and the keys
through xdotool, what the screen shows read back from the X server. The end-to-end tests and
scripts/tour use it, inside scripts/wine-session (the display, the Wine prefix, a warm server).
"""

import ctypes
import ctypes.util
import functools
import os
import re
import subprocess
import sys
import time
from dataclasses import dataclass
from itertools import compress
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
WINE_EXEC = REPO / "scripts" / "wine-exec"
WIN64_BUILD = REPO / "build" / "win64"
# ImageMagick by its full name: another `convert` may come first on PATH.
CONVERT = "/usr/bin/convert"

WINDOW_TEXT = "모자이크 처리 프로그램"

# A program of the session that has not ended by then has hung: xdotool, xwininfo and ImageMagick
# end within a second, a Windows helper within a few (a cold start of Wine takes about one).
PROGRAM_TIMEOUT = 30.0
# A test run again in a session of its own (a display of another depth, two monitors) ends well
# within CTest's limit of 300 s for the test that starts it.
NESTED_SESSION_TIMEOUT = 240.0


def run_program(args, timeout=PROGRAM_TIMEOUT, **kwargs):
    """subprocess.run with a deadline: a program that has not ended by then is killed, and the
    step fails naming it."""
    args = [str(arg) for arg in args]
    try:
        return subprocess.run(args, timeout=timeout, **kwargs)
    except subprocess.TimeoutExpired:
        raise AssertionError(f"timed out after {timeout} s waiting for {' '.join(args)} to end") from None


def wait_for_end(process, what, timeout=PROGRAM_TIMEOUT):
    """The status of a started process once it ends; kills it and fails saying what it was after
    timeout."""
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()  # as subprocess.run does after a kill: SIGKILL cannot be refused
        raise AssertionError(f"timed out after {timeout} s waiting for {what} to end") from None


def _overlay_constants():
    """The overlay's colours (RGB) and the label's inset at 96 DPI, read from the program's own
    header, so that the tests and the program cannot drift apart."""
    header = (REPO / "overlay" / "TessaroDlg.h").read_text(encoding="utf-8")
    colors = {name: tuple(map(int, rgb)) for name, *rgb in
              re.findall(r"constexpr COLORREF (k\w+) = RGB\((\d+), (\d+), (\d+)\);", header)}
    inset = int(re.search(r"constexpr int kLabelInset = (\d+);", header)[1])
    return colors["kBorderColor"], colors["kLabelTextColor"], inset


BORDER_COLOR, LABEL_TEXT_COLOR, LABEL_INSET = _overlay_constants()


@dataclass(frozen=True)
class Rect:
    left: int
    top: int
    width: int
    height: int

    @property
    def right(self):  # exclusive
        return self.left + self.width

    @property
    def bottom(self):  # exclusive
        return self.top + self.height

    def inset(self, left, top=None, right=None, bottom=None):
        top = left if top is None else top
        right = left if right is None else right
        bottom = top if bottom is None else bottom
        return Rect(self.left + left, self.top + top,
                    self.width - left - right, self.height - top - bottom)

    def moved(self, dx, dy):
        return Rect(self.left + dx, self.top + dy, self.width, self.height)

    def intersection(self, other):
        left, top = max(self.left, other.left), max(self.top, other.top)
        right, bottom = min(self.right, other.right), min(self.bottom, other.bottom)
        return Rect(left, top, max(0, right - left), max(0, bottom - top))

    def contains(self, x, y):
        return self.left <= x < self.right and self.top <= y < self.bottom


# A mask holds one byte for each pixel of a row: 1 where the pixel is picked, 0 where not.
# Masks are worked out with whole-row operations, since a test reads some million pixels.
_NONZERO = bytes([0]) + bytes([1]) * 255


def _either(*masks):
    """The pixels that any of equally long masks picks."""
    joined = 0
    for mask in masks:
        joined |= int.from_bytes(mask, "little")
    return joined.to_bytes(len(masks[0]), "little")


class Picture:
    """Pixels of a screen rectangle, 8-bit RGB, addressed in screen coordinates."""

    def __init__(self, rect, rgb):
        assert len(rgb) == rect.width * rect.height * 3
        self.rect = rect
        self.rgb = bytes(rgb)

    def _offset(self, x, y):
        rect = self.rect
        column, line = x - rect.left, y - rect.top
        if not (0 <= column < rect.width and 0 <= line < rect.height):
            raise IndexError(f"({x}, {y}) lies outside {rect}")
        return (line * rect.width + column) * 3

    def pixel(self, x, y):
        at = self._offset(x, y)
        return tuple(self.rgb[at:at + 3])

    def row(self, y, left, right):
        """The bytes of pixels left..right-1 of row y."""
        if right <= left:
            return b""
        return self.rgb[self._offset(left, y):self._offset(right - 1, y) + 3]

    def pixels(self, rect):
        """(x, y, colour) of every pixel of rect that this picture holds."""
        rect = rect.intersection(self.rect)
        for y in range(rect.top, rect.bottom):
            row = self.row(y, rect.left, rect.right)
            for i in range(rect.width):
                yield rect.left + i, y, tuple(row[3 * i:3 * i + 3])

    def differing_in_row(self, other, y, left, right):
        """x of every pixel of row y, from left to right, where this picture and other differ."""
        return list(compress(range(left, right), self._differences(other, y, left, right)))

    def count_differing_in_row(self, other, y, left, right):
        """How many pixels of row y, from left to right, differ between this picture and other."""
        return self._differences(other, y, left, right).count(1)

    def _differences(self, other, y, left, right):
        mine, theirs = self.row(y, left, right), other.row(y, left, right)
        if mine == theirs:
            return bytes(len(mine) // 3)
        apart = (int.from_bytes(mine, "little") ^ int.from_bytes(theirs, "little")).to_bytes(len(mine), "little")
        apart = apart.translate(_NONZERO)
        return _either(apart[0::3], apart[1::3], apart[2::3])

    def off_colour(self, rect, colour, slack=(0, 0, 0)):
        """(x, y) of every pixel of rect that this picture holds where a channel lies further
        from colour's than that channel's slack."""
        rect = rect.intersection(self.rect)
        if not rect.width:
            return []
        tables = [bytes(int(abs(value - wanted) > allowed) for value in range(256))
                  for wanted, allowed in zip(colour, slack)]
        found = []
        for y in range(rect.top, rect.bottom):
            row = self.row(y, rect.left, rect.right)
            off = _either(*(row[channel::3].translate(table) for channel, table in enumerate(tables)))
            if 1 in off:
                found += [(x, y) for x in compress(range(rect.left, rect.right), off)]
        return found

    def same_as(self, other, rect):
        """True when both pictures hold the same pixels over rect."""
        return all(self.row(y, rect.left, rect.right) == other.row(y, rect.left, rect.right)
                   for y in range(rect.top, rect.bottom))

    def save(self, path):
        run_program([CONVERT, "-size", f"{self.rect.width}x{self.rect.height}", "-depth", "8", "rgb:-", path],
                    input=self.rgb, check=True)


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def _widened(level, top):
    """An 8-bit value for a channel level of 0..top: the smallest one at or above its share,
    which both ways of narrowing it again (dropping the low bits, or scaling down) give back."""
    return (level * 255 + top - 1) // top


def _channel(value, mask):
    """The 8-bit value of the channel that mask selects in a pixel value."""
    shift = (mask & -mask).bit_length() - 1
    top = mask >> shift
    return _widened((value >> shift) & top, top)


@functools.cache
def _colours_of_16_bit_values(masks):
    """The 8-bit RGB of every 16-bit pixel value: a large window is read in a fraction of a second."""
    return [bytes(_channel(value, m) for m in masks) for value in range(1 << 16)]


class Display:
    """The X display of the session: its size, its pixels and its root background."""

    _ZPIXMAP = 2

    def __init__(self):
        x11 = ctypes.util.find_library("X11")
        if not x11:
            raise RuntimeError("libX11 not found")
        self._x = ctypes.CDLL(x11)
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XDefaultRootWindow.restype = ctypes.c_ulong
        self._x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self._x.XGetImage.restype = ctypes.POINTER(_XImage)
        self._x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self._x.XFree.argtypes = [ctypes.c_void_p]
        self._x.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._x.XDefaultDepth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._dpy = self._x.XOpenDisplay(None)
        if not self._dpy:
            raise RuntimeError(f"cannot open display {os.environ.get('DISPLAY')!r}")
        self._root = self._x.XDefaultRootWindow(self._dpy)
        self.rect = Rect(0, 0, self._x.XDisplayWidth(self._dpy, 0), self._x.XDisplayHeight(self._dpy, 0))
        self.depth = self._x.XDefaultDepth(self._dpy, 0)
        # Each channel keeps its top bits on the screen; reading it widens them again.
        image = self._get_image(Rect(0, 0, 1, 1)).contents
        masks = image.red_mask, image.green_mask, image.blue_mask
        self._free(image)
        self._levels = []
        for mask in masks:
            bits = bin(mask).count("1")
            self._levels.append(bytes(_widened(v >> (8 - bits), (1 << bits) - 1) for v in range(256)))

    def grab(self, rect=None):
        """What the screen shows over rect (the whole screen by default), as a user sees it."""
        rect = self.rect if rect is None else rect.intersection(self.rect)
        image = self._get_image(rect).contents
        try:
            return Picture(rect, self._rgb(image))
        finally:
            self._free(image)

    def _get_image(self, rect):
        image = self._x.XGetImage(self._dpy, self._root, rect.left, rect.top, rect.width, rect.height,
                                  0xFFFFFFFF, self._ZPIXMAP)
        if not image:
            raise RuntimeError(f"cannot read the screen over {rect}")
        return image

    def _free(self, image):
        self._x.XFree(image.data)
        self._x.XFree(ctypes.byref(image))

    @staticmethod
    def _rgb(image):
        stride, bpp = image.bytes_per_line, image.bits_per_pixel
        data = ctypes.string_at(image.data, stride * image.height)
        out = bytearray(image.width * image.height * 3)
        if bpp == 32 and (image.red_mask, image.green_mask, image.blue_mask) == (0xFF0000, 0xFF00, 0xFF):
            for y in range(image.height):
                row = data[y * stride:y * stride + image.width * 4]
                at = y * image.width * 3
                out[at + 0:at + image.width * 3:3] = row[2::4]
                out[at + 1:at + image.width * 3:3] = row[1::4]
                out[at + 2:at + image.width * 3:3] = row[0::4]
            return out
        if bpp not in (16, 32):
            raise RuntimeError(f"unsupported screen format: {bpp} bits per pixel")
        masks = image.red_mask, image.green_mask, image.blue_mask
        if bpp == 16:
            table = _colours_of_16_bit_values(masks)
            return b"".join(table[value] for y in range(image.height)
                            for value in memoryview(data[y * stride:y * stride + image.width * 2]).cast("H"))
        table = {}
        for y in range(image.height):
            for x in range(image.width):
                value = int.from_bytes(data[y * stride + x * 4:y * stride + (x + 1) * 4], "little")
                rgb = table.get(value)
                if rgb is None:
                    rgb = table[value] = bytes(_channel(value, m) for m in masks)
                at = (y * image.width + x) * 3
                out[at:at + 3] = rgb
        return out

    def as_shown(self, color):
        """The colour that the screen shows for an 8-bit RGB colour, at the display's depth."""
        return tuple(self._levels[i][v] for i, v in enumerate(color))

    def as_shown_rgb(self, rgb):
        """as_shown for every pixel of 8-bit RGB bytes."""
        shown = bytearray(rgb)
        for i, levels in enumerate(self._levels):
            shown[i::3] = bytes(rgb[i::3]).translate(levels)
        return bytes(shown)

    def set_background(self, picture_path):
        """Shows a picture on the root window; the see-through parts of windows show it."""
        # display sets the background and leaves, with status 1 even when all went well.
        run_program(["/usr/bin/display", "-window", "root", picture_path],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Backdrop:
    """A detailed picture for the root window, with uniform patches drawn in, at the display's
    depth, so that what the screen shows beneath the windows is known pixel for pixel."""

    def __init__(self, display, patches=(), seed=7):
        """patches: (Rect, colour) pairs, drawn in order."""
        self.display = display
        self.patches = [(rect, display.as_shown(color)) for rect, color in patches]
        size = display.rect
        rgb = bytearray(self._plasma(size, seed))
        for rect, color in self.patches:
            rect = rect.intersection(size)
            for y in range(rect.top, rect.bottom):
                at = (y * size.width + rect.left) * 3
                rgb[at:at + rect.width * 3] = bytes(color) * rect.width
        self.picture = Picture(size, display.as_shown_rgb(rgb))

    @staticmethod
    def _plasma(size, seed):
        """ImageMagick's plasma fractal, drawn once for each size and seed and kept in the working
        folder: drawing it takes a processor second, and every test of a suite wants the same."""
        kept = Path.cwd() / "work" / "plasma" / f"{seed}-{size.width}x{size.height}.rgb"
        if kept.exists():
            return kept.read_bytes()
        ppm = run_program([CONVERT, "-seed", seed, "-size", f"{size.width}x{size.height}", "plasma:fractal",
                           "-depth", "8", "ppm:-"], stdout=subprocess.PIPE, check=True).stdout
        rgb = ppm[len(ppm) - size.width * size.height * 3:]
        # Written aside and renamed, since sessions side by side may draw the same one at once.
        kept.parent.mkdir(parents=True, exist_ok=True)
        partial = kept.with_name(f"{kept.name}.{os.getpid()}")
        partial.write_bytes(rgb)
        partial.replace(kept)
        return rgb

    def show(self, folder):
        """Puts the picture on the root window and checks that the screen shows it there."""
        path = Path(folder) / "backdrop.ppm"
        size = self.picture.rect
        path.write_bytes(f"P6\n{size.width} {size.height}\n255\n".encode() + self.picture.rgb)
        self.display.set_background(path)
        # Windows may cover some of the corners, never all four.
        corners = [Rect(x, y, 8, 8) for x in (0, size.width - 8) for y in (0, size.height - 8)]
        wait_for(lambda: any(self.display.grab(c).same_as(self.picture, c) for c in corners),
                 timeout=5, what="the root window to show the backdrop")


def xdotool(*args):
    run_program(["xdotool", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Mouse:
    """The left button, each gesture one run of xdotool."""

    # Wine reads a press and a move that come at once as one event: a drag pauses between them.
    STEP = 0.03

    @staticmethod
    def click(x, y):
        xdotool("mousemove", "--", x, y, "mousedown", 1, "mouseup", 1)

    @staticmethod
    def double_click(x, y):
        # Well inside the double-click time (500 ms) and distance (4 pixels).
        xdotool("mousemove", "--", x, y, "mousedown", 1, "mouseup", 1, "sleep", 0.08, "mousedown", 1, "mouseup", 1)

    @classmethod
    def drag(cls, start, end, steps=4):
        (x0, y0), (x1, y1) = start, end
        gesture = ["mousemove", "--", x0, y0, "sleep", cls.STEP, "mousedown", 1]
        for i in range(1, steps + 1):
            gesture += ["sleep", cls.STEP, "mousemove", "--", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps]
        gesture += ["sleep", cls.STEP, "mouseup", 1, "sleep", cls.STEP]
        xdotool(*gesture)


def window_at(x, y):
    """The X window that the pointer finds at (x, y), where a press there would go: a window's
    shape leaves out what the window cuts from it. The pointer moves there."""
    found = run_program(["xdotool", "mousemove", "--", x, y, "getmouselocation", "--shell"], stdout=subprocess.PIPE,
                        check=True, text=True).stdout
    return int(re.search(r"^WINDOW=(\d+)$", found, re.M)[1])


def visible_windows():
    """The X windows on the display that are mapped and viewable: every window a user can see."""
    found = run_program(["xdotool", "search", "--onlyvisible", "--name", ""], stdout=subprocess.PIPE,
                        stderr=subprocess.DEVNULL, text=True).stdout.split()
    return {int(w) for w in found}


def press_key(name):
    xdotool("key", name)


def processes_named(name):
    """The ids of this session's processes whose name is that of the program NAME, as the
    kernel keeps it (its first 15 characters). Another session's Wine runs its own. A session
    in the other Debian's root has the same prefix path (its build/ is mounted at this one's)
    and sees the same processes, but never has the same X display."""
    session = {f"{key}={os.environ.get(key, '')}".encode() for key in ("WINEPREFIX", "DISPLAY")}
    pids = set()
    for comm in Path("/proc").glob("[0-9]*/comm"):
        try:
            if comm.read_text().rstrip("\n") == name[:15] and \
                    session <= set((comm.parent / "environ").read_bytes().split(b"\0")):
                pids.add(int(comm.parent.name))
        except (OSError, ValueError):
            pass  # a process that ended meanwhile
    return pids


def wait_for(condition, timeout=5.0, interval=0.02, what="the condition"):
    """Polls condition until it gives a true value, which it returns; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def wait_for_equal(read, wanted, timeout=5.0, what="the value"):
    """Polls read until it gives wanted; fails after timeout saying what it gave last."""
    last = []
    try:
        wait_for(lambda: last.append(read()) or last[-1] == wanted, timeout=timeout, what=what)
    except AssertionError as failure:
        raise AssertionError(f"{failure}; the last reading was {last[-1]}") from None


def wine_cannot_show_narrow_panes(window_border, client_width):
    """Windows makes see-through only "pixels painted by the window in this color", the colour
    key (SetLayeredWindowAttributes). Wine 10 remakes a colour-keyed window's X shape from what
    the window drew, in columns of eight pixels from its left edge, and where all that the window
    draws falls within the first column it can cut pixels out of the shape but never put them
    back (measured with Wine 10.0: from the first double-click on, the inside of a pane five
    pixels wide beside a three-pixel border stayed see-through, the mosaic painted into it too,
    and a click there fell through to the desktop; six pixels and wider did not; Wine 8 showed
    them all). With the program held back at random, such a pane's shape lost pixels of its
    line for good before any double-click, as when an erase reaches the screen before the paint
    after it: a 2 x 2 client's lower-right pixel, a 4 x 3 client's lower and right lines, or all
    of them (XShapeGetRectangles)."""
    return wine_major_version() == 10 and window_border + client_width <= 8


def wine_blanks_windows_larger_than_the_screen():
    """Windows lets the sizing border make a window as large as the whole desktop and a little
    more ("The user cannot drag the window frame to a size larger than these dimensions",
    SM_CXMAXTRACK), and shows whatever part of it lies on the screen. Wine 10 gives a window
    wider or taller than the screen a surface only as large as its part on the screen, from a
    multiple of 128 pixels in, and puts the surface's picture there but the shape made from it
    at the window's own corner: with its left or top part off the screen, its right or bottom
    part shows nothing, line and mosaic alike (measured with Wine 10.0: a window 1035 pixels
    wide, 257 of them left of a 1024-pixel screen, showed nothing right of its 896th column; one
    480 x 774, 240 of them left of the screen and 6 above it, none of its right line; Wine 8
    showed all of both)."""
    return wine_major_version() == 10


def wine(*args, check=True, **kwargs):
    """Runs a Windows program of the session to its end; with check, a failure names the
    program, its status and what it wrote to its error output."""
    result = run_program([WINE_EXEC, *args], **{"stderr": subprocess.PIPE, "text": True, **kwargs})
    if check and result.returncode:
        raise AssertionError(f"{' '.join(map(str, args))} ended with status {result.returncode}: "
                             f"{(result.stderr or '').strip() or 'no error output'}")
    return result


@functools.cache
def wine_major_version():
    """The major number of the session's Wine (10 for "wine-10.0"), for behaviour in which one
    Wine differs from another."""
    version = wine("--version", stdout=subprocess.PIPE, text=True).stdout
    return int(re.match(r"wine-(\d+)", version)[1])


def built(variable, default):
    """A program of the win64 build: where the environment variable says, or where the build
    puts it."""
    path = Path(os.environ.get(variable) or WIN64_BUILD / default)
    if not path.is_file():
        raise FileNotFoundError(f"{path}: build the win64 preset first")
    return path


def wait_for_the_size_loop_to_end():
    """Until the program has taken the release that ends a change of size by the sizing border,
    and its loop has ended. The capture of a press lasts, Windows says, while "the mouse button was
    pressed while the mouse was over the capturing window and the button is still down"
    (SetCapture). Wine lets the pointer go at the end of a change of size with an X ungrab of
    whatever grab it holds then: taken after the next press, which a program held back does, it
    ends the X server's grab of that press, and the rest of a drag then goes to whatever lies under
    the pointer (measured with Wine 8 and Wine 10: a drag right after a resize moved the pane by its
    first step alone whenever the program took the resize's release after the drag's press)."""
    helper = built("TESSARO_TASK_MANAGER", "tests/e2e/task-manager.exe")
    wait_for(lambda: wine(helper, "moving", stdout=subprocess.PIPE, text=True).stdout.strip() == "0",
             what="the change of size to end")
    # The loop lets the pointer go after it has said it ended: the program's answer comes after.
    wine(helper, "answer")


def windows_path(path):
    return wine("winepath", "-w", path, stdout=subprocess.PIPE, text=True).stdout.strip()


def mul_div(number, numerator, denominator):
    """Windows' MulDiv for positive numbers: the product's share, rounded to the nearest."""
    return (number * numerator + denominator // 2) // denominator


@dataclass(frozen=True)
class Layout:
    """What the system reports of the overlay and the screen, in the X screen's coordinates;
    origin is where the X screen's corner lies in Windows' coordinates (left of or above a
    primary monitor that is not the top-left one they are negative)."""
    dpi: int
    origin: tuple
    monitors: list
    primary: Rect
    client: Rect
    label: Rect


def read_layout():
    """The overlay's layout, as task-manager layout prints it."""
    helper = built("TESSARO_TASK_MANAGER", "tests/e2e/task-manager.exe")
    lines = wine(helper, "layout", stdout=subprocess.PIPE, text=True).stdout.splitlines()
    rects, monitors = {}, []
    for line in lines:
        name, *values = line.split()
        if name == "dpi":
            dpi = int(values[0])
            continue
        left, top, right, bottom = map(int, values)
        rects[name] = left, top, right, bottom
        if name.endswith("monitor"):
            monitors.append(rects[name])
    origin = rects["virtual-screen"][:2]

    def on_screen(rect):
        left, top, right, bottom = rect
        return Rect(left - origin[0], top - origin[1], right - left, bottom - top)

    return Layout(dpi, origin, [on_screen(m) for m in monitors], on_screen(rects["primary-monitor"]),
                  on_screen(rects["client"]), on_screen(rects["label"]))


class Tessaro:
    """One run of Tessaro.exe, started as a user starts it, with its window found on the screen."""

    def __init__(self, env=None, pauser=None):
        """pauser: a held_back.Pauser that holds the program back from when its window shows."""
        exe = built("TESSARO_EXE", "app/Tessaro.exe")
        self._name = exe.name
        self._earlier = processes_named(exe.name)
        self._pauser = None
        self.process = subprocess.Popen([str(WINE_EXEC), str(exe)], env={**os.environ, **(env or {})},
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._layout = self._border = None
        try:
            self.pid = wait_for(self._started_process, timeout=20, what="Tessaro's process")
            self.window_id = wait_for(self._find_window, timeout=20, what="Tessaro's window")
            if pauser:
                # Every process of this run of the program, the 32-bit loader's as well.
                pauser.start(processes_named(self._name) - self._earlier)
                self._pauser = pauser
        except BaseException:
            self.kill()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()

    def windows(self):
        """The X windows of the process that bear the overlay's title."""
        # Both conditions: xdotool takes a window that meets either by default.
        found = run_program(["xdotool", "search", "--all", "--pid", self.pid, "--name", f"^{WINDOW_TEXT}$"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()
        return [int(w) for w in found]

    def _started_process(self):
        """The process that runs Tessaro.exe. 64-bit Wine runs a 64-bit program in the process it
        was started as, but starts a 32-bit one in a process of Wine's 32-bit loader, which the
        first process then waits for."""
        self._check_running()
        started = processes_named(self._name) - self._earlier
        return min(started) if started else None

    def _check_running(self):
        if self.process.poll() is not None:
            raise AssertionError(f"Tessaro.exe ended with status {self.process.returncode} before its window showed")

    def _find_window(self):
        self._check_running()
        windows = [w for w in self.windows() if self._is_viewable(w)]
        return windows[0] if windows else None

    @staticmethod
    def _is_viewable(window):
        info = run_program(["xwininfo", "-id", window], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           text=True).stdout
        return "IsViewable" in info

    def window_name(self):
        return run_program(["xdotool", "getwindowname", self.window_id], stdout=subprocess.PIPE, check=True,
                           text=True).stdout.rstrip("\n")

    def window_rect(self):
        """The whole window on the screen, sizing border included."""
        info = run_program(["xwininfo", "-id", self.window_id], stdout=subprocess.PIPE, check=True,
                           text=True).stdout
        value = {key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
                 for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        return Rect(value["Absolute upper-left X"], value["Absolute upper-left Y"], value["Width"], value["Height"])

    def layout(self):
        """What the system reports of the window and the screen, read when first asked."""
        if self._layout is None:
            self._layout = read_layout()
            self._border = self._layout.client.left - self.window_rect().left
        return self._layout

    def sizing_border(self):
        """The sizing border's width a side, which grows with the system DPI."""
        self.layout()
        return self._border

    def client_rect(self):
        return self.window_rect().inset(self.sizing_border())

    def border_point(self):
        """A point on the left border line, halfway down."""
        client = self.client_rect()
        return client.left, client.top + client.height // 2

    def resident_memory_kib(self):
        status = Path(f"/proc/{self.pid}/status").read_text()
        return int(re.search(r"VmRSS:\s+(\d+) kB", status).group(1))

    def running(self):
        return self.process.poll() is None

    def running_stretch(self):
        """Which stretch of running the program is in: the same until it is next held back, or
        None while it is (always the same where nothing holds it back)."""
        return self._pauser.stretch() if self._pauser else 0

    def wait_ended(self, timeout=5.0):
        try:
            status = self.process.wait(timeout)
            self._let_go()
            return status
        except subprocess.TimeoutExpired:
            # Told apart: an end that never came (the window still shows) or one that was slow.
            shown = "its window still shown" if self.windows() else "its window gone"
            raise AssertionError(f"Tessaro.exe still runs {timeout} s later, {shown}") from None

    def _let_go(self):
        """Ends the pauses, if any, and says what they were."""
        if self._pauser:
            self._pauser.stop()
            print(f"Tessaro.exe held back at random: {self._pauser.summary()}", file=sys.stderr, flush=True)
            self._pauser = None

    def kill(self):
        self._let_go()
        if self.process.poll() is None:
            self.process.kill()
            wait_for_end(self.process, "Tessaro.exe, killed,")
