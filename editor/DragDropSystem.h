// Holds one drag-and-drop payload as two texts set from outside; a non-empty
// payload means a drag is in progress. The editor's own windows pass their
// payloads through ImGui instead.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <string>

namespace KV {

class DragDropSystem : public ComponentSystem {
public:
    void OnCreate(std::uint32_t /*capacity*/) override {}
    // A held payload stays until a setter replaces it, whatever the mouse does.
    void OnUpdate() override {}

    // Takes the text over; the argument is left empty.
    void SetPayload(std::string text);
    void SetPayloadExtra(std::string text);

    const std::string& GetPayload() const { return payload; }
    const std::string& GetPayloadExtra() const { return payloadExtra; }
    bool IsDragging() const { return !payload.empty(); }

private:
    std::string payload;
    std::string payloadExtra;
};

} // namespace KV
