"""Many trips into mosaic mode and back, with resizes between, as a long session brings."""

import unittest

from desktop import BORDER_COLOR, Mouse, Rect, wait_for
from overlay_case import OverlayCase

CYCLES = 200
WARM_UP = 10  # cycles before the first reading: the first captures fill the heap
MEMORY_SLACK_KIB = 4096  # a frame bitmap and pixel buffer of this window come to about 1.6 MiB


class ManyCycles(OverlayCase):

    def test_two_hundred_mosaic_cycles_with_resizes_keep_gdi_objects_and_memory_flat(self):
        tessaro = self.start()
        client = tessaro.client_rect()
        self.show_backdrop(client)
        beneath = self.backdrop.picture
        line = self.display.as_shown(BORDER_COLOR)
        # A stretch of the detailed picture near the top-left corner, which no resize moves.
        probe = Rect(client.left + 20, client.top + 20, 60, 1)
        border = tessaro.border_point()

        def shows(mosaic):
            shot = self.display.grab(Rect(border[0], probe.top, probe.right - border[0], border[1] - probe.top + 1))
            changed = shot.count_differing_in_row(beneath, probe.top, probe.left, probe.right)
            line_shows = shot.pixel(*border) == line
            return changed > probe.width // 2 and not line_shows if mosaic else changed == 0 and line_shows

        readings = []
        for cycle in range(CYCLES):
            Mouse.double_click(*border)
            wait_for(lambda: shows(mosaic=True), what=f"mosaic mode in cycle {cycle}")
            Mouse.click(probe.left, probe.top)
            wait_for(lambda: shows(mosaic=False), what=f"frame mode in cycle {cycle}")
            step = 24 if cycle % 2 == 0 else -24
            self.resize(tessaro, step, step, steps=1)
            if cycle in (WARM_UP - 1, CYCLES - 1):
                readings.append((tessaro.resident_memory_kib(), self.task_manager("gdi-objects")))

        (memory_before, gdi_before), (memory_after, gdi_after) = readings
        summary = (f"resident memory after cycle {WARM_UP}: {memory_before} KiB, after cycle {CYCLES}: "
                   f"{memory_after} KiB; GDI objects: {gdi_before} and {gdi_after}")
        print(summary)
        (self.folder / "figures.txt").write_text(summary + "\n")
        self.assertLessEqual(memory_after - memory_before, MEMORY_SLACK_KIB, summary)
        # Wine keeps no count of a process's GDI objects (GetGuiResources answers 0): only
        # the memory is checked there.
        if gdi_before is not None:
            self.assertEqual(gdi_after, gdi_before, summary)


if __name__ == "__main__":
    unittest.main()
