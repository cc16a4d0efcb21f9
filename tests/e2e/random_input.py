"""Tessaro.exe driven by a seeded stream of random user input, judged after every burst of
events by what the screen and the process show.

    random_input.py [--seed N] [--events N] [--burst N] [--held-back]

Clicks and double-clicks on the line, the inside, the label's place and outside; drags of the
line, off the screen's edges and back; resizes from every edge and corner, down to no inside
and up past the screen; presses and releases in odd orders; minimise and restore; a window of
another program opened over and under the pane, moved and closed; now and then Enter, Escape
or Alt+F4, after which the program starts again. The input is real X input (XTest), the run
knows from what it sent which mode Tessaro must show, and the same seed sends the same events.
With --held-back, or TESSARO_HELD_BACK set, the program is held back at random as well
(held_back.py), with pauses from the same seed. Run it inside scripts/wine-session (scripts/soak
does).
"""

import argparse
import ctypes
import ctypes.util
import os
import queue
import random
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass, field
from pathlib import Path

import held_back
from desktop import (BORDER_COLOR, LABEL_TEXT_COLOR, PROGRAM_TIMEOUT, WINE_EXEC, Backdrop, Display, Rect,
                     Tessaro, built, wait_for, wait_for_end, wait_for_the_size_loop_to_end, wine,
                     wine_blanks_windows_larger_than_the_screen, wine_cannot_show_narrow_panes)
from memory_watch import STEADY_HEAP, MemoryWatch
from overlay_case import ACROSS_ROWS, ALONG_ROWS, OverlayCase

FRAME, MOSAIC = "frame", "mosaic"
ENDING_KEYS = ["Return", "Escape", "alt+F4"]
NEIGHBOUR_COLOR = (90, 20, 140)
SETTLE_TIMEOUT = 5.0
# Two presses closer than this may pair up into a double-click (Windows: 4 pixels, 500 ms).
PRESS_SPACING = 6
RECENT_PRESSES = 10  # more than half a second of gestures
# A mosaic this large on the screen shows enough of the picture to tell it from the see-through
# frame; the double-clicks that may enter mosaic mode wait for one.
MOSAIC_VIEW = (160, 120)
# A step of a gesture: Wine reads a press and a move that come at once as one event.
STEP_MS = 25


class RunFailed(AssertionError):
    pass


class Pointer:
    """Real mouse and key input through the X server's XTest extension; each gesture is sent
    whole, with its pauses kept by the server, and has reached the server when a call returns."""

    def __init__(self):
        self._x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self._t = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._x.XStringToKeysym.restype = ctypes.c_ulong
        self._x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self._x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self._x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self._t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                 ctypes.c_ulong]
        self._t.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self._t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self._dpy = self._x.XOpenDisplay(None)
        if not self._dpy:
            raise RuntimeError("cannot open the display")
        self.events = 0

    def send(self, steps):
        """steps: ("move", x, y), ("down",), ("up",) or ("key", "alt+F4"), each after STEP_MS, or
        ("jump", x, y), a move at once."""
        for step in steps:
            if step[0] in ("move", "jump"):
                # A jump comes at once after the step before it.
                self._t.XTestFakeMotionEvent(self._dpy, -1, step[1], step[2], STEP_MS if step[0] == "move" else 0)
                self.events += 1
            elif step[0] in ("down", "up"):
                self._t.XTestFakeButtonEvent(self._dpy, 1, step[0] == "down", STEP_MS)
                self.events += 1
            else:
                codes = [self._x.XKeysymToKeycode(self._dpy, self._x.XStringToKeysym(name.encode()))
                         for name in step[1].replace("alt", "Alt_L").split("+")]
                for code in codes:
                    self._t.XTestFakeKeyEvent(self._dpy, code, True, STEP_MS)
                for code in reversed(codes):
                    self._t.XTestFakeKeyEvent(self._dpy, code, False, STEP_MS)
                self.events += 1
        self._x.XSync(self._dpy, False)


class Neighbour:
    """A window of another program, and the system's answers about the overlay, through the
    neighbour helper."""

    def __init__(self):
        helper = built("TESSARO_NEIGHBOUR", "tests/e2e/neighbour.exe")
        self._process = subprocess.Popen([str(WINE_EXEC), str(helper)], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, text=True, bufsize=1)
        # Read on a thread of its own, so that waiting for an answer can have a deadline.
        self._answers = queue.Queue()
        threading.Thread(target=self._read_answers, daemon=True).start()

    def _read_answers(self):
        for line in self._process.stdout:
            self._answers.put(line.strip())
        self._answers.put("")  # the helper ended

    def ask(self, command, timeout=PROGRAM_TIMEOUT):
        self._process.stdin.write(command + "\n")
        self._process.stdin.flush()
        try:
            answer = self._answers.get(timeout=timeout)
        except queue.Empty:
            raise RunFailed(f"timed out after {timeout} s waiting for the neighbour helper to answer "
                            f"{command!r}") from None
        if not answer.startswith("ok"):
            raise RunFailed(f"neighbour {command!r}: {answer or 'no answer'}")
        return [int(v) for v in answer.split()[1:]]

    def overlay(self):
        """The overlay's window rectangle, its label's rectangle, whether the label shows and
        whether the overlay holds the mouse capture."""
        v = self.ask("overlay")
        return (Rect(v[0], v[1], v[2] - v[0], v[3] - v[1]), Rect(v[4], v[5], v[6] - v[4], v[7] - v[5]), bool(v[8]),
                bool(v[9]))

    def foreground(self):
        """The window rectangle of the overlay that is the foreground window, the one that keys
        go to; None where no overlay is."""
        v = self.ask("foreground")
        return Rect(v[0], v[1], v[2] - v[0], v[3] - v[1]) if v else None

    def close(self):
        if self._process.poll() is None:
            self._process.stdin.write("quit\n")
            self._process.stdin.flush()
            wait_for_end(self._process, "the neighbour helper, told to quit,", timeout=10)


