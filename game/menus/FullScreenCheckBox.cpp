/*
 * Keeps each box named kName in step with the window. The value recorded for each box entity at
 * the last update tells a player click apart from an unchanged box.
 */
#include "game/menus/FullScreenCheckBox.h"

#include "kv/ecs/EntityQuery.h"
#include "kv/gui/GuiCheckBox.h"
#include "kv/gui/GuiWidget.h"

#include <algorithm>
#include <string_view>

using KV::COMPONENT::GuiCheckBox;
using KV::COMPONENT::GuiWidget;

void FullScreenCheckBox::Update(KV::EntityQuery& query, ScreenMode& screen)
{
    const std::vector<KV::Entity>& entities = query.GetEntities();
    const std::vector<GuiWidget> widgets = query.GetComponents<GuiWidget>();
    std::vector<GuiCheckBox> boxes = query.GetComponents<GuiCheckBox>();
    std::vector<std::pair<KV::Entity, bool>> now;
    const std::size_t count = std::min({entities.size(), widgets.size(), boxes.size()});
    for (std::size_t i = 0; i < count; ++i) {
        if (std::string_view(widgets[i].name) != kName)
            continue;
        // A box first seen now (a new scene or page) has nothing to compare
        // with: it shows the window.
        const auto before = std::find_if(left.begin(), left.end(),
                                         [&](const auto& entry) { return entry.first == entities[i]; });
        // For example, recorded true and now false means the player clicked, so the window goes
        // windowed; equal values copy the window's state into the box instead.
        if (before != left.end() && before->second != boxes[i].checked)
            screen.SetFullscreen(boxes[i].checked);
        else
            boxes[i].checked = screen.IsFullscreen();
        now.emplace_back(entities[i], boxes[i].checked);
    }
    query.SetComponents(boxes);
    // Boxes no longer in the query drop out of the record.
    left = std::move(now);
}
