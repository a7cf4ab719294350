#pragma once
// The page the menu opens on: two empty columns; its buttons come from the host each time
// the menu opens.

#include "devtools/TavikDebugMenu_TwoInfoColumns.h"

class TavikDebugMenu_MainMenu : public TavikDebugMenu_TwoInfoColumns {
public:
    explicit TavikDebugMenu_MainMenu(std::string menuName);
};
