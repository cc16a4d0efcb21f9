"""The machinery that holds the program back at random, on a process of its own."""

import itertools
import subprocess
import sys
import time
import unittest
from pathlib import Path

import held_back
from desktop import wait_for, wait_for_end


def state(pid):
    """The kernel's state letter of a process: T while it is stopped."""
    return Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]


class HeldBack(unittest.TestCase):

    def test_a_seed_and_a_name_give_the_same_pauses_again_and_others_give_others(self):
        def first(seed, name):
            return list(itertools.islice(held_back.schedule(seed, name), 50))

        self.assertEqual(first(7, "case#1"), first(7, "case#1"))
        self.assertNotEqual(first(7, "case#1"), first(8, "case#1"))
        self.assertNotEqual(first(7, "case#1"), first(7, "case#2"))

    def test_pauses_last_up_to_300_ms_and_come_a_few_times_a_second(self):
        pauses = list(itertools.islice(held_back.schedule(1, "case"), 2000))
        self.assertTrue(all(0 <= length <= 0.3 for _, length in pauses))
        self.assertGreater(max(length for _, length in pauses), 0.29)
        per_second = len(pauses) / sum(running + length for running, length in pauses)
        self.assertTrue(1 <= per_second <= 5, f"{per_second:.1f} pauses a second")

    def test_the_process_stands_still_in_its_pauses_and_goes_on_for_good_once_they_stop(self):
        process = subprocess.Popen([sys.executable, "-c", "import time; time.sleep(60)"])
        self.addCleanup(lambda: (process.kill(), process.wait()))
        pauser = held_back.Pauser(1, "case")
        pauser.start({process.pid})
        try:
            wait_for(lambda: state(process.pid) == "T", timeout=10, interval=0.005, what="a pause")
            wait_for(lambda: state(process.pid) != "T", timeout=10, interval=0.005, what="the end of a pause")
        finally:
            pauser.stop()
        self.assertNotEqual(state(process.pid), "T")
        self.assertGreater(pauser.pauses, 0)

    def test_a_stretch_of_running_holds_no_stop(self):
        process = subprocess.Popen([sys.executable, "-c", "import time; time.sleep(60)"])
        self.addCleanup(lambda: (process.kill(), process.wait()))
        pauser = held_back.Pauser(1, "case")
        pauser.start({process.pid})
        self.addCleanup(pauser.stop)
        stops_seen = 0
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            before, now, after = pauser.stretch(), state(process.pid), pauser.stretch()
            if now == "T":
                stops_seen += 1
                self.assertFalse(before is not None and before == after,
                                 f"the process stood still within stretch {before}")
        self.assertGreater(stops_seen, 0)

    def test_a_process_that_ends_while_held_back_ends_the_pauses_quietly(self):
        process = subprocess.Popen([sys.executable, "-c", "pass"])
        pauser = held_back.Pauser(1, "case")
        pauser.start({process.pid})
        wait_for_end(process, "a process that ends at once")
        wait_for(lambda: pauser.pauses >= 2, timeout=10, what="two pauses after the process ended")
        pauser.stop()


if __name__ == "__main__":
    unittest.main()
