"""The sizing border just outside the line: a double-click there does what one on the line does,
on each side and at each corner, while a drag there still sizes the window."""

import unittest

from desktop import Mouse, wait_for, wait_for_the_size_loop_to_end
from overlay_case import OverlayCase

# Where on the border's band: along the width and along the height, -1 the left or top band,
# 0 the middle, 1 the right or bottom band.
PLACES = [("left", -1, 0), ("right", 1, 0), ("top", 0, -1), ("bottom", 0, 1),
          ("top-left", -1, -1), ("top-right", 1, -1), ("bottom-left", -1, 1), ("bottom-right", 1, 1)]


def on_band(window, band, across, down):
    """The point in the middle of the sizing border's band at that place of the window."""
    def at(where, start, length):
        return start + band // 2 if where < 0 else start + length - 1 - band // 2 if where > 0 else start + length // 2
    return at(across, window.left, window.width), at(down, window.top, window.height)


class SizingBorder(OverlayCase):

    def test_double_click_on_each_side_and_corner_takes_a_mosaic_and_keeps_the_window_as_it_was(self):
        # Windows maximises a window vertically on a double-click on its top or bottom border.
        tessaro = self.start()
        window, client = tessaro.window_rect(), tessaro.client_rect()
        band = tessaro.sizing_border()
        self.show_backdrop(client)
        for name, across, down in PLACES:
            with self.subTest(place=name):
                self.wait_for_frame(client)
                Mouse.double_click(*on_band(window, band, across, down))
                self.wait_for_mosaic(client)
                self.assertEqual(tessaro.window_rect(), window)
                Mouse.click(client.left + client.width // 2, client.top + client.height // 2)  # the frame again

    def test_drag_on_each_side_and_corner_still_sizes_the_window(self):
        tessaro = self.start()
        window = tessaro.window_rect()
        band = tessaro.sizing_border()
        for name, across, down in PLACES:
            with self.subTest(place=name):
                x, y = on_band(window, band, across, down)
                wait_for_the_size_loop_to_end()  # the last one's, which would let this drag go
                Mouse.drag((x, y), (x + 20 * across, y + 20 * down))
                wanted = window.inset(-20 if across < 0 else 0, -20 if down < 0 else 0,
                                      -20 if across > 0 else 0, -20 if down > 0 else 0)
                wait_for(lambda: tessaro.window_rect() == wanted, what=f"the window to become {wanted}")
                window = wanted


if __name__ == "__main__":
    unittest.main()
