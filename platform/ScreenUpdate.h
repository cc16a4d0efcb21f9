#pragma once

// Returns once what this thread has drawn is on the screen, so that a screen copy made next
// sees it, and (under Wine) the windows it uncovered have repainted. On Windows it flushes
// the drawing and waits for the next desktop composition, at most a frame; under Wine it
// pushes the drawing to the X server and waits a moment, which Windows never pays.
void WaitUntilDrawnOnScreen();
