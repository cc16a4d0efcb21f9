"""The program under test held back at random, as a busy machine holds it back: its processes
are stopped (SIGSTOP) at random moments, a few times a second, for up to 300 ms each, and then
let go on (SIGCONT). The moments and the lengths come from a seed, so that a failure can be run
again with the same pauses. TESSARO_HELD_BACK=SEED holds back every Tessaro that the end-to-end
tests start.
"""

import os
import random
import signal
import threading
import time

VARIABLE = "TESSARO_HELD_BACK"
LONGEST_PAUSE = 0.3  # seconds
# The pauses come at random moments: the program runs for this long between two on average.
MEAN_RUN = 0.3  # seconds


def seed_from_environment():
    """The seed that TESSARO_HELD_BACK gives, or None where it is unset or empty."""
    value = os.environ.get(VARIABLE, "")
    if not value:
        return None
    if not value.isdigit():
        raise ValueError(f"{VARIABLE}={value!r}: give a seed, a whole number")
    return int(value)


def schedule(seed, name):
    """The pauses that seed and name give: (how long the program runs, how long it then stands
    still), in seconds, one pause after another."""
    draw = random.Random(f"{seed}/{name}")
    while True:
        yield draw.expovariate(1 / MEAN_RUN), draw.uniform(0, LONGEST_PAUSE)


class Pauser:
    """Stops and lets go on, on a thread of its own, a program's processes, as the schedule of
    seed and name says, from when start is called until stop."""

    def __init__(self, seed, name):
        self.name = f"{seed}/{name}"
        self._schedule = schedule(seed, name)
        self._stopping = threading.Event()
        self._thread = threading.Thread(target=self._hold_back, daemon=True)
        self._pidfds = []
        self._stopped = False
        self.pauses = 0
        self.held = self.longest = 0.0

    def stretch(self):
        """Which stretch of running the processes are in: a number that stays the same until
        they are next stopped, or None while they stand still."""
        stretch = self.pauses
        return None if self._stopped else stretch

    def start(self, pids):
        # Held by descriptor, not by number, so that no signal reaches another process that has
        # taken the number of one that ended.
        for pid in sorted(pids):
            try:
                self._pidfds.append(os.pidfd_open(pid))
            except ProcessLookupError:
                pass  # it ended meanwhile
        self._thread.start()

    def stop(self):
        """Lets the processes go on, for good."""
        self._stopping.set()
        if self._thread.ident is not None:
            self._thread.join()
        for fd in self._pidfds:
            os.close(fd)
        self._pidfds = []

    def summary(self):
        return (f"{self.pauses} pauses, {self.held:.1f} s in all, the longest {self.longest * 1000:.0f} ms "
                f"(schedule {self.name})")

    def _hold_back(self):
        for running, length in self._schedule:
            if self._stopping.wait(running):
                return
            began = time.monotonic()
            # Marked before the stop and after the end, so that stretch never answers a number
            # for a time the processes stood still.
            self._stopped = True
            self.pauses += 1
            self._signal(signal.SIGSTOP)
            try:
                self._stopping.wait(length)
            finally:
                self._signal(signal.SIGCONT)
                self._stopped = False
            held = time.monotonic() - began
            self.held += held
            self.longest = max(self.longest, held)

    def _signal(self, number):
        for fd in self._pidfds:
            try:
                signal.pidfd_send_signal(fd, number)
            except ProcessLookupError:
                pass  # it has ended
