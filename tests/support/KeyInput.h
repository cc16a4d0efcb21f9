#pragma once

#include "platform/Windows.h"

#include <initializer_list>

// Real keyboard input, as a user's keyboard gives it: presses the keys in order and
// releases them in reverse order (PressKeys({VK_MENU, VK_F4}) is Alt+F4). The input goes
// to the foreground window's thread and is waiting in its queue when this returns.
void PressKeys(std::initializer_list<WORD> keys);
