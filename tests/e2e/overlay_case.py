"""What a user sees of the overlay in frame mode and in mosaic mode, as checks that the
end-to-end tests share."""

import contextlib
import os
import subprocess
import time
import unittest
from pathlib import Path

import held_back
from desktop import (BORDER_COLOR, LABEL_INSET, LABEL_TEXT_COLOR, Backdrop, Display, Mouse, Rect, Tessaro, built,
                     mul_div, wait_for, wait_for_equal, wait_for_the_size_loop_to_end, wine)

LOWER_LEFT_PATCH = (40, 96, 160)
UPPER_RIGHT_PATCH = (200, 168, 40)
# How far the scramble carries pixels from outside a patch into it: a 3 x 3 block reaches two
# pixels in, and a swap inside a run of ten moves a pixel nine more along its row.
ACROSS_ROWS, ALONG_ROWS = 3, 12


def standard_patches(client):
    """A patch under the client's lower-left corner (left and bottom line, label) and, if the
    window is large enough, one under its upper-right corner (top and right line)."""
    lower_left = Rect(client.left - 20, client.bottom - 80, 300, 100)
    patches = [(lower_left, LOWER_LEFT_PATCH)]
    upper_right = Rect(client.right - 200, client.top - 20, 220, 100)
    if not upper_right.intersection(lower_left.inset(-2 * ALONG_ROWS)).width:
        patches.append((upper_right, UPPER_RIGHT_PATCH))
    return patches


