"""The random-input run's memory judgement, on readings of a real run and of a leak."""

import unittest

from memory_watch import CHECKS_OVER_TO_FAIL, SLACK_KIB, WARM_UP_MOSAICS, MemoryWatch

CLIENT, WINDOW = 908 * 413, 918 * 423
MIB = 1024


def watch_after_warm_up(baseline):
    watch = MemoryWatch([])
    for mosaics in range(WARM_UP_MOSAICS + 1):
        assert watch.read(baseline, CLIENT, WINDOW, mosaics) is None
    return watch


def failures(watch, readings, mosaics=WARM_UP_MOSAICS):
    return [failure for kib in readings if (failure := watch.read(kib, CLIENT, WINDOW, mosaics))]


class MemoryWatchTest(unittest.TestCase):
    def test_a_passing_peak_is_no_leak(self):
        # Seed 2470245688 under Wine: one check 4460 KiB over the warm-up at 905 x 323, given
        # back by the next.
        watch = watch_after_warm_up(23356)
        self.assertEqual(failures(watch, [23400, 24900, 25348, 26540, 27816, 26540, 25712, 23868, 24064]), [])
        self.assertEqual(watch.warm_ups, [[23356, 24064]])

    def test_memory_that_stays_over_the_slack_fails(self):
        cases = {
            "a bitmap of the window kept at every mosaic": [20000 + i * 1450 for i in range(1, 8)],
            "a plateau the heap never gives back": [20000 + SLACK_KIB + 1] * CHECKS_OVER_TO_FAIL,
            "a peak that falls back to just over the slack": [20000 + SLACK_KIB + 2000, 20000 + SLACK_KIB + 1,
                                                              20000 + SLACK_KIB + 1],
        }
        for name, readings in cases.items():
            with self.subTest(name):
                found = failures(watch_after_warm_up(20000), readings)
                self.assertTrue(found, "no failure")
                self.assertIn(f"for {CHECKS_OVER_TO_FAIL} checks", found[0])

    def test_memory_back_within_the_slack_starts_the_count_again(self):
        over, within = 20000 + SLACK_KIB + MIB, 20000 + SLACK_KIB
        readings = [over] * (CHECKS_OVER_TO_FAIL - 1) + [within] + [over] * (CHECKS_OVER_TO_FAIL - 1)
        self.assertEqual(failures(watch_after_warm_up(20000), readings), [])

    def test_a_new_largest_window_warms_up_again(self):
        watch = watch_after_warm_up(20000)
        grown = 20000 + SLACK_KIB + 4 * MIB
        for mosaics in range(10, 10 + WARM_UP_MOSAICS + CHECKS_OVER_TO_FAIL + 1):
            self.assertIsNone(watch.read(grown, 2 * CLIENT, 2 * WINDOW, mosaics))
        self.assertEqual(watch.warm_ups, [[20000, 20000], [grown, grown]])

    def test_a_window_larger_than_at_the_warm_up_warms_up_again(self):
        # At 200 %, where Wine gives a large window's buffers back once it shrinks: seed
        # 2536696323, a resize took the window past its largest size and back before the next
        # reading; seed 3259659163, the warm-up was read after the window had shrunk from its
        # largest size, and it grew again, not as large.
        grown = 20000 + SLACK_KIB + 4 * MIB
        cases = {  # the size between two readings, if any, and the size at the readings after it
            "for a moment between two readings": ((2 * CLIENT, 2 * WINDOW), (CLIENT, WINDOW)),
            "though not as large as it once was": (None, (2 * CLIENT, 2 * WINDOW)),
        }
        for name, (between, after) in cases.items():
            with self.subTest(name):
                watch = MemoryWatch([])
                self.assertIsNone(watch.read(30000, 4 * CLIENT, 4 * WINDOW, 0))
                for mosaics in range(1, WARM_UP_MOSAICS + 1):
                    self.assertIsNone(watch.read(20000, CLIENT, WINDOW, mosaics))
                if between:
                    watch.took(*between)
                for mosaics in range(10, 10 + WARM_UP_MOSAICS + CHECKS_OVER_TO_FAIL + 1):
                    self.assertIsNone(watch.read(grown, *after, mosaics))
                self.assertEqual(watch.warm_ups, [[20000, 20000], [grown, grown]])

    def test_a_restore_warms_up_again(self):
        # Seed 47295567: a warm-up read just after a restore, before the window's surface and
        # the mosaic's buffers were made again, at 29212 KiB; then 36332 KiB at the same size.
        watch = MemoryWatch([])
        for mosaics in range(WARM_UP_MOSAICS):
            self.assertIsNone(watch.read(34000, CLIENT, WINDOW, mosaics))
        watch.warm_up_again(WARM_UP_MOSAICS)
        self.assertIsNone(watch.read(29000, CLIENT, WINDOW, WARM_UP_MOSAICS))
        for mosaics in range(WARM_UP_MOSAICS + 1, 2 * WARM_UP_MOSAICS + CHECKS_OVER_TO_FAIL + 1):
            self.assertIsNone(watch.read(36000, CLIENT, WINDOW, mosaics))
        self.assertEqual(watch.warm_ups, [[36000, 36000]])


if __name__ == "__main__":
    unittest.main()
