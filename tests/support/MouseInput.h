#pragma once

#include "platform/Windows.h"

// Real mouse input, as a user's mouse gives it, at points of the screen, for the steps of a
// ModalScript: the input goes to the window under the cursor (or the one holding the capture)
// and is waiting in that thread's queue when these return; the modal loop takes it in. (The
// screen-test helpers of ScreenTestSupport.h pump until it is taken instead.)
void SendMouseMoveTo(POINT screen);
void SendLeftPressAt(POINT screen);
void SendLeftReleaseAt(POINT screen);
// A press and a release; twice in quick succession makes a double-click.
void SendLeftClicksAt(POINT screen, int clicks = 1);