@dataclass(frozen=True)
class Metrics:
    screen: Rect
    corner: tuple  # how far a corner of the sizing border reaches along each side
    max_track: tuple  # the largest window that sizing gives


@dataclass
class Model:
    """What the run knows from the events it sent. Only `window`, `minimised`, `alive` and
    `neighbour` steer the events that come next, so a seed always gives the same events; the
    rest says what the screen may show."""
    window: Rect
    border: int  # the sizing border's width a side
    modes: set = field(default_factory=lambda: {FRAME})
    recorded: tuple = None  # the client size that Tessaro last recorded, None when unknown
    minimised: bool = False
    alive: bool = True
    neighbour: Rect = None
    captures: list = field(default_factory=list)  # the neighbour at double-clicks since frame mode was sure
    # Wine clips the label's first paint after a resize to where it stood before: until the
    # next check that shows it, the label need not show.
    label_clipped: bool = False
    presses: list = field(default_factory=list)  # the latest presses, newest last
    # Wine confines the pointer to a foreground window that covers the whole screen, and then
    # its see-through pixels take presses too. Both Wines keep the confinement after the window
    # has been moved or sized off the screen's bounds (measured), until a press elsewhere takes
    # the foreground.
    pointer_confined: bool = False

    @property
    def client(self):
        return self.window.inset(self.border)


def inflate(rect, dx, dy):
    return Rect(rect.left - dx, rect.top - dy, rect.width + 2 * dx, rect.height + 2 * dy)


def minus(left, right, rects, y):
    """The runs of [left, right) on row y that none of rects covers."""
    runs = [(left, right)]
    for r in rects:
        if r is None or not r.top <= y < r.bottom:
            continue
        runs = [p for a, b in runs for p in ((a, min(b, r.left)), (max(a, r.right), b)) if p[1] > p[0]]
    return runs


