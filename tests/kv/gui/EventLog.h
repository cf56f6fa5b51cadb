// Test helpers for the widget and picking suites: a system that writes every
// picking and button event into a list of lines (entities and cameras by the
// names the test gave them), with an optional hook run after each event, and a
// scene file written from whatever the world holds.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/Json.h"
#include "kv/gui/ButtonEvents.h"
#include "kv/gui/PickingEvents.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace guitest {

class EventLog : public KV::ComponentSystem {
public:
    void OnCreate(std::uint32_t) override {
        using namespace KV::EVENT;
        KV::EventManager* events = eventManager;
        events->Subscribe(this, &EventLog::One<OnEntityClickedEvent>);
        events->Subscribe(this, &EventLog::One<OnEntityPressEvent>);
        events->Subscribe(this, &EventLog::One<OnEntityPressReleaseEvent>);
        events->Subscribe(this, &EventLog::List<OnEntitiesHoveredEvent>);
        events->Subscribe(this, &EventLog::List<OnEntitiesClickedEvent>);
        events->Subscribe(this, &EventLog::List<OnEntitiesPressEvent>);
        events->Subscribe(this, &EventLog::List<OnEntitiesPressReleaseEvent>);
        events->Subscribe(this, &EventLog::Button<OnButtonHoverEvent>);
        events->Subscribe(this, &EventLog::Button<OnButtonPressEvent>);
        events->Subscribe(this, &EventLog::Button<OnButtonClickEvent>);
        events->Subscribe(this, &EventLog::Button<OnButtonHoverExitEvent>);
    }
    void OnUpdate() override {}

    // Gives the entity a name, replacing any it had.
    void Name(KV::Entity entity, std::string name) {
        for (auto& [e, old] : names)
            if (e == entity) {
                old = std::move(name);
                return;
            }
        names.emplace_back(entity, std::move(name));
    }

    // The lines since the last call.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    // Run after each event is written down, with its line.
    std::function<void(const std::string&)> after;
    // Every button event's world pointer and whether its name array was
    // zero past the terminator.
    std::vector<KV::WorldCore*> worlds;
    bool namesZeroFilled = true;

private:
    std::string NameOf(KV::Entity entity) const {
        for (const auto& [e, name] : names)
            if (e == entity)
                return name;
        return "?";
    }

    static std::string Label(const std::type_info& type) {
        using namespace KV::EVENT;
        const std::pair<const std::type_info*, const char*> table[] = {
            {&typeid(OnEntityClickedEvent), "Clicked"},      {&typeid(OnEntityPressEvent), "Press"},
            {&typeid(OnEntityPressReleaseEvent), "Release"}, {&typeid(OnEntitiesHoveredEvent), "Hovered"},
            {&typeid(OnEntitiesClickedEvent), "AllClicked"}, {&typeid(OnEntitiesPressEvent), "AllPress"},
            {&typeid(OnEntitiesPressReleaseEvent), "AllRelease"}, {&typeid(OnButtonHoverEvent), "hover"},
            {&typeid(OnButtonPressEvent), "press"},          {&typeid(OnButtonClickEvent), "click"},
            {&typeid(OnButtonHoverExitEvent), "exit"}};
        for (const auto& [t, label] : table)
            if (*t == type)
                return label;
        return "unknown";
    }

    void Write(std::string line) {
        lines.push_back(line);
        if (after)
            after(line);
    }

    template <class E>
    void One(E* event) {
        Write(Label(typeid(E)) + " " + NameOf(event->entity) + " /" + NameOf(event->camera));
    }

    template <class E>
    void List(E* event) {
        std::string line = Label(typeid(E)) + " [";
        for (std::size_t i = 0; i < event->entities.size(); ++i)
            line += (i ? "," : "") + NameOf(event->entities[i]);
        Write(line + "] /" + NameOf(event->camera));
    }

    template <class E>
    void Button(E* event) {
        const std::size_t length = std::strlen(event->name);
        for (std::size_t i = length; i < sizeof event->name; ++i)
            if (event->name[i] != '\0')
                namesZeroFilled = false;
        worlds.push_back(event->world);
        Write(Label(typeid(E)) + " " + event->name);
    }

    std::vector<std::pair<KV::Entity, std::string>> names;
    std::vector<std::string> lines;
};

// Writes every entity of the world into a scene file.
inline void SaveScene(KV::World& world, const std::string& path) {
    std::ostringstream text;
    {
        KV::JsonOutputStream stream(text);
        KV::PrettyWriter writer(stream);
        world.GetSystem<KV::EntityManager>()->Serialize(writer);
    }
    std::ofstream(path) << text.str();
}

} // namespace guitest
