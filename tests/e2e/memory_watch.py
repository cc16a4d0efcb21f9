"""Tells a leak from a passing peak in the resident memory that the random-input run reads
after each burst of events."""

SLACK_KIB = 4096
WARM_UP_MOSAICS = 2  # mosaic entries at a size before the memory is read: the heap fills
# A leak keeps what it takes, while Wine gives its passing peaks back: 4.4 MiB over the warm-up
# for one check at a steady size was measured, back within the slack at the next check.
CHECKS_OVER_TO_FAIL = 3


class MemoryWatch:
    def __init__(self, warm_ups):
        self.warm_ups = warm_ups  # [first reading after the warm-up, last reading] of each
        self.baseline = None
        self.largest = (0, 0)
        self.warm_from = 0
        self.over = []  # the readings over the slack since the last one within it

    def read(self, kib, client_area, window_area, mosaics):
        """Takes a reading with the window's areas and the mosaics entered so far; returns why
        the memory fails, or None."""
        # A larger window needs more memory (the frame bitmap, the pixel buffer, Wine's copies
        # of the window and its X images), and the heap keeps what it once held: the memory is
        # measured again after a warm-up whenever the window reaches a new largest size.
        largest = (max(self.largest[0], client_area), max(self.largest[1], window_area))
        if largest != self.largest:
            self.largest = largest
            self.baseline = None
            self.warm_from = mosaics
            self.over = []
        if self.baseline is None:
            if mosaics - self.warm_from >= WARM_UP_MOSAICS:
                self.baseline = kib
                self.warm_ups.append([kib, kib])
            return None
        self.warm_ups[-1][1] = kib
        if kib - self.baseline <= SLACK_KIB:
            self.over = []
            return None
        self.over.append(kib)
        if len(self.over) < CHECKS_OVER_TO_FAIL:
            return None
        return (f"resident memory stayed more than {SLACK_KIB} KiB over the warm-up at this window's size "
                f"({self.baseline} KiB) for {len(self.over)} checks: {', '.join(map(str, self.over))} KiB")