class Judge:
    """What frame mode and mosaic mode must look like, over the run's backdrop."""

    def __init__(self, display, backdrop):
        self.display = display
        self.backdrop = backdrop
        self.line = display.as_shown(BORDER_COLOR)
        self.text = display.as_shown(LABEL_TEXT_COLOR)

    def _edges(self, client):
        return [("top", Rect(client.left, client.top, client.width, 1)),
                ("bottom", Rect(client.left, client.bottom - 1, client.width, 1)),
                ("left", Rect(client.left, client.top + 1, 1, client.height - 2)),
                ("right", Rect(client.right - 1, client.top + 1, 1, client.height - 2))]

    def _edge_pixels(self, shot, edge, hidden):
        visible = edge.intersection(self.display.rect)
        for y in range(visible.top, visible.bottom):
            for left, right in minus(visible.left, visible.right, hidden, y):
                row = shot.row(y, left, right)
                for i in range(0, len(row), 3):
                    yield tuple(row[i:i + 3])

    def frame(self, shot, client, label, step=1):
        """label: (Rect, must show). What is wrong with frame mode, or None if this client is
        too small to tell the modes apart."""
        # Wine draws no outline for a rectangle one pixel wide or high.
        if client.width < 2 or client.height < 2:
            return None
        problems = []
        place, must_show = label
        hidden = [inflate(self._neighbour, 1, 1)] if self._neighbour else []
        # In a client too small for it, the label stands over the line.
        for name, edge in self._edges(client):
            wrong = sum(1 for c in self._edge_pixels(shot, edge, hidden + [place]) if c != self.line)
            if wrong:
                problems.append(f"{wrong} pixels of the {name} line are not the line's colour")
        inside = client.inset(1).intersection(self.display.rect)
        beneath = self.backdrop.picture
        text = 0
        for y in range(inside.top, inside.bottom, step):
            for left, right in minus(inside.left, inside.right, hidden, y):
                for x in shot.differing_in_row(beneath, y, left, right):
                    pixel = shot.pixel(x, y)
                    if place.contains(x, y):
                        text += pixel == self.text
                    else:
                        problems.append(f"inside the line ({x}, {y}) is {pixel}, not {beneath.pixel(x, y)} beneath")
                        return problems
        whole_label = place.intersection(inside) == place and not any(place.intersection(h).width for h in hidden)
        if must_show and whole_label and step == 1 and text < 5:
            problems.append(f'"History" shows {text} pixels of its colour at {place}')
        return problems

    def mosaic(self, shot, client, captures, step=1):
        if client.width < 2 or client.height < 2:
            return None
        problems = []
        screen = self.display.rect
        visible = client.intersection(screen)
        near = [inflate(r, 1, 1) for r in [self._neighbour] if r]
        reach = [inflate(r, ALONG_ROWS, ACROSS_ROWS) for r in [self._neighbour, *captures] if r]
        for name, edge in self._edges(client):
            still = sum(1 for c in self._edge_pixels(shot, edge, near) if c == self.line)
            if still > 2:
                problems.append(f"{still} pixels of the {name} line still show")
        for patch, color in self.backdrop.patches:
            area = self._inner_part(patch, client)
            want = bytes(color)
            for y in range(area.top, area.bottom, step):
                for left, right in minus(area.left, area.right, reach, y):
                    if shot.row(y, left, right) != want * (right - left):
                        x = next(x for x in range(left, right) if shot.pixel(x, y) != color)
                        problems.append(f"over the uniform patch at {patch} ({x}, {y}) is {shot.pixel(x, y)}, "
                                        f"not its {color}")
                        break
                else:
                    continue
                break
        blocks = Rect(client.left, client.top, client.width // 3 * 3, client.height // 3 * 3).intersection(visible)
        patches = [inflate(p, ALONG_ROWS, ACROSS_ROWS) for p, _ in self.backdrop.patches]
        changed = total = 0
        for y in range(blocks.top, blocks.bottom, 2 * step):
            for left, right in minus(blocks.left, blocks.right, patches + reach, y):
                changed += shot.count_differing_in_row(self.backdrop.picture, y, left, right)
                total += right - left
        if total < 200:
            # Too little of the picture shows to tell it from what lies beneath.
            return None if not problems else problems
        if changed < 0.8 * total:
            problems.append(f"only {changed} of {total} pixels over the detailed picture differ from it")
        return problems

    # The part of a patch that the scramble fills from the patch alone, as the suite judges it.
    _inner_part = OverlayCase._inner_part

    _neighbour = None

    def shows(self, shot, model, label, step=1):
        """The modes that the shot shows, each with what is wrong with it."""
        self._neighbour = model.neighbour
        return {FRAME: self.frame(shot, model.client, label, step),
                MOSAIC: self.mosaic(shot, model.client, model.captures, step)}


def grid_patches(screen):
    """Uniform patches all over the screen, so that the pane's line, label and inside cross
    some wherever it goes; none in the line's, the label's or the key's colour."""
    colors = [(40, 96, 160), (200, 168, 40), (120, 200, 120), (230, 230, 230), (10, 10, 10), (160, 60, 60)]
    patches = []
    for row, top in enumerate(range(20, screen.height, 130)):
        for column, left in enumerate(range(30 + 60 * (row % 2), screen.width, 170)):
            patches.append((Rect(left, top, 90, 70), colors[(row + column) % len(colors)]))
    return patches


class RandomRun:
    GRIPS = ["left", "right", "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right"]

    def __init__(self, seed, events, burst, folder, log=print, held=False):
        """held: whether the program is held back at random, with pauses from the seed."""
        self.seed, self.target, self.burst, self.held = seed, events, burst, held
        self.rng = random.Random(seed)
        self.folder = Path(folder)
        self.log = log
        self.display = Display()
        self.screen = self.display.rect
        self.pointer = Pointer()
        self.checks = 0
        self.restarts = 0
        self.memory = []  # (first reading after warm-up, last reading) of each run of the program
        self.gestures = []

    # The program and its model.
    def start_program(self):
        pauser = held_back.Pauser(self.seed, f"random-input#{self.restarts}") if self.held else None
        return Tessaro(env=STEADY_HEAP, pauser=pauser)

    def start(self, tessaro=None):
        self.tessaro = tessaro or self.start_program()
        # Until it first draws, the program's label stands where the dialog template put it.
        self.wait_for_first_drawing()
        self.model = Model(window=self.default_window, border=self.border)
        self.model.recorded = self.model.client.width, self.model.client.height
        self.model.neighbour = self.neighbour_rect
        self.run_mosaics = 0
        self.memory_watch = MemoryWatch(self.memory)

    def run(self):
        held = f", held back at random (pauses up to {held_back.LONGEST_PAUSE * 1000:.0f} ms)" if self.held else ""
        self.log(f"random input: seed {self.seed}, {self.target} events, a check every {self.burst}{held}")
        self.backdrop = Backdrop(self.display, grid_patches(self.screen))
        self.backdrop.show(self.folder)
        self.judge = Judge(self.display, self.backdrop)
        self.neighbour = Neighbour()
        self.neighbour_rect = None
        self.tessaro = self.start_program()
        try:
            self._measure_the_program()
            self.start(self.tessaro)
            began = time.monotonic()
            last_check = 0
            while self.pointer.events < self.target:
                self.step()
                if self.pointer.events - last_check >= self.burst:
                    self.check()
                    last_check = self.pointer.events
            self.check()
            elapsed = time.monotonic() - began
        except AssertionError as failure:
            path = self.folder / "failure.png"
            self.display.grab().save(path)
            raise RunFailed(f"seed {self.seed}, after event {self.pointer.events} "
                            f"({' '.join(self.gestures[-6:])}): {failure} (screen: {path}); "
                            f"replay with --seed {self.seed}{' --held-back' * self.held}") from None
        finally:
            self.tessaro.kill()
            self.neighbour.close()
        return elapsed

    def _measure_the_program(self):
        """Where the program opens and where its label stands, and the system's sizing metrics."""
        w, h, cx, cy, mx, my = self.neighbour.ask("screen")
        self.metrics = Metrics(Rect(0, 0, w, h), (cx, cy), (mx, my))
        self.wait_for_first_drawing()
        window, label, shown, _ = self.neighbour.overlay()
        if not shown:
            raise RunFailed("the label does not show when the program opens")
        self.default_window = window
        self.border = self.tessaro.sizing_border()
        client = window.inset(self.border)
        # The label's place follows the client's lower-left corner (its insets scale with DPI).
        self.label_offset = (label.left - client.left, client.bottom - label.top, label.width, label.height)

    def wait_for_first_drawing(self):
        """Until the frame's first drawing, which puts the label in its place."""
        line = self.display.as_shown(BORDER_COLOR)
        wait_for(lambda: self.display.grab(Rect(*self.tessaro.border_point(), 1, 1)).rgb == bytes(line),
                 what="the line of the program's first drawing")

    def label_place(self, client):
        dx, dy, width, height = self.label_offset
        return Rect(client.left + dx, client.bottom - dy, width, height)

    # One gesture, chosen from the random stream and the model's geometry alone.
    def step(self):
        m = self.model
        if m.minimised:
            choices = [(self.restore, 6), (self.neighbour_action, 1)]
        else:
            choices = [(self.click, 14), (self.double_click, 14), (self.drag, 9), (self.resize, 7),
                       (self.odd_order, 5), (self.minimise, 1), (self.neighbour_action, 3), (self.ending_key, 0.3)]
        total = sum(w for _, w in choices)
        pick = self.rng.uniform(0, total)
        for action, weight in choices:
            pick -= weight
            if pick <= 0:
                break
        action()

    def note(self, text):
        if os.environ.get("RANDOM_INPUT_VERBOSE"):
            self.log(f"{self.pointer.events}: {text}")
        self.gestures.append(text)
        del self.gestures[:-50]

    def spaced(self, point):
        # Which window took an earlier press, and how long ago, the run can't know: a press
        # keeps clear of all the recent ones.
        return all(abs(point[0] - x) >= PRESS_SPACING or abs(point[1] - y) >= PRESS_SPACING
                   for x, y in self.model.presses)

    def free(self, point):
        """On the screen, and not under the neighbour's window."""
        n = self.model.neighbour
        return self.screen.contains(*point) and not (n and inflate(n, 2, 2).contains(*point))

    def pick_point(self, where):
        """A point of the line, the inside, the label's place or outside the window, or None."""
        m = self.model
        client = m.client
        for _ in range(30):
            if where == "line":
                if client.width < 2 or client.height < 2:
                    return None
                side = self.rng.choice(["left", "right", "top", "bottom"])
                if side in ("left", "right"):
                    x = client.left if side == "left" else client.right - 1
                    point = x, self.rng.randrange(client.top, client.bottom)
                else:
                    y = client.top if side == "top" else client.bottom - 1
                    point = self.rng.randrange(client.left, client.right), y
                # In a small client the label stands over the line, and takes the presses there.
                if inflate(self.label_place(client), 1, 1).contains(*point):
                    continue
            elif where == "inside":
                inside = client.inset(1)
                if inside.width < 1 or inside.height < 1:
                    return None
                point = (self.rng.randrange(inside.left, inside.right), self.rng.randrange(inside.top, inside.bottom))
                if inflate(self.label_place(client), 2, 2).contains(*point):
                    continue
            elif where == "label":
                place = self.label_place(client).intersection(client.inset(1))
                if place.width < 1 or place.height < 1:
                    return None
                point = self.rng.randrange(place.left, place.right), self.rng.randrange(place.top, place.bottom)
            else:
                point = self.rng.randrange(self.screen.width), self.rng.randrange(self.screen.height)
                if inflate(m.window, 2, 2).contains(*point):
                    continue
            if (where == "outside" or self.free(point)) and self.spaced(point):
                return point
        return None

    def press_at(self, point):
        self.model.presses = self.model.presses[-RECENT_PRESSES + 1:] + [point]

    def click(self):
        where = self.rng.choice(["line", "inside", "label", "outside"])
        point = self.pick_point(where)
        if point is None:
            return
        self.note(f"click-{where}@{point[0]},{point[1]}")
        self.pointer.send([("move", *point), ("down",), ("up",)])
        self.press_at(point)
        if where != "outside":
            self.become({FRAME})
            self.settle()
        else:
            self.pressed_elsewhere(point)

    def double_click(self):
        where = self.rng.choice(["line", "line", "line", "inside", "label", "outside"])
        if where != "outside" and not self.mosaic_in_view():
            where = "outside"
        point = self.pick_point(where)
        if point is None:
            return
        self.note(f"double-click-{where}@{point[0]},{point[1]}")
        self.pointer.send([("move", *point), ("down",), ("up",), ("down",), ("up",)])
        self.press_at(point)
        m = self.model
        if where == "line":
            m.captures.append(m.neighbour)
            self.run_mosaics += 1
            self.become({MOSAIC})
        elif where != "outside":
            # The first press leaves mosaic mode; the second reaches the window only if the
            # frame has not yet been drawn, and enters it again.
            either = MOSAIC in m.modes or m.pointer_confined
            if either:
                m.captures.append(m.neighbour)
            self.become({FRAME, MOSAIC} if either else {FRAME})
        else:
            self.pressed_elsewhere(point)
        self.settle()

    def placed(self, windows):
        """Notes the places the window passed through."""
        if any(w.intersection(self.screen) == self.screen for w in windows):
            self.model.pointer_confined = True

    def pressed_elsewhere(self, point):
        """Notes a press outside the window: off the neighbour, it gives the desktop the
        foreground."""
        n = self.model.neighbour
        if not (n and n.contains(*point)):
            self.model.pointer_confined = False

    def mosaic_in_view(self):
        visible = self.model.client.intersection(self.screen)
        n = self.model.neighbour
        if n and visible.intersection(inflate(n, ALONG_ROWS, ACROSS_ROWS)).width:
            return False
        return visible.width >= MOSAIC_VIEW[0] and visible.height >= MOSAIC_VIEW[1]

    def path(self, start, steps):
        """A path of the cursor from start, now and then off an edge of the screen and back."""
        points = []
        x, y = start
        for _ in range(steps):
            if self.rng.random() < 0.2:
                x = self.rng.choice([-200, self.screen.width + 200])
            elif self.rng.random() < 0.2:
                y = self.rng.choice([-200, self.screen.height + 200])
            else:
                x += self.rng.randint(-250, 250)
                y += self.rng.randint(-200, 200)
            points.append((x, y))
        return points

    def clamp(self, point):
        return (min(max(point[0], 0), self.screen.width - 1), min(max(point[1], 0), self.screen.height - 1))

    def drag(self):
        start = self.pick_point("line")
        if start is None:
            return
        kind = self.rng.choice(["plain", "plain", "second-press", "fling"])
        points = self.path(start, self.rng.randint(1, 5))
        if self.rng.random() < 0.7:
            # And back, so that the whole window shows if it can.
            w = self.model.window
            left = self.rng.randint(0, max(0, self.screen.width - w.width))
            top = self.rng.randint(0, max(0, self.screen.height - w.height))
            points.append((start[0] + left - w.left, start[1] + top - w.top))
        steps = [("move", *start), ("down",)]
        for i, point in enumerate(points):
            steps.append(("move", *point))
            if kind == "second-press" and i == 0:
                steps.append(("down",))
        steps.append(("up",))
        end = self.clamp(points[-1])
        if kind == "fling":
            # The cursor leaves at once after the release: the window may read the cursor
            # after it has gone.
            away = self.pick_point("outside") or (0, 0)
            steps.append(("jump", *away))
        self.note(f"drag-{kind}@{start[0]},{start[1]}->{end[0]},{end[1]}")
        self.pointer.send(steps)
        self.press_at(start)
        m = self.model
        self.placed([m.window.moved(x - start[0], y - start[1]) for x, y in map(self.clamp, points)])
        m.window = m.window.moved(end[0] - start[0], end[1] - start[1])
        self.become({FRAME})
        self.settle_geometry()
        self.settle()

    def hit(self, window, point):
        """Which part of the sizing border a point is on, as Wine's hit test says."""
        inner = window.inset(self.border)
        cx, cy = self.metrics.corner
        x, y = point
        if y < inner.top or y >= inner.bottom:
            vertical = "top" if y < inner.top else "bottom"
            if x < inner.left + cx:
                return vertical + "-left"
            if x >= inner.right - cx:
                return vertical + "-right"
            return vertical
        if x < inner.left or x >= inner.right:
            horizontal = "left" if x < inner.left else "right"
            if y < inner.top + cy:
                return "top-" + horizontal
            if y >= inner.bottom - cy:
                return "bottom-" + horizontal
            return horizontal
        return None

    def grip_point(self, window, grip):
        x = {"left": window.left, "right": window.right - 1}.get(grip.split("-")[-1], window.left + window.width // 2)
        y = {"top": window.top, "bottom": window.bottom - 1}.get(grip.split("-")[0], window.top + window.height // 2)
        if grip in ("left", "right"):
            y = window.top + window.height // 2
        return x, y

    def sized(self, window, grip, start, cursor):
        """The window after the sizing border, taken at start by the grip, followed the cursor.
        Wine keeps the cursor one pixel short of the far bound: a left or top edge stops a pixel
        before the smallest size, a right or bottom edge a pixel before the largest."""
        minimum = 2 * self.border
        max_w, max_h = self.metrics.max_track
        left, top, right, bottom = window.left, window.top, window.right, window.bottom
        dx, dy = cursor[0] - start[0], cursor[1] - start[1]
        if "left" in grip:
            left = min(max(left + dx, right - max_w), right - minimum - 1)
        if "right" in grip:
            right = max(min(right + dx, left + max_w - 1), left + minimum)
        if "top" in grip:
            top = min(max(top + dy, bottom - max_h), bottom - minimum - 1)
        if "bottom" in grip:
            bottom = max(min(bottom + dy, top + max_h - 1), top + minimum)
        return Rect(left, top, right - left, bottom - top)

    def resize(self):
        m = self.model
        grip = self.rng.choice(self.GRIPS)
        start = self.grip_point(m.window, grip)
        grip = self.hit(m.window, start)
        if grip is None or not self.free(start) or not self.spaced(start):
            return
        client = m.client
        small = client.width < 120 or client.height < 80
        goal = self.rng.choice(["small", "large", "any", "any"] + ["large"] * 4 * small)
        points = []
        for _ in range(self.rng.randint(1, 4)):
            if goal == "small":  # towards the opposite side, down to no inside at all
                target = m.window.left + m.window.width // 2, m.window.top + m.window.height // 2
                points.append((target[0] + self.rng.randint(-300, 300), target[1] + self.rng.randint(-300, 300)))
            elif goal == "large":  # out past the screen's edges
                points.append((self.rng.choice([-300, self.screen.width + 300]),
                               self.rng.choice([-300, self.screen.height + 300])))
            else:
                points.append((start[0] + self.rng.randint(-200, 200), start[1] + self.rng.randint(-200, 200)))
        # On a window hardly larger than its corners, which part of the border a press takes
        # is Wine's own affair: any part will do, so long as the window followed the cursor.
        cx, cy = self.metrics.corner
        grips = [grip]
        if m.window.width < 2 * cx + 4 * self.border or m.window.height < 2 * cy + 4 * self.border:
            grips += [g for g in self.GRIPS if g != grip]
        if wine_blanks_windows_larger_than_the_screen():
            points = [self.within_screen_size(start, p) for p in points]
        if self.narrowest_shown > 2 * self.border:
            points = [self.within_shown_width(start, p, grips) for p in points]
        self.note(f"resize-{grip}@{start[0]},{start[1]}->{points[-1][0]},{points[-1][1]}")
        self.pointer.send([("move", *start), ("down",)] + [("move", *p) for p in points] + [("up",)])
        self.press_at(start)
        outcomes = {g: self.sized(m.window, g, start, self.clamp(points[-1])) for g in grips}
        if len(grips) > 1:
            outcomes["none"] = m.window  # where the bounds cross, Wine may keep the cursor still
        changed = [w for w in outcomes.values() if w != m.window]
        if len(grips) > 1 and changed and len(changed) < len(outcomes):
            # The window as it was is one of the outcomes, and also what shows before Wine
            # has taken the input: a changed one is waited for first.
            try:
                window = self.settle_geometry(changed, timeout=1)
            except RunFailed:
                window = self.settle_geometry([m.window])
        else:
            window = self.settle_geometry(list(outcomes.values()))
        wait_for_the_size_loop_to_end()  # before the next press
        grip = next(g for g, w in outcomes.items() if w == window)
        windows = [self.sized(m.window, grip, start, self.clamp(p)) if grip != "none" else m.window for p in points]
        sizes = [w.inset(self.border) for w in windows]
        origins = [(w.left, w.top) for w in windows]
        origin = m.window.left, m.window.top
        for w in windows + [window]:
            client = w.inset(self.border)
            self.memory_watch.took(client.width * client.height, w.width * w.height)
        self.placed(windows + [window])
        m.window = window
        self.sized_through([(c.width, c.height) for c in sizes])
        # A left or top edge that moves the inside leaves mosaic mode even where the inside has
        # no width or height, which no size change reports.
        if origins[-1] != origin:
            self.become({FRAME})
        elif any(o != origin for o in origins[:-1]):
            self.become({FRAME} | m.modes)
        self.settle()

    def within_screen_size(self, start, point):
        """point, brought as near start as it takes for no part of the border taken at start to
        size the window past the screen's size."""
        spare_x = max(0, self.screen.width - self.model.window.width)
        spare_y = max(0, self.screen.height - self.model.window.height)
        return (min(max(point[0], start[0] - spare_x), start[0] + spare_x),
                min(max(point[1], start[1] - spare_y), start[1] + spare_y))

    @property
    def narrowest_shown(self):
        """The narrowest window whose line this Wine shows at all times: Wine 10 loses the
        line of a pane that lies within the first column of its shape for good."""
        width = 2 * self.border
        while wine_cannot_show_narrow_panes(self.border, width - 2 * self.border):
            width += 1
        return width

    def within_shown_width(self, start, point, grips):
        """point, brought as near start as it takes for none of these parts of the border to
        size the window narrower than that."""
        spare = max(0, self.model.window.width - self.narrowest_shown)
        x = point[0]
        if any("left" in g for g in grips):
            x = min(x, start[0] + spare)
        if any("right" in g for g in grips):
            x = max(x, start[0] - spare)
        return x, point[1]

    def sized_through(self, sizes):
        """The mode after the client took these sizes in turn; Wine may skip all but the last."""
        m = self.model
        final = sizes[-1]
        real = [s for s in sizes[:-1] if s[0] and s[1] and s != m.recorded]
        if final[0] and final[1]:
            changed = m.recorded is None or final != m.recorded
            if changed or real:
                m.label_clipped = True
            if m.recorded is not None and final != m.recorded:
                self.become({FRAME})
            elif real or m.recorded is None:
                self.become({FRAME} | m.modes)
            m.recorded = final
        elif real:
            m.label_clipped = True
            self.become({FRAME} | m.modes)
            m.recorded = None

    def odd_order(self):
        kind = self.rng.choice(["release", "press-outside", "double-release", "minimise-during-drag"])
        if kind == "release":
            point = self.pick_point(self.rng.choice(["line", "inside", "outside"]))
            if point is None:
                return
            self.note(f"lone-release@{point[0]},{point[1]}")
            self.pointer.send([("move", *point), ("up",)])
        elif kind == "press-outside":
            # Pressed outside, released over the line.
            start, end = self.pick_point("outside"), self.pick_point("line")
            if start is None or end is None:
                return
            self.note(f"press-outside@{start[0]},{start[1]}->{end[0]},{end[1]}")
            self.pointer.send([("move", *start), ("down",), ("move", *end), ("up",)])
            self.press_at(start)
            self.pressed_elsewhere(start)
        elif kind == "minimise-during-drag":
            # The window goes while the button is held; the release comes where it stood.
            point = self.pick_point("line")
            if point is None:
                return
            self.note(f"minimise-during-drag@{point[0]},{point[1]}")
            self.pointer.send([("move", *point), ("down",)])
            self.press_at(point)
            # Minimised once the program has taken the press: one that takes its messages late
            # would take the minimise, a posted message, before the press, which is input
            # ("Posted messages" come before "Input (hardware) messages", PeekMessage), and the
            # press would then find the window minimised, where the system opens its menu.
            wait_for(lambda: self.neighbour.overlay()[3], timeout=SETTLE_TIMEOUT,
                     what="the program to take the press on its line (its mouse capture)")
            self.minimise()
            self.pointer.send([("up",)])
            self.become({FRAME})
            self.restore()
        else:
            point = self.pick_point("line")
            if point is None:
                return
            self.note(f"click-and-second-release@{point[0]},{point[1]}")
            self.pointer.send([("move", *point), ("down",), ("up",), ("up",)])
            self.press_at(point)
            self.become({FRAME})
            self.settle()

    def minimise(self):
        self.note("minimise")
        self.task_manager("minimize")
        self.model.minimised = True
        window = self.model.window
        wait_for(lambda: self.tessaro.window_rect() != window, timeout=SETTLE_TIMEOUT,
                 what="the window to leave its place")

    def restore(self):
        self.note("restore")
        self.task_manager("restore")
        self.model.minimised = False
        self.memory_watch.warm_up_again(self.run_mosaics)
        self.settle_geometry()
        self.settle()

    def task_manager(self, command):
        helper = built("TESSARO_TASK_MANAGER", "tests/e2e/task-manager.exe")
        wine(helper, command, stdout=subprocess.DEVNULL)
        self.pointer.events += 1

    def neighbour_action(self):
        m = self.model
        if m.neighbour is None or self.rng.random() < 0.3:
            width, height = self.rng.randint(40, 400), self.rng.randint(40, 300)
            rect = Rect(self.rng.randint(-50, self.screen.width - 50), self.rng.randint(-50, self.screen.height - 50),
                        width, height)
            where = self.rng.choice(["over", "under"])
            self.note(f"neighbour-open-{where}@{rect.left},{rect.top},{width}x{height}")
            self.neighbour.ask(f"open {rect.left} {rect.top} {width} {height} {' '.join(map(str, NEIGHBOUR_COLOR))}")
            if where == "under" and not m.minimised:
                self.neighbour.ask("under")
            m.neighbour = rect
        elif self.rng.random() < 0.5:
            rect = m.neighbour.moved(self.rng.randint(-300, 300), self.rng.randint(-300, 300))
            self.note(f"neighbour-move@{rect.left},{rect.top}")
            self.neighbour.ask(f"move {rect.left} {rect.top}")
            m.neighbour = rect
        else:
            self.note("neighbour-close")
            self.neighbour.ask("close")
            m.neighbour = None
        self.neighbour_rect = m.neighbour
        self.pointer.events += 1

    def ending_key(self):
        key = self.rng.choice(ENDING_KEYS)
        # Keys go to the foreground window. A press on another window (the desktop beneath a
        # see-through pixel or outside, the neighbour) may have taken it: as a user does, the
        # run clicks the line first.
        if not self.neighbour.foreground() and not self.give_foreground():
            return
        self.note(f"key-{key}")
        self.pointer.send([("key", key)])
        status = self.tessaro.wait_ended(timeout=5)
        if status != 0:
            raise RunFailed(f"{key} ended Tessaro.exe with status {status}")
        if self.tessaro.windows():
            raise RunFailed(f"a window of the program is left after {key}")
        self.model.alive = False
        self.checks += 1
        self.restarts += 1
        self.start()

    def give_foreground(self):
        """Clicks the line, which always reaches the program, and waits until that makes it
        the foreground window; False if no point of the line can be clicked."""
        point = self.pick_point("line")
        if point is None:
            return False
        self.note(f"click-line-for-keys@{point[0]},{point[1]}")
        self.pointer.send([("move", *point), ("down",), ("up",)])
        self.press_at(point)
        self.become({FRAME})
        wait_for(self.neighbour.foreground, timeout=SETTLE_TIMEOUT,
                 what="a click on the line to make the program the foreground window")
        self.settle()
        return True

    def become(self, modes):
        """The modes after a gesture: each mode the window may be in goes to `modes`."""
        m = self.model
        m.modes = set(modes)
        if m.modes == {FRAME}:
            m.captures = []

    # Waiting for the window to show what it must before the next gesture, since where the
    # next press lands depends on it.
    def settle_geometry(self, windows=None, timeout=SETTLE_TIMEOUT):
        """Waits for the window to stand where the input sent it (or at one of `windows`)."""
        windows = windows or [self.model.window]
        got = None

        def placed():
            nonlocal got
            got = self.tessaro.window_rect()
            return got in windows

        try:
            wait_for(placed, timeout=timeout, what="the window")
        except AssertionError:
            raise RunFailed(f"the window is at {got}, not at {' or '.join(map(str, windows))} "
                            "where the input sent it") from None
        return got

    def settle(self, step=4):
        return self.screen_shows(step)

    def screen_shows(self, step, label=None):
        """Waits until the screen shows one of the model's modes, whole and still; narrows the
        model to it."""
        m = self.model
        if m.minimised:
            return
        client = m.client
        around = inflate(client, 1, 1).intersection(self.screen)
        if not around.width or not around.height:
            return list(m.modes)
        place = self.label_place(client)
        must_show = label if label is not None else False
        deadline = time.monotonic() + SETTLE_TIMEOUT
        previous = None
        while True:
            stretch = self.tessaro.running_stretch()
            shot = self.display.grab(around)
            shown = self.judge.shows(shot, m, (place, must_show), step)
            fits = [mode for mode in m.modes if shown[mode] is None or not shown[mode]]
            # A screen that holds still while the program stands still says nothing of what the
            # program will show: the pictures count only if it ran from the first to the last.
            ran = stretch is not None and previous is not None and \
                previous_stretch == stretch == self.tessaro.running_stretch()
            if fits and ran and shot.rgb == previous.rgb:
                if len(fits) == 1 and shown[fits[0]] is not None:
                    m.modes = set(fits)
                    if fits == [FRAME]:
                        m.captures = []
                return fits
            previous, previous_stretch = (shot, stretch) if fits else (None, None)
            if time.monotonic() > deadline:
                path = self.folder / "not-settled.png"
                self.display.grab().save(path)
                details = "; ".join(f"{mode}: {'; '.join(shown[mode] or ['?'])}" for mode in sorted(m.modes))
                raise RunFailed(f"the screen shows none of {sorted(m.modes)} over {client}: {details} ({path})")
            time.sleep(0.03)

    # The invariants, after every burst.
    def check(self):
        m = self.model
        if not self.tessaro.running():
            raise RunFailed(f"Tessaro.exe ended with status {self.tessaro.process.returncode} "
                            "though no ending key was sent")
        self.checks += 1
        if m.minimised:
            return
        self.settle_geometry()
        # The program lets the capture go when it handles the last release, which it may do
        # well after the run sent it: a busy machine holds it back.
        answers = []
        try:
            wait_for(lambda: answers.append(self.neighbour.overlay()) or not answers[-1][3], timeout=SETTLE_TIMEOUT,
                     what="the window to let the mouse capture go")
        except AssertionError:
            raise RunFailed(f"the window holds the mouse capture with no button held, {SETTLE_TIMEOUT} s after "
                            "the last release") from None
        window, label, shown, _ = answers[-1]
        if window != m.window:
            raise RunFailed(f"the system puts the window at {window}, not at {m.window}")
        place = self.label_place(m.client)
        # A client with no width or height is never recorded: the label keeps its place.
        sized = m.client.width and m.client.height and m.recorded == (m.client.width, m.client.height)
        if shown and sized and label != place:
            raise RunFailed(f"the label stands at {label}, not at its place {place}")
        modes = self.screen_shows(1, label=shown and not m.label_clipped)
        if shown and modes == [MOSAIC]:
            raise RunFailed("the label shows in mosaic mode")
        if modes == [FRAME] and shown:
            m.label_clipped = False
        self.check_memory()

    def check_memory(self):
        m = self.model
        try:
            kib = self.tessaro.resident_memory_kib()
        except (AttributeError, FileNotFoundError):
            raise RunFailed(f"Tessaro.exe ended with status {wait_for_end(self.tessaro.process, 'Tessaro.exe')} "
                            "though no ending key was sent") from None
        failure = self.memory_watch.read(kib, m.client.width * m.client.height, m.window.width * m.window.height,
                                         self.run_mosaics)
        if failure:
            raise RunFailed(failure)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=None, help="replay the run of this seed")
    parser.add_argument("--events", type=int, default=2000, help="how many input events to send")
    parser.add_argument("--burst", type=int, default=25, help="events between two checks")
    parser.add_argument("--folder", default=None, help="where screenshots of a failure go")
    parser.add_argument("--held-back", action="store_true",
                        help="hold the program back at random, with pauses from the seed")
    args = parser.parse_args(argv)
    # Where TESSARO_HELD_BACK gives the seed of the pauses, it gives the input's too: one seed
    # replays both.
    seed = args.seed if args.seed is not None else held_back.seed_from_environment()
    if seed is None:
        seed = random.SystemRandom().randrange(2 ** 32)
    folder = Path(args.folder or tempfile.mkdtemp(prefix="random-input-"))
    folder.mkdir(parents=True, exist_ok=True)
    run = RandomRun(seed, args.events, args.burst, folder, log=lambda text: print(text, flush=True),
                    held=args.held_back or held_back.seed_from_environment() is not None)
    try:
        elapsed = run.run()
    except RunFailed as failure:
        print(f"FAILED: {failure}", flush=True)
        return 1
    memory = (f"{run.memory[0][0]} KiB after the first warm-up, {run.memory[-1][1]} KiB at the last reading "
              f"({len(run.memory)} warm-ups)" if run.memory else "no run long enough to warm up")
    print(f"seed {seed}: {run.pointer.events} events in {elapsed:.1f} s ({run.pointer.events / elapsed:.1f} "
          f"events/s), {run.checks} invariant checks passed, {run.restarts} restarts; resident memory: {memory}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
