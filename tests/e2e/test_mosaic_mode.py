"""Mosaic mode: a double-click on the line shows a scrambled copy of what lies beneath."""

import unittest

from desktop import Mouse, press_key, wait_for
from overlay_case import OverlayCase


class MosaicMode(OverlayCase):

    def start_in_mosaic_mode(self):
        tessaro = self.start()
        client = tessaro.client_rect()
        self.show_backdrop(client)
        self.wait_for_frame(client)
        Mouse.double_click(*tessaro.border_point())
        return tessaro, client, self.wait_for_mosaic(client)

    def test_double_click_on_the_line_shows_a_scrambled_copy_of_what_lies_beneath(self):
        # No trace of the line or the label: both lie over uniform patches, which the mosaic
        # must copy unchanged.
        self.start_in_mosaic_mode()

    def test_click_on_the_mosaic_brings_back_the_see_through_frame_and_the_label(self):
        tessaro, client, _ = self.start_in_mosaic_mode()
        Mouse.click(client.left + client.width // 2, client.top + client.height // 2)
        self.wait_for_frame(client)

    def test_double_click_in_mosaic_mode_takes_a_fresh_copy_with_new_random_numbers(self):
        tessaro, client, first = self.start_in_mosaic_mode()
        Mouse.double_click(*tessaro.border_point())
        inside = client.inset(1)
        wait_for(lambda: not self.display.grab(inside).same_as(first, inside), what="a new mosaic")
        second = self.wait_for_mosaic(client)
        changed = sum(first.count_differing_in_row(second, y, inside.left, inside.right)
                      for y in range(inside.top, inside.bottom))
        self.assertGreater(changed, inside.width * inside.height // 2)

    def test_each_run_of_the_program_scrambles_with_new_random_numbers(self):
        # The same screen under the same pane, in two runs: a seed that does not change from
        # run to run would give the same mosaic twice.
        mosaics = []
        for _ in range(2):
            tessaro, client, mosaic = self.start_in_mosaic_mode()
            mosaics.append(mosaic)
            press_key("Escape")
            tessaro.wait_ended()
        inside = client.inset(1)
        changed = sum(mosaics[0].count_differing_in_row(mosaics[1], y, inside.left, inside.right)
                      for y in range(inside.top, inside.bottom))
        self.assertGreater(changed, inside.width * inside.height // 2)

    def test_minimise_and_restore_keep_the_mosaic(self):
        tessaro, client, mosaic = self.start_in_mosaic_mode()
        self.task_manager("minimize")
        # Windows keeps a minimised window on the task bar alone; Wine with no window manager
        # shows it as a small box at the screen's lower left. Either way it leaves its place.
        wait_for(lambda: not self.display.grab(client).same_as(mosaic, client), what="the window to go")
        self.task_manager("restore")
        wait_for(lambda: self.display.grab(client).same_as(mosaic, client), what="the same mosaic to come back")


if __name__ == "__main__":
    unittest.main()
