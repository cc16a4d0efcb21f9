"""The label "History": a click opens the blog page in Chrome."""

import subprocess
import time
import unittest

from desktop import LABEL_TEXT_COLOR, Mouse, built, visible_windows, wait_for, windows_path, wine
from overlay_case import OverlayCase

HISTORY_URL = "https://tessaro.example.com/blog/history"
APP_PATHS_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths\chrome.exe"


class HistoryLabel(OverlayCase):

    def setUp(self):
        super().setUp()
        self.log = self.folder / "chrome.log"
        self.log.unlink(missing_ok=True)

    def start_with_browser_log(self):
        tessaro = self.start(env={"TESSARO_CHROME_LOG": windows_path(self.log)})
        client = tessaro.client_rect()
        self.show_backdrop(client)
        return tessaro, client, self.wait_for_frame(client)

    def click_history(self, shot, client):
        # Only the text's own pixels take the click; the rest of the label is see-through.
        color = self.display.as_shown(LABEL_TEXT_COLOR)
        x, y, _ = next(p for p in shot.pixels(client) if p[2] == color)
        Mouse.click(x, y)

    def register_chrome(self, path):
        wine("reg", "add", APP_PATHS_KEY, "/ve", "/d", windows_path(path), "/f", stdout=subprocess.DEVNULL)
        self.addCleanup(wine, "reg", "delete", APP_PATHS_KEY, "/f", stdout=subprocess.DEVNULL, check=False)

    def click_history_and_expect_nothing(self, tessaro, client, shot):
        """A click that starts no browser: no window of any kind shows, and the pane works on."""
        windows = visible_windows()
        self.click_history(shot, client)
        time.sleep(1.5)
        self.assertEqual(visible_windows() - windows, set(), "a window showed")
        self.wait_for_frame(client)
        self.assertFalse(self.log.exists())
        Mouse.double_click(*tessaro.border_point())
        self.wait_for_mosaic(client)
        Mouse.click(client.left + client.width // 2, client.top + client.height // 2)
        self.wait_for_frame(client)
        self.assertTrue(tessaro.running())

    def test_click_on_history_opens_the_blog_page_in_chrome(self):
        chrome = built("TESSARO_CHROME_STANDIN", "tests/support/chrome-stand-in/chrome.exe")
        self.register_chrome(chrome)

        tessaro, client, shot = self.start_with_browser_log()
        self.click_history(shot, client)

        # Windows starts the browser on its own time.
        # The stand-in notes each start on a line: its own path, a tab, its command line.
        starts = wait_for(lambda: self.log.exists() and self.log.read_text(encoding="utf-8"),
                          timeout=10, what="the browser to start").splitlines()
        self.assertEqual(len(starts), 1, starts)
        program, _, command_line = starts[0].partition("\t")
        self.assertEqual(program.lower(), windows_path(chrome).lower())
        self.assertEqual(command_line.rpartition(" ")[2], HISTORY_URL)
        # The overlay carries on as it was.
        self.wait_for_frame(client)
        self.assertTrue(tessaro.running())

    def test_click_on_history_without_chrome_changes_nothing(self):
        tessaro, client, shot = self.start_with_browser_log()
        self.click_history_and_expect_nothing(tessaro, client, shot)

    def test_click_on_history_with_a_chrome_that_cannot_start_shows_nothing(self):
        # Registered, there, and not a program the system will run: the shell would show a
        # message box of its own unless told not to.
        not_a_program = self.folder / "chrome.exe"
        not_a_program.write_text("not a program\n")
        self.register_chrome(not_a_program)
        tessaro, client, shot = self.start_with_browser_log()
        self.click_history_and_expect_nothing(tessaro, client, shot)


if __name__ == "__main__":
    unittest.main()
