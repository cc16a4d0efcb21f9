"""The system menu's "Always on top": off, a window beneath that comes to the top covers the
pane, as it covers any ordinary window; on, the pane stays above it; never remembered.

Windows brings a window that is activated (clicked, Alt+Tab, the task bar) to the top of the
windows that are not topmost. Wine with no window manager does otherwise, as measured here: a
click activates an ordinary window without moving it in the system's Z order, and raises its X
window above every other, topmost ones too. So what is tried here is the rule itself: another
program brings its ordinary window to the top of the Z order (SetWindowPos with HWND_TOP), as
activation does on Windows, and the screen and the system's Z order show the outcome."""

import unittest

from desktop import BORDER_COLOR, Mouse, Rect, press_key, wait_for, xdotool
from overlay_case import OverlayCase
from random_input import NEIGHBOUR_COLOR, Neighbour

FRAME, MOSAIC = "frame", "mosaic"


class AlwaysOnTop(OverlayCase):

    def setUp(self):
        super().setUp()
        self.neighbour = Neighbour()
        self.addCleanup(self.neighbour.close)

    @staticmethod
    def choose_always_on_top():
        # The system menu from the keyboard: Alt+Space opens it, Up goes round to its last item.
        xdotool("key", "--delay", 150, "alt+space", "Up", "Return")

    def topmost(self):
        return self.neighbour.ask("topmost") == [1]

    def pane_above_in_the_systems_order(self):
        return self.neighbour.ask("above") == [1]

    def start_over_window_beneath(self, mode):
        """The pane over an ordinary window of another program that reaches out from under its
        left line. Returns the part of the pane that shows which of the two is on top."""
        self.neighbour.ask("close")  # the window of a case before
        tessaro = self.start()
        client = tessaro.client_rect()
        self.show_backdrop(client, patches=[])
        self.wait_for_frame(client)
        if mode == MOSAIC:
            # Taken before the window comes, so that the mosaic does not show it.
            Mouse.double_click(*tessaro.border_point())
            self.wait_for_mosaic(client)
        window = Rect(client.left - 80, client.top + 60, 200, 120)
        part = window.intersection(Rect(client.left, client.top, 60, client.height))
        picture = self.display.grab(part)
        self.neighbour.ask(f"open {window.left} {window.top} {window.width} {window.height} "
                           + " ".join(map(str, NEIGHBOUR_COLOR)) + " activating")
        self.neighbour.ask("under")
        # "Because the system stores the image of a layered window, the system will not ask the
        # window to paint if parts of it are revealed as a result of relative window moves on the
        # desktop" (Layered Windows): the pane shows at once what it showed. Wine 10 asks the pane
        # to paint what the window uncovers, and shows black there until it has.
        wait_for(lambda: self.pane_over(part, picture if mode == MOSAIC else None),
                 what="the pane to stand over the window as it stood before the window came")
        return tessaro, part

    def pane_over(self, part, picture):
        """Whether the part shows the pane above the window: its picture, or without one the
        line, with the window seen through the rest."""
        shot = self.display.grab(part)
        if picture:
            return shot.same_as(picture, part)
        colors = {}
        for x, y, color in shot.pixels(part):
            colors.setdefault(x == part.left, set()).add(color)
        return (colors.get(True) == {self.display.as_shown(BORDER_COLOR)}
                and colors.get(False) == {self.display.as_shown(NEIGHBOUR_COLOR)})

    def window_over(self, part):
        color = self.display.as_shown(NEIGHBOUR_COLOR)
        return all(c == color for _, _, c in self.display.grab(part).pixels(part))

    def test_off_a_window_brought_to_the_top_covers_the_pane(self):
        for mode in [FRAME, MOSAIC]:
            with self.subTest(mode=mode):
                tessaro, part = self.start_over_window_beneath(mode)
                self.assertFalse(self.topmost())
                self.neighbour.ask("over")
                wait_for(lambda: self.window_over(part), what="the window to cover the pane")
                self.assertFalse(self.pane_above_in_the_systems_order())
                tessaro.kill()

    def test_on_the_pane_stays_above_a_window_brought_to_the_top_and_off_again_it_does_not(self):
        for mode in [FRAME, MOSAIC]:
            with self.subTest(mode=mode):
                tessaro, part = self.start_over_window_beneath(mode)
                shown = self.display.grab(part)
                self.choose_always_on_top()
                wait_for(self.topmost, what="the pane to become topmost")
                self.neighbour.ask("over")
                self.assertTrue(self.pane_above_in_the_systems_order())
                # Long enough for Wine to have raised the window on the display, had it done so.
                with self.assertRaises(AssertionError):
                    wait_for(lambda: self.window_over(part), timeout=0.5)
                self.assertTrue(self.display.grab(part).same_as(shown, part), "the pane changed")

                self.choose_always_on_top()
                wait_for(lambda: not self.topmost(), what="the pane to become an ordinary window")
                self.neighbour.ask("over")
                wait_for(lambda: self.window_over(part), what="the window to cover the pane")
                self.assertFalse(self.pane_above_in_the_systems_order())
                tessaro.kill()

    def test_on_is_not_remembered_and_alt_f4_still_ends_the_program(self):
        tessaro = self.start()
        self.choose_always_on_top()
        wait_for(self.topmost, what="the pane to become topmost")
        press_key("alt+F4")
        self.assertEqual(tessaro.wait_ended(), 0)
        self.start()
        self.assertFalse(self.topmost())


if __name__ == "__main__":
    unittest.main()
