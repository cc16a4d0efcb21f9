"""Moving the window by its line and sizing it by its border, to the extremes."""

import unittest

from desktop import (BORDER_COLOR, Mouse, Rect, mul_div, wait_for, window_at,
                     wine_blanks_windows_larger_than_the_screen, wine_cannot_show_narrow_panes, wine_major_version,
                     xdotool)
from overlay_case import OverlayCase
from random_input import Neighbour


class MoveAndSize(OverlayCase):

    def test_drag_on_the_line_moves_the_window_by_the_cursors_travel(self):
        tessaro = self.start()
        old_client = tessaro.client_rect()
        client = self.drag_line(tessaro, tessaro.border_point(), 120, 70, steps=6)
        self.show_backdrop(client)
        shot = self.wait_for_frame(client)
        # Where the left line was, the backdrop shows again.
        old_line = Rect(old_client.left, old_client.top, 1, old_client.height)
        self.assertTrue(self.display.grab(old_line).same_as(self.backdrop.picture, old_line))

    def test_move_from_the_system_menu_by_keyboard_ends_mosaic_mode_and_leaves_frame_mode_as_it_is(self):
        # Alt+Space opens the system menu, M chooses Move, the arrows move the window and Enter
        # ends the move: no press reaches the pane. Wine 8 offers it as Windows does; Wine 10 ends
        # the Move too early (move_by_keyboard_holding_the_keys_as_wine_10_needs).
        for mode in ["frame", "mosaic"]:
            with self.subTest(mode=mode):
                tessaro = self.start()
                before, client = tessaro.window_rect(), tessaro.client_rect()
                self.show_backdrop(client)
                self.wait_for_frame(client)
                if mode == "mosaic":
                    Mouse.double_click(*tessaro.border_point())
                    self.wait_for_mosaic(client)
                moved = self.move_by_keyboard_from_the_system_menu(tessaro, before)
                self.assertGreater(moved.left, before.left)
                self.assertEqual((moved.top, moved.width, moved.height), (before.top, before.width, before.height))
                # The picture taken at the old place does not travel with the window. Wine draws
                # the system menu's button into the corner of a window without a caption while
                # the menu is open, and in frame mode nothing paints over it; Windows draws none.
                client = tessaro.client_rect()
                corner = Rect(client.left, client.top, *[mul_div(24, self.layout.dpi, 96)] * 2)
                self.wait_for_frame(client, unjudged=corner if mode == "frame" else None)
                self.assertTrue(tessaro.running())
                tessaro.kill()

    def move_by_keyboard_from_the_system_menu(self, tessaro, before):
        """Alt+Space, M, arrows to the right and Enter; returns the window's new place."""
        if wine_major_version() >= 10:
            self.move_by_keyboard_holding_the_keys_as_wine_10_needs(tessaro, before)
        else:
            # The arrows come once the Move runs. Wine's move loop takes each key's own cursor
            # position as its point: a key that a program held back had yet to take when the
            # Move put the cursor on the window carried the pointer's position from before, and
            # the window jumped there.
            xdotool("key", "--delay", 150, "alt+space", "m")
            wait_for(lambda: self.task_manager("moving") == "1", what="the Move to start")
            xdotool("key", "--delay", 150, *["Right"] * 5, "Return")
        return wait_for(lambda: tessaro.window_rect() != before and tessaro.window_rect(), what="the window to move")

    def move_by_keyboard_holding_the_keys_as_wine_10_needs(self, tessaro, before):
        """Wine 10 ends a Move at the first message its loop dispatches while no mouse button is
        down, as if that message had taken the button's release: the release of M, of an arrow,
        a paint (the menu's place on the pane once it closes, the frame once a move has ended
        mosaic mode). The window then does not move, and Enter reaches the pane and ends the
        program; a keyboard Move on Windows and Wine 8 goes on until Enter or Escape ends it.
        Here the Move is started as the menu's item starts it, without the menu, the arrow is
        held down, and Enter is pressed only if the Move still runs once the window has moved:
        in mosaic mode the frame's paint has ended it by then."""
        self.task_manager("move")
        wait_for(lambda: self.task_manager("moving") == "1", what="the Move to start")
        xdotool("keydown", "Right")
        wait_for(lambda: tessaro.window_rect() != before, what="the window to move")
        # Enter only while the Move runs: once it has ended, Enter would end the program.
        if self.task_manager("moving") == "1":
            xdotool("key", "Return")
        xdotool("keyup", "Right")

    def test_resize_then_double_click_fills_the_new_client_area(self):
        tessaro = self.start()
        # The second resize starts in mosaic mode, which a change of size ends.
        for dx, dy in [(90, 60), (-150, -100)]:
            with self.subTest(dx=dx, dy=dy):
                client = self.resize(tessaro, dx, dy)
                self.show_backdrop(client)
                # The label moves to the new bottom edge from within its own paint, which Wine
                # clips to where the label stood before: after a resize it is not checked.
                self.wait_for_frame(client, label=None)
                Mouse.double_click(*tessaro.border_point())
                self.wait_for_mosaic(client)

    def test_smallest_windows_take_a_double_click(self):
        # Client sizes down to none at all: the sizing border alone, two pixels of it a side.
        for width, height in [(0, 0), (1, 1), (2, 2), (4, 3)]:
            with self.subTest(width=width, height=height):
                # On the line, then on the sizing border, which takes it as the line does.
                # The border is three pixels from the click back to the frame, outside the
                # double-click distance: on the same pixel, within the double-click time,
                # that click and the next press would make a double-click of their own.
                places = (["line"] if width and height else []) + ["border"]
                while places:
                    # Ended with its size, so that a failure leaves no window under the next one.
                    with self.start() as tessaro:
                        default = tessaro.client_rect()
                        client = self.resize(tessaro, width - default.width, height - default.height)
                        self.assertEqual((client.width, client.height), (width, height))
                        if wine_cannot_show_narrow_panes(tessaro.sizing_border(), width) and "line" in places:
                            # Such a pane may have lost its line already: the border, which was
                            # never inside, takes the double-click.
                            places.remove("line")
                        self.show_backdrop(client)
                        window = tessaro.window_rect()
                        while places:
                            place = places.pop(0)
                            point = (client.left, client.top) if place == "line" else \
                                (window.left, window.top + window.height // 2)
                            back_in_frame_mode = self.double_click_tiny(tessaro, client, point)
                            self.assertTrue(tessaro.running())
                            self.assertEqual(tessaro.window_rect(), window)
                            if not back_in_frame_mode:
                                break  # the next place on a fresh window

    def double_click_tiny(self, tessaro, client, place):
        """A double-click at place, from frame mode to the mosaic and back to the frame, each
        step waited for: while it copies the screen the pane is all see-through, and a press
        then goes to the window beneath. False when the pane stays in mosaic mode, as under a
        Wine that cannot show it."""
        # Nothing inside to judge; or Wine draws no outline for a rectangle one pixel wide or
        # high, and its screen copies take in the window's own pixels: the one pixel keeps the
        # dialog's colour.
        judged = client.width > 1 and client.height > 1
        # A Wine that cannot show the pane may have cut its line out of its shape already.
        shown = not wine_cannot_show_narrow_panes(tessaro.sizing_border(), client.width)
        if judged and shown:
            self.wait_for_frame(client, label=None)  # the frame a user double-clicks
        Mouse.double_click(*place)
        if not judged:
            # Nothing on the screen shows that it was handled; the program's answer does, and
            # that the program lives on.
            self.task_manager("answer")
            return True
        self.wait_for_mosaic(client)
        # Over a client too small for a 3 x 3 block the mosaic is the copy itself, which the
        # see-through pane shows as well while the copy is made: only the program's answer
        # tells that the double-click has been handled and the click back will reach the pane.
        self.task_manager("answer")
        if not shown:
            # The mosaic stays see-through there, and the click back would reach the desktop:
            # what the system says of the label tells that mosaic mode was entered.
            neighbour = Neighbour()
            self.addCleanup(neighbour.close)
            self.assertFalse(neighbour.overlay()[2], "the label shows after the double-click")
            # Only a Wine that loses the pane is spared the click back: where the pane still
            # takes a press, it is judged as any wider one is.
            wait_for(lambda: window_at(client.left, client.top) not in tessaro.windows(), what=(
                f"a pane {client.width} pixels wide, which this Wine is taken not to show, to be "
                f"cut out of its window (at {client.left}, {client.top} the pointer still finds it)"))
            return False
        Mouse.click(client.left, client.top)
        self.wait_for_frame(client, label=None)
        return True

    def test_screen_sized_window_takes_a_double_click(self):
        tessaro = self.start()
        screen = self.display.rect
        self.show_backdrop(screen.inset(3))
        window = tessaro.window_rect()
        self.resize(tessaro, -window.left, -window.top, corner="top-left")
        client = self.resize(tessaro, screen.right - window.right, screen.bottom - window.bottom)
        self.assertEqual(tessaro.window_rect(), screen)

        self.wait_for_frame(client, label=None)  # as after any resize, see above
        Mouse.double_click(*tessaro.border_point())
        self.wait_for_mosaic(client)
        # Leaving mosaic mode shows the label again, at its new place.
        Mouse.click(client.left + client.width // 2, client.top + client.height // 2)
        self.wait_for_frame(client)

    def test_window_dragged_partly_off_the_screen_shows_a_mosaic_of_its_on_screen_part(self):
        # The line held is one that stays on the screen: the right one, then the top one.
        for name, grip_of, dx, dy in [
                ("left", lambda c: (c.right - 1, c.top + c.height // 2), -400, 0),
                ("bottom", lambda c: (c.left + c.width // 2, c.top), 0, 450)]:
            with self.subTest(off_the=name):
                tessaro = self.start()
                grip = grip_of(tessaro.client_rect())
                client = self.drag_line(tessaro, grip, dx, dy, steps=6)
                self.assertNotEqual(client.intersection(self.display.rect), client)

                self.show_backdrop(client)
                self.wait_for_frame(client, label=None)
                grip = grip[0] + dx, grip[1] + dy
                Mouse.double_click(*grip)
                self.wait_for_mosaic(client)
                Mouse.click(*grip)
                self.wait_for_frame(client, label=None)
                self.assertTrue(tessaro.running())
                tessaro.kill()

    def test_window_taller_than_the_screen_shows_its_line_where_it_lies_on_the_screen(self):
        # Sizing takes a window a little past the screen's size (SM_CYMAXTRACK): here one a few
        # pixels taller than the screen and narrower than it, half off its left edge.
        tessaro = self.start()
        screen = self.display.rect
        width, above = 480, 6
        window, client = tessaro.window_rect(), tessaro.client_rect()
        self.move_by(tessaro, (max(client.left, 0) + 40, client.top), -window.left, 0)
        window = tessaro.window_rect()
        self.resize(tessaro, window.width - width, 0, corner="top-left")
        window, client = tessaro.window_rect(), tessaro.client_rect()
        self.move_by(tessaro, (client.left + 40, client.top), 10 - window.left, 0)
        window, client = tessaro.window_rect(), tessaro.client_rect()
        self.move_by(tessaro, (client.left, client.top + client.height // 2), 0, -above - window.top)
        window = tessaro.window_rect()
        self.resize(tessaro, 0, screen.bottom - window.bottom)
        window, client = tessaro.window_rect(), tessaro.client_rect()
        self.assertGreater(window.height, screen.height)
        self.move_by(tessaro, (client.right - 1, client.top + client.height // 2), -width // 2 - window.left, 0)
        client = tessaro.client_rect()

        self.show_backdrop(client)
        if not wine_blanks_windows_larger_than_the_screen():
            self.wait_for_frame(client, label=None)
            return
        # Wine 10 shapes the window from its corner with a surface cut to the part on the screen:
        # right of that surface's width everything is cut out, the right line too. A Wine that
        # shows the line fails here, and the random-input run's bound for it can go.
        line = self.display.as_shown(BORDER_COLOR)
        right = Rect(client.right - 1, client.top, 1, client.height).intersection(screen)

        def right_line_shown(shot):
            shown = right.width * right.height - len(shot.off_colour(right, line))
            return [f"{shown} pixels of the right line show"] if shown else []
        self._wait_for_state(client, right_line_shown, "Wine 10's cut-out right line", timeout=5)

    def move_by(self, tessaro, grip, dx, dy):
        """Drags the window by its line at grip, and waits until it has moved by (dx, dy)."""
        wanted = tessaro.window_rect().moved(dx, dy)
        Mouse.drag(grip, (grip[0] + dx, grip[1] + dy))
        wait_for(lambda: tessaro.window_rect() == wanted, what=f"the window to stand at {wanted}")


if __name__ == "__main__":
    unittest.main()
