"""Enter, Escape and Alt+F4 end the program, in frame mode and in mosaic mode."""

import unittest

from desktop import Mouse, press_key
from overlay_case import OverlayCase


class Ending(OverlayCase):

    def test_enter_escape_and_alt_f4_end_the_program_in_either_mode(self):
        for key in ["Escape", "Return", "alt+F4"]:
            for mode in ["frame", "mosaic"]:
                with self.subTest(key=key, mode=mode):
                    tessaro = self.start()
                    client = tessaro.client_rect()
                    if mode == "mosaic":
                        self.show_backdrop(client)
                        Mouse.double_click(*tessaro.border_point())
                        self.wait_for_mosaic(client)
                    press_key(key)
                    tessaro.wait_ended(timeout=5)
                    self.assertEqual(tessaro.windows(), [], "a window of the program is left")


if __name__ == "__main__":
    unittest.main()
