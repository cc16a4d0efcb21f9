#pragma once

#include "platform/Windows.h"

// Real mouse input, as a user's mouse gives it, at points of the screen. The input goes to
// the window under the cursor (or the one holding the capture) and is waiting in that
// thread's queue when these return.
void MoveMouseTo(POINT screen);
void PressLeftAt(POINT screen);
void ReleaseLeftAt(POINT screen);
// A press and a release; twice in quick succession makes a double-click.
void ClickLeftAt(POINT screen, int clicks = 1);
