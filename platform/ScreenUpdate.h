#pragma once

// Returns once what this thread has drawn is on its way to the screen, so that a screen copy
// made next can see it, and (under Wine) the windows it uncovered have repainted. On Windows
// it flushes the drawing and calls DwmFlush, which may return at once (a retry of the copy
// waits a refresh period besides); under Wine it pushes the drawing to the X server and waits
// a moment, which Windows never pays.
void WaitUntilDrawnOnScreen();

// The composition under way when the drawing was flushed may already have taken its picture of
// the screen: a copy that still shows what was there before is made again after another wait,
// this many times at most.
constexpr int kStaleCopyRetries = 3;
