#pragma once

#include "platform/Windows.h"

// A menu that the wrapper does not own: the one a menu message comes with, for instance.
class CMenu {
public:
    explicit CMenu(HMENU menu = nullptr) : m_hMenu(menu) {}
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    UINT CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }

    HMENU m_hMenu;
};
