/*
 * Both column functions return empty text, so the page itself supplies no information.
 */
#include "devtools/TavikDebugMenu_MainMenu.h"

TavikDebugMenu_MainMenu::TavikDebugMenu_MainMenu(std::string menuName) : TavikDebugMenu_TwoInfoColumns(std::move(menuName)) {
    AddInfoTextFunction([] { return std::string(); }, [] { return std::string(); }, false);
}
