"""What the desktop does to a running Tessaro: the screen's size changes, the window beneath
closes between a double-click and the copy, a second Tessaro runs beside the first."""

import re
import subprocess
import unittest

from desktop import (BORDER_COLOR, Backdrop, Display, Mouse, Rect, press_key, run_program, wait_for, wait_for_end,
                     wait_for_equal)
from overlay_case import OverlayCase
from random_input import FRAME, MOSAIC, NEIGHBOUR_COLOR, Judge, Model, Neighbour, grid_patches

SMALL_SCREEN = (800, 600)


def xrandr(*args):
    return run_program(["xrandr", *args], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                       check=True).stdout


class DesktopChanges(OverlayCase):

    def setUp(self):
        super().setUp()
        self.neighbour = Neighbour()
        self.addCleanup(self.neighbour.close)

    # The screen's size, through RandR on the virtual display. Xvfb can't grow past the size it
    # started with: the screen shrinks and comes back.
    def set_screen(self, width, height):
        output = re.search(r"^(\S+) connected", xrandr(), re.MULTILINE).group(1)
        mode = f"{width}x{height}"
        if not re.search(rf"^\s+{mode}\s", xrandr(), re.MULTILINE):
            xrandr("--newmode", mode, "40", str(width), str(width + 40), str(width + 168), str(width + 256),
                   str(height), str(height + 1), str(height + 5), str(height + 28))
            xrandr("--addmode", output, mode)
        xrandr("--output", output, "--mode", mode, "--fb", mode)
        # Wine follows the change (measured: within a tenth of a second).
        wait_for(lambda: self.neighbour.ask("screen")[:2] == [width, height], what=f"Wine to see a {mode} screen")

    def shrink_screen(self):
        screen = self.display.rect
        self.addCleanup(self.set_screen, screen.width, screen.height)
        self.set_screen(*SMALL_SCREEN)
        return Display()

    def place(self, tessaro, window):
        """Sizes and moves the window to the given rectangle by its border and its line."""
        now = tessaro.window_rect()
        if (now.width, now.height) != (window.width, window.height):
            self.resize(tessaro, window.width - now.width, window.height - now.height)
        client = tessaro.client_rect()
        grip = client.left, client.top + client.height // 2
        border = tessaro.sizing_border()
        return self.drag_line(tessaro, grip, window.left - client.left + border, window.top - client.top + border)

    def test_screen_shrinking_under_the_pane_leaves_it_working_in_frame_and_mosaic_mode(self):
        small = Rect(0, 0, *SMALL_SCREEN)
        for mode in [FRAME, MOSAIC]:
            for where, window in [("partly", Rect(500, 380, 566, 358)), ("wholly", Rect(830, 630, 180, 120))]:
                with self.subTest(mode=mode, off_the_new_screen=where):
                    tessaro = self.start()
                    client = self.place(tessaro, window)
                    self.show_backdrop(client)
                    if mode == MOSAIC:
                        Mouse.double_click(*tessaro.border_point())
                        before = self.wait_for_mosaic(client)
                    else:
                        before = self.wait_for_frame(client, label=None)
                    self.assertNotEqual(client.intersection(small), client)

                    smaller = self.shrink_screen()
                    self.assertTrue(tessaro.running())
                    # Wine leaves the window where it stood; what of it stays on the screen
                    # shows as before.
                    self.assertEqual(self.neighbour.overlay()[0], window)
                    visible = client.inset(-1).intersection(smaller.rect)
                    if visible.width and visible.height:
                        wait_for(lambda: smaller.grab(visible).same_as(before, visible),
                                 what="the part left on the smaller screen to show as before")

                    self.restore_screen()
                    self.assertTrue(tessaro.running())
                    self.assertEqual(tessaro.window_rect(), window)
                    around = client.inset(-1).intersection(self.display.rect)
                    wait_for(lambda: self.display.grab(around).same_as(before, around),
                             what="the pane to show as before the change")
                    # And it still works: out of mosaic mode, into it and out again, and ends.
                    middle = client.left + client.width // 2, client.top + client.height // 2
                    if mode == MOSAIC:
                        Mouse.click(*middle)
                        self.wait_for_frame(client, label=None)
                    Mouse.double_click(*tessaro.border_point())
                    self.wait_for_mosaic(client)
                    Mouse.click(*middle)
                    self.wait_for_frame(client)
                    press_key("Escape")
                    self.assertEqual(tessaro.wait_ended(), 0)

    def restore_screen(self):
        """Brings the screen back to its size now, not only at the end of the test."""
        screen = self.display.rect
        self.set_screen(screen.width, screen.height)

    def test_window_beneath_closing_between_the_double_click_and_the_copy(self):
        line = self.display.as_shown(BORDER_COLOR)
        outcomes = []
        for attempt in range(3):
            tessaro = self.start()
            client = tessaro.client_rect()
            self.show_backdrop(client)
            self.wait_for_frame(client)
            # Clear of the uniform patches under the corners, so the mosaic is judged as ever.
            beneath = Rect(client.left + 150, client.top + 100, 240, 140)
            self.neighbour.ask(f"open {beneath.left} {beneath.top} {beneath.width} {beneath.height} "
                               + " ".join(map(str, NEIGHBOUR_COLOR)))
            self.neighbour.ask("under")
            color = self.display.as_shown(NEIGHBOUR_COLOR)
            wait_for(lambda: self.display.grab(beneath).pixel(beneath.left, beneath.top) == color,
                     what="the window beneath to show through the pane")

            # The line goes as the double-click clears the frame for the copy: the window
            # beneath closes at that instant.
            border = tessaro.border_point()
            probe = Rect(*border, 1, 1)
            clicks = subprocess.Popen(["xdotool", "mousemove", "--", *map(str, border), "mousedown", "1", "mouseup",
                                       "1", "sleep", "0.08", "mousedown", "1", "mouseup", "1"])
            wait_for(lambda: self.display.grab(probe).pixel(*border) != line, interval=0.001,
                     what="the line to go")
            self.neighbour.ask("close")
            wait_for_end(clicks, "xdotool's double-click")
            mosaic = self.wait_for_mosaic(client)
            copied = sum(1 for _, _, c in mosaic.pixels(beneath) if c == color)
            outcomes.append("before the copy" if copied < beneath.width * beneath.height // 2 else "after the copy")
            press_key("Escape")
            self.assertEqual(tessaro.wait_ended(), 0)
        print(f"the window beneath closed {', '.join(outcomes)}")

    def test_second_tessaro_beside_the_first_both_work_and_end_cleanly(self):
        backdrop = Backdrop(self.display, grid_patches(self.display.rect))
        backdrop.show(self.folder)
        judge = Judge(self.display, backdrop)
        first = self.start()
        line = self.display.as_shown(BORDER_COLOR)
        wait_for(lambda: self.display.grab(Rect(*first.border_point(), 1, 1)).rgb == bytes(line), what="the line")
        window, label, _, _ = self.neighbour.overlay()
        border = first.sizing_border()
        client = window.inset(border)
        label_offset = label.left - client.left, client.bottom - label.top, label.width, label.height
        grip = first.border_point()
        self.drag_line(first, grip, -200, -150)
        second = self.start()
        panes = [first, second]
        windows = [t.window_rect() for t in panes]
        self.assertTrue(windows[0].intersection(windows[1]).width, f"the two panes should overlap: {windows}")

        def shows(index, mode):
            # The other pane counts as a window over this one; under Wine a screen copy holds
            # its line and label, which Windows leaves out of it.
            model = Model(window=windows[index], border=border, neighbour=windows[1 - index],
                          captures=[windows[1 - index]] if mode == MOSAIC else [])
            around = model.client.inset(-1).intersection(self.display.rect)

            problems = []

            def judged():
                shot = self.display.grab(around)
                dx, dy, width, height = label_offset
                place = Rect(model.client.left + dx, model.client.bottom - dy, width, height)
                problems[:] = judge.shows(shot, model, (place, False))[mode] or []
                return not problems
            try:
                wait_for(judged, what=f"{mode} mode in pane {index + 1}")
            except AssertionError as failure:
                raise AssertionError(f"{failure}: {'; '.join(problems)}") from None

        def free_point_of_line(index):
            client = windows[index].inset(border)
            other = windows[1 - index]
            return next((x, y) for y in range(client.top + 1, client.bottom - 1) for x in (client.left, client.right - 1)
                        if not other.inset(-2).contains(x, y) and self.display.rect.contains(x, y))

        for index in (0, 1):
            shows(index, FRAME)
        for index in (0, 1):
            Mouse.double_click(*free_point_of_line(index))
            shows(index, MOSAIC)
        for index in (0, 1):
            Mouse.click(*free_point_of_line(index))
            shows(index, FRAME)
        # Each ends with Escape, the other carries on. The X display sends a key to the window
        # with the X focus, which xdotool gives as a window manager would, and Windows to the
        # foreground window, which a click makes a pane only once its thread takes the press in:
        # on a busy machine a key sent at once went to the desktop, and the pane never ended.
        for index in (0, 1):
            Mouse.click(*free_point_of_line(index))
            run_program(["xdotool", "windowfocus", "--sync", panes[index].window_id], check=True)
            wait_for_equal(self.neighbour.foreground, windows[index],
                           what=f"a click on pane {index + 1} to make it the foreground window")
            # The other pane reads its loss of the X focus before this one ends. Read after this
            # pane has ended, when Wine has made the other the foreground window, it makes the
            # desktop the foreground one; and Wine then sends a click on that pane, which its
            # thread still counts as active, no WM_MOUSEACTIVATE, which Windows sends "when the
            # cursor is in an inactive window and the user presses a mouse button", and so never
            # makes it the foreground window again (measured with Wine 8 and Wine 10).
            self.task_manager("answer")
            press_key("Escape")
            self.assertEqual(panes[index].wait_ended(), 0)
            if index == 0:
                self.assertTrue(second.running())
                shows(1, FRAME)
        self.assertEqual(first.windows() + second.windows(), [])


if __name__ == "__main__":
    unittest.main()
