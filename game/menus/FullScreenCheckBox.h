// The full-screen check box of the option screens (the main menu's option
// scene and the pause menu's options page, both naming it "OFullScren"),
// between the player and the window. A box the player clicked since the last
// update (the GUI flips it) switches the window to its value; otherwise the box
// shows the window as it is, however that came about (Alt+Enter, on any
// screen), and the window is left alone.
#pragma once

#include "game/menus/ScreenMode.h"

#include "kv/ecs/Entity.h"

#include <utility>
#include <vector>

namespace KV {
class EntityQuery;
}

class FullScreenCheckBox {
public:
    static constexpr const char* kName = "OFullScren";

    // Once per update, over a refreshed query that requires GuiWidget and
    // GuiCheckBox; boxes of other names are left as they are.
    void Update(KV::EntityQuery& boxes, ScreenMode& screen);

private:
    // Each full-screen box and the value this left it with at the last update.
    std::vector<std::pair<KV::Entity, bool>> left;
};
