"""Two monitors side by side: the pane on the second one, across both, and on a monitor left of
the primary, where Windows' coordinates are negative."""

import os
import sys
import unittest
from pathlib import Path

from desktop import NESTED_SESSION_TIMEOUT, REPO, Mouse, run_program
from overlay_case import OverlayCase


class TwoMonitors(OverlayCase):

    def in_session_of_two_monitors(self, primary):
        """True inside a session of two monitors whose primary is the given one; elsewhere runs
        this test again in one (a session of its own, as the monitors are fixed when it starts)."""
        if os.environ.get("TESSARO_MONITORS"):
            return True
        screen = self.display.rect
        monitor = f"{screen.width}x{screen.height}"
        session = run_program(
            [REPO / "scripts" / "wine-session", "--monitors", f"{monitor},{monitor}", "--primary", str(primary),
             Path.cwd() / "monitors", sys.executable, "-m", "unittest", "-v", self.id()],
            timeout=NESTED_SESSION_TIMEOUT)
        self.assertEqual(session.returncode, 0, f"the test failed on two monitors, primary {primary}")
        return False

    def check_frame_and_mosaic_after_a_drag(self, tessaro, dx, dy):
        """Drags the pane by its line; frame mode, the mosaic and the click back where it lands."""
        client = self.drag_line(tessaro, tessaro.border_point(), dx, dy, steps=6)
        self.show_backdrop(client)
        self.wait_for_frame(client)
        Mouse.double_click(*tessaro.border_point())
        self.wait_for_mosaic(client)
        Mouse.click(client.left + client.width // 2, client.top + client.height // 2)
        self.wait_for_frame(client)
        return client

    def check_the_other_monitor(self, at_negative_coordinates):
        tessaro = self.start()
        monitors = self.layout.monitors
        self.assertEqual(len(monitors), 2, f"Windows sees {monitors}")
        primary = self.layout.primary
        other = next(m for m in monitors if m != primary)
        self.assertEqual(other.top, primary.top)

        window = tessaro.window_rect()
        with self.subTest(where="across both"):
            boundary = max(primary.left, other.left)
            client = self.check_frame_and_mosaic_after_a_drag(tessaro, boundary - (window.left + window.width // 2), 0)
            self.assertTrue(client.intersection(primary).width and client.intersection(other).width, client)
        with self.subTest(where="wholly on the other monitor"):
            window = tessaro.window_rect()
            centre = other.left + other.width // 2
            client = self.check_frame_and_mosaic_after_a_drag(tessaro, centre - (window.left + window.width // 2), 0)
            self.assertEqual(client.intersection(other), client)
            windows_left = client.left + self.layout.origin[0]
            self.assertEqual(windows_left < 0, at_negative_coordinates, f"the client area's left is {windows_left}")
        self.assertTrue(tessaro.running())

    def test_pane_on_the_monitor_right_of_the_primary_and_across_both(self):
        if self.in_session_of_two_monitors(primary=0):
            self.check_the_other_monitor(at_negative_coordinates=False)

    def test_pane_on_the_monitor_left_of_the_primary_at_negative_coordinates(self):
        if self.in_session_of_two_monitors(primary=1):
            self.check_the_other_monitor(at_negative_coordinates=True)


if __name__ == "__main__":
    unittest.main()