class OverlayCase(unittest.TestCase):
    """Starts Tessaro.exe over a known backdrop and tells frame mode and mosaic mode apart."""

    def setUp(self):
        self.display = Display()
        # Sessions of other set-ups may run the same test beside this one.
        self.folder = Path.cwd() / "work" / os.environ.get("TESSARO_SESSION", "") / self.id().split(".", 1)[1]
        self.folder.mkdir(parents=True, exist_ok=True)
        self.backdrop = None
        self._started_in_sub_test = None
        self._started = 0

    def shortDescription(self):
        """Names the seed of the pauses, where the program is held back at random, beside the
        name of every failure."""
        seed = held_back.seed_from_environment()
        held = None if seed is None else \
            f"held back at random with seed {seed} ({held_back.VARIABLE}={seed} replays the pauses)"
        return "; ".join(filter(None, [super().shortDescription(), held])) or None

    def start(self, env=None):
        seed = held_back.seed_from_environment()
        self._started += 1
        pauser = None if seed is None else held_back.Pauser(seed, f"{self.id()}#{self._started}")
        tessaro = Tessaro(env=env, pauser=pauser)
        self.addCleanup(tessaro.kill)
        if self._started_in_sub_test is not None:
            self._started_in_sub_test.append(tessaro)
        self.layout = tessaro.layout()
        return tessaro

    @contextlib.contextmanager
    def subTest(self, *args, **params):
        """A sub-test that ends the Tessaro it started when it ends, failed or not: one left
        running would stand under the next sub-test's window and take its input."""
        outer, self._started_in_sub_test = self._started_in_sub_test, []
        try:
            with super().subTest(*args, **params):
                try:
                    yield
                finally:
                    for tessaro in self._started_in_sub_test:
                        tessaro.kill()
        finally:
            self._started_in_sub_test = outer

    def show_backdrop(self, client, patches=None):
        """A backdrop with uniform patches placed for the given client area."""
        self.backdrop = Backdrop(self.display, standard_patches(client) if patches is None else patches)
        self.backdrop.show(self.folder)
        return self.backdrop

    # What frame mode shows: the picture beneath, unchanged, inside a one-pixel dark-green
    # line, and "History" near the lower-left corner.
    def frame_problems(self, shot, client, label=True, unjudged=None):
        """label: True when "History" must show, False when nothing may, None when either goes.
        unjudged: a part of the inside not looked at, where Wine draws what Windows does not."""
        problems = []
        visible = client.intersection(self.display.rect)
        beneath = self.backdrop.picture
        line = self.display.as_shown(BORDER_COLOR)
        for name, edge in self._edges(client):
            edge = edge.intersection(visible)
            wrong = len(shot.off_colour(edge, line))
            if wrong:
                problems.append(f"{wrong} pixels of the {name} line are not {line}")

        inside = client.inset(1).intersection(visible)
        changed = [(x, y) for y in range(inside.top, inside.bottom)
                   for x in shot.differing_in_row(beneath, y, inside.left, inside.right)
                   if not (unjudged and unjudged.contains(x, y))]
        if label is False and changed:
            problems.append(f"{len(changed)} pixels inside the line hide what lies beneath, "
                            f"e.g. {changed[0]}")
        if label:
            problems += self._label_problems(shot, client, changed)
        return problems

    def _label_problems(self, shot, client, changed):
        if not changed:
            return ['"History" does not show']
        left, top = min(x for x, _ in changed), min(y for _, y in changed)
        right, bottom = max(x for x, _ in changed) + 1, max(y for _, y in changed) + 1
        # The insets, the label's size and the text in it all grow with the system DPI.
        dpi = self.layout.dpi
        inset = mul_div(LABEL_INSET, dpi, 96)
        corner = client.left + inset, client.bottom - inset
        problems = []
        # Text starts a little right of and below its control's corner.
        if not (corner[0] <= left <= corner[0] + mul_div(4, dpi, 96)
                and corner[1] <= top <= corner[1] + mul_div(6, dpi, 96)):
            problems.append(f"the label's text starts at ({left - client.left}, {top - client.top}) of the "
                            f"client area, not just inside ({inset}, {client.height - inset}) at {dpi} DPI")
        if right - left > mul_div(100, dpi, 96) or bottom > client.bottom - 1:
            problems.append(f"pixels inside the line other than the label's changed: "
                            f"{Rect(left, top, right - left, bottom - top)}")
        # Whole: the label stands above the bottom line, so none of its text is cut off.
        if corner[1] + self.layout.label.height > client.bottom - 1:
            problems.append(f"the label, {self.layout.label.height} pixels high at {dpi} DPI, runs "
                            f"{corner[1] + self.layout.label.height - client.bottom + 1} pixels under the line")
        color = self.display.as_shown(LABEL_TEXT_COLOR)
        # At 16 bits a pixel Wine and this reading may round the text colour apart by a step.
        slack = 0 if self.display.depth == 24 else 8
        other_colours = set(shot.off_colour(Rect(left, top, right - left, bottom - top), color, (slack,) * 3))
        text = sum(1 for place in changed if place not in other_colours)
        if text < 5:
            problems.append(f"the label's text shows {text} pixels of {color}")
        return problems

    # What mosaic mode shows: a scrambled copy of what lay beneath the client area, equal to it
    # where that was uniform, different from it where it was detailed, and no line.
    def mosaic_problems(self, shot, client):
        problems = []
        visible = client.intersection(self.display.rect)
        beneath = self.backdrop.picture
        # Wine's compatible bitmaps at 16 bits a pixel are 5-5-5 where its display is 5-6-5:
        # a copy through one loses the lowest level of green.
        green_slack = 0 if self.display.depth == 24 else 5
        for rect, color in self.backdrop.patches:
            area = self._inner_part(rect, client)
            wrong = shot.off_colour(area, color, (0, green_slack, 0))
            if wrong:
                x, y = wrong[0]
                problems.append(f"over the uniform patch {area} {len(wrong)} pixels are not its {color}, "
                                f"e.g. ({x}, {y}) is {shot.pixel(x, y)}")

        # The block noise covers whole 3 x 3 blocks from the top-left corner: the last
        # width mod 3 columns and height mod 3 rows are the captured picture, unscrambled.
        blocks = Rect(client.left, client.top, client.width // 3 * 3, client.height // 3 * 3)
        scrambled = blocks.intersection(visible)
        changed = total = 0
        for y in range(scrambled.top, scrambled.bottom, 2):
            for left, right in self._detailed_runs(y, scrambled):
                changed += shot.count_differing_in_row(beneath, y, left, right)
                total += right - left
        if total and changed < 0.9 * total:
            problems.append(f"only {changed} of {total} pixels over the detailed picture differ from it")

        # The mosaic is as large as the client area: its blocks reach the edges.
        for name, edge in self._edges(blocks):
            edge = edge.intersection(visible)
            edge_changed = edge_total = 0
            for y in range(edge.top, edge.bottom):
                for left, right in self._detailed_runs(y, edge):
                    edge_changed += shot.count_differing_in_row(beneath, y, left, right)
                    edge_total += right - left
            if edge_total and edge_changed < 0.5 * edge_total:
                problems.append(f"the mosaic's blocks do not reach the {name} edge: {edge_total - edge_changed} "
                                f"of {edge_total} pixels show what lies beneath")

        line = self.display.as_shown(BORDER_COLOR)
        for name, edge in self._edges(client):
            edge = edge.intersection(visible).intersection(shot.rect)
            still = edge.width * edge.height - len(shot.off_colour(edge, line))
            if still > 2:
                problems.append(f"{still} pixels of the {name} line still show")
        return problems

    @staticmethod
    def _edges(client):
        return [("top", Rect(client.left, client.top, client.width, 1)),
                ("bottom", Rect(client.left, client.bottom - 1, client.width, 1)),
                ("left", Rect(client.left, client.top, 1, client.height)),
                ("right", Rect(client.right - 1, client.top, 1, client.height))]

    def _inner_part(self, patch, client):
        """The part of a patch inside the client area that the scramble fills from the patch
        alone: where the patch's edge, or the screen's, cuts through the client area, it gives
        way by the scramble's reach (beyond the screen the copy holds no patch)."""
        patch = patch.intersection(self.display.rect)
        area = patch.intersection(client)
        if not area.width or not area.height:
            return area
        left = area.left + (ALONG_ROWS if patch.left > client.left else 0)
        right = area.right - (ALONG_ROWS if patch.right < client.right else 0)
        top = area.top + (ACROSS_ROWS if patch.top > client.top else 0)
        bottom = area.bottom - (ACROSS_ROWS if patch.bottom < client.bottom else 0)
        return Rect(left, top, max(0, right - left), max(0, bottom - top))

    def _detailed_runs(self, y, area):
        """The runs of row y inside area that lie away from every patch."""
        runs = [(area.left, area.right)]
        for rect, _ in self.backdrop.patches:
            grown = rect.inset(-ALONG_ROWS, -ACROSS_ROWS)
            if not grown.top <= y < grown.bottom:
                continue
            runs = [piece for left, right in runs
                    for piece in ((left, min(right, grown.left)), (max(left, grown.right), right))
                    if piece[1] > piece[0]]
        return runs

    # Waiting for a state: the screen is read until it shows the state and holds still.
    def wait_for_frame(self, client, label=True, timeout=5, unjudged=None):
        return self._wait_for_state(client, lambda shot: self.frame_problems(shot, client, label, unjudged),
                                    "frame mode", timeout)

    def wait_for_mosaic(self, client, timeout=5):
        return self._wait_for_state(client, lambda shot: self.mosaic_problems(shot, client),
                                    "mosaic mode", timeout)

    def _wait_for_state(self, client, problems_of, state, timeout):
        around = client.inset(-1).intersection(self.display.rect)
        deadline = time.monotonic() + timeout
        previous = None
        while True:
            shot = self.display.grab(around)
            judged_from = time.monotonic()
            problems = problems_of(shot)
            # Judging a screen-sized picture takes the test seconds on a busy machine: that time
            # is the test's own, not the program's to answer in.
            deadline += time.monotonic() - judged_from
            if not problems and previous is not None and shot.rgb == previous.rgb:
                return shot
            previous = None if problems else shot
            if time.monotonic() > deadline:
                path = self.folder / f"not-{state.replace(' ', '-')}.png"
                self.display.grab().save(path)
                self.fail(f"{state} does not show over {client}: " + "; ".join(problems) + f" (screen: {path})")
            time.sleep(0.05)

    def resize(self, tessaro, dx, dy, corner="bottom-right", steps=4):
        """Drags a corner of the sizing border by (dx, dy); returns the new client area."""
        window = tessaro.window_rect()
        if corner == "bottom-right":
            grip = window.right - 1, window.bottom - 1
            border = tessaro.sizing_border()
            wanted = Rect(window.left, window.top, max(2 * border, window.width + dx),
                          max(2 * border, window.height + dy))
        else:
            grip = window.left, window.top
            wanted = Rect(window.left + dx, window.top + dy, window.width - dx, window.height - dy)
        Mouse.drag(grip, (grip[0] + dx, grip[1] + dy), steps)
        wait_for(lambda: tessaro.window_rect() == wanted, what=f"the window to become {wanted}")
        return tessaro.client_rect()

    def drag_line(self, tessaro, grip, dx, dy, steps=4):
        """Drags the window by a point of its line by (dx, dy); returns the client area once the
        window stands there. A program held back handles the drag's moves after it has ended."""
        wanted = tessaro.window_rect().moved(dx, dy)
        wait_for_the_size_loop_to_end()  # one that ends after the press would let the drag go
        Mouse.drag(grip, (grip[0] + dx, grip[1] + dy), steps)
        wait_for_equal(tessaro.window_rect, wanted, what=f"the window to follow the drag to {wanted}")
        return tessaro.client_rect()

    # Helpers of the session.
    def task_manager(self, command):
        """Runs the task-manager helper; returns its output, or None when the system does not tell."""
        helper = built("TESSARO_TASK_MANAGER", "tests/e2e/task-manager.exe")
        result = wine(helper, command, stdout=subprocess.PIPE, text=True, check=False)
        if result.returncode == 3:
            return None
        self.assertEqual(result.returncode, 0, f"task-manager {command} failed: {result.stderr.strip()}")
        return result.stdout.strip()
