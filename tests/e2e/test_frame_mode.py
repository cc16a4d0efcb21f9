"""Frame mode as the program opens: a see-through pane inside a dark-green line."""

import unittest

from desktop import BORDER_COLOR, WINDOW_TEXT
from overlay_case import OverlayCase


class FrameMode(OverlayCase):

    def test_window_opens_centred_without_caption_and_with_its_title(self):
        tessaro = self.start()
        self.assertEqual(tessaro.window_name(), WINDOW_TEXT)

        # Wine on a bare X display has no task bar: the work area is the whole screen.
        window, screen = tessaro.window_rect(), self.display.rect
        self.assertLessEqual(abs(window.left - (screen.width - window.right)), 1, f"{window} on {screen}")
        self.assertLessEqual(abs(window.top - (screen.height - window.bottom)), 1, f"{window} on {screen}")

        # The line runs just inside the sizing border on all four sides: no caption bar above it.
        shot = self.display.grab()
        line = self.display.as_shown(BORDER_COLOR)
        middle_x, middle_y = window.left + window.width // 2, window.top + window.height // 2
        first_from = {
            "top": next(y for y in range(window.top, window.bottom) if shot.pixel(middle_x, y) == line),
            "bottom": next(y for y in reversed(range(window.top, window.bottom)) if shot.pixel(middle_x, y) == line),
            "left": next(x for x in range(window.left, window.right) if shot.pixel(x, middle_y) == line),
            "right": next(x for x in reversed(range(window.left, window.right)) if shot.pixel(x, middle_y) == line),
        }
        self.assertEqual(first_from, {"top": window.top + 3, "bottom": window.bottom - 4,
                                      "left": window.left + 3, "right": window.right - 4})

    def test_background_shows_through_inside_the_line_with_history_at_the_lower_left(self):
        tessaro = self.start()
        client = tessaro.client_rect()
        self.show_backdrop(client)
        self.wait_for_frame(client)


if __name__ == "__main__":
    unittest.main()
