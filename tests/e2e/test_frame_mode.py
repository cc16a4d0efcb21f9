"""Frame mode as the program opens: a see-through pane inside a dark-green line."""

import unittest

from desktop import BORDER_COLOR, WINDOW_TEXT, wait_for
from overlay_case import OverlayCase


class FrameMode(OverlayCase):

    def test_window_opens_centred_without_caption_and_with_its_title(self):
        tessaro = self.start()
        self.assertEqual(tessaro.window_name(), WINDOW_TEXT)

        # Wine on a bare X display has no task bar: the work area is the whole primary monitor.
        window, screen = tessaro.window_rect(), self.layout.primary
        self.assertLessEqual(abs((window.left - screen.left) - (screen.right - window.right)), 1, f"{window} on {screen}")
        self.assertLessEqual(abs((window.top - screen.top) - (screen.bottom - window.bottom)), 1, f"{window} on {screen}")

        # The line runs just inside the sizing border on all four sides: no caption bar above it.
        line = self.display.as_shown(BORDER_COLOR)
        middle_x, middle_y = window.left + window.width // 2, window.top + window.height // 2

        def line_from_each_side():
            shot = self.display.grab(window)
            down = [y for y in range(window.top, window.bottom) if shot.pixel(middle_x, y) == line]
            across = [x for x in range(window.left, window.right) if shot.pixel(x, middle_y) == line]
            return down and across and {"top": down[0], "bottom": down[-1], "left": across[0], "right": across[-1]}

        border = tessaro.sizing_border()
        self.assertEqual(wait_for(line_from_each_side, what="the line"),
                         {"top": window.top + border, "bottom": window.bottom - border - 1,
                          "left": window.left + border, "right": window.right - border - 1})

    def test_background_shows_through_inside_the_line_with_history_at_the_lower_left(self):
        tessaro = self.start()
        client = tessaro.client_rect()
        self.show_backdrop(client)
        self.wait_for_frame(client)


if __name__ == "__main__":
    unittest.main()
