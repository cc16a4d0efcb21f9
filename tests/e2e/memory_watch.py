"""Tells a leak from a passing peak in the resident memory that the random-input run reads
after each burst of events."""

SLACK_KIB = 4096
WARM_UP_MOSAICS = 2  # mosaic entries at a size before the memory is read: the heap fills
# A leak keeps what it takes, while Wine gives its passing peaks back: 4.4 MiB over the warm-up
# for one check at a steady size was measured, back within the slack at the next check.
CHECKS_OVER_TO_FAIL = 3
# The C library under Wine's own side of the program serves a large block from pages of its own
# that go back to the system when the block is freed, until the first such block is freed: then
# it raises its threshold, and serves blocks of that size from its heap, which keeps them
# resident once freed (measured under Wine 8 and 10 alike: after the second shrink of a
# screen-wide window by 16 pixels, 5.3 MiB more from then on, at every size below). Windows'
# heap takes large blocks from virtual memory and gives them back when they are freed. The
# program runs with the threshold fixed at its first value.
STEADY_HEAP = {"MALLOC_MMAP_THRESHOLD_": str(128 * 1024)}


class MemoryWatch:
    def __init__(self, warm_ups):
        self.warm_ups = warm_ups  # [first reading after the warm-up, last reading] of each
        self.baseline = None
        self.baseline_areas = None  # the window's areas at the baseline's reading
        self.taken = (0, 0)  # the largest areas the window has taken since that reading
        self.warm_from = 0
        self.over = []  # the readings over the slack since the last one within it

    def took(self, client_area, window_area):
        """Takes the areas of a size that the window took between two readings, if only for a
        moment in the middle of a resize."""
        self.taken = (max(self.taken[0], client_area), max(self.taken[1], window_area))

    def warm_up_again(self, mosaics):
        """Takes a restore after a minimise: Wine drops a minimised window's surface and makes it
        again once the window shows, so the memory is low for a while and the warm-up is read
        anew."""
        self.baseline = None
        self.warm_from = mosaics
        self.over = []

    def read(self, kib, client_area, window_area, mosaics):
        """Takes a reading with the window's areas and the mosaics entered so far; returns why
        the memory fails, or None."""
        # A larger window needs more memory (the frame bitmap, the pixel buffer, Wine's copies
        # of the window and its X images). The heap keeps some of what it once held, while Wine
        # gives a large buffer back once the window shrinks: so the memory is judged only against
        # a reading at a size no smaller than any the window has taken since, and read again
        # after a warm-up whenever the window has grown past that size, if only for a moment.
        self.took(client_area, window_area)
        if self.baseline is not None and (self.taken[0] > self.baseline_areas[0] or
                                          self.taken[1] > self.baseline_areas[1]):
            self.baseline = None
            self.warm_from = mosaics
            self.over = []
        if self.baseline is None:
            if mosaics - self.warm_from >= WARM_UP_MOSAICS:
                self.baseline = kib
                self.baseline_areas = self.taken = (client_area, window_area)
                self.warm_ups.append([kib, kib])
            return None
        self.warm_ups[-1][1] = kib
        if kib - self.baseline <= SLACK_KIB:
            self.over = []
            return None
        self.over.append(kib)
        if len(self.over) < CHECKS_OVER_TO_FAIL:
            return None
        return (f"resident memory stayed more than {SLACK_KIB} KiB over the warm-up at a size no smaller "
                f"than this window's ({self.baseline} KiB) for {len(self.over)} checks: "
                f"{', '.join(map(str, self.over))} KiB")
