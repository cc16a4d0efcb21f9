"""The mosaic on a display of 16 bits a pixel, where the frame bitmap is not 32-bit."""

import sys
import unittest
from pathlib import Path

from desktop import NESTED_SESSION_TIMEOUT, REPO, Mouse, run_program
from overlay_case import OverlayCase


class SixteenBitDisplay(OverlayCase):

    def test_mosaic_on_a_16_bit_display_copies_what_lies_beneath(self):
        if self.display.depth != 16:
            # A display's depth is fixed when it starts: this test runs again on a display of
            # its own, with a Wine prefix of its own (the session's server holds the other).
            screen = self.display.rect
            session = run_program(
                [REPO / "scripts" / "wine-session", "--screen", f"{screen.width}x{screen.height}x16",
                 Path.cwd() / "depth16", sys.executable, "-m", "unittest", "-v", self.id()],
                timeout=NESTED_SESSION_TIMEOUT)
            self.assertEqual(session.returncode, 0, "the test failed on the 16-bit display")
            return

        tessaro = self.start()
        client = tessaro.client_rect()
        self.show_backdrop(client)
        self.wait_for_frame(client)
        for _ in range(2):
            Mouse.double_click(*tessaro.border_point())
            self.wait_for_mosaic(client)
            Mouse.click(client.left + client.width // 2, client.top + client.height // 2)
            self.wait_for_frame(client)
        self.assertTrue(tessaro.running())


if __name__ == "__main__":
    unittest.main()
