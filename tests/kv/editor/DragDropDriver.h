// Drives a whole drag and drop through a headless ImGui frame sequence: a
// source button carrying a payload is pressed, dragged onto the point the
// target reports and released there, one frame per step.
#pragma once

#include "ImGuiFrame.h"

#include <functional>
#include <string>
#include <vector>

#include <imgui.h>

struct DragPayload {
    std::string type;
    std::vector<char> bytes; // as the source hands them over

    static DragPayload Text(std::string type, const std::string& text) // with its terminator
    {
        return {std::move(type), std::vector<char>(text.c_str(), text.c_str() + text.size() + 1)};
    }
};

// `drawTarget` draws the target every frame and returns the screen point to drop on.
inline void DragAndDrop(ImGuiFrame& frame, const DragPayload& payload, const std::function<ImVec2()>& drawTarget)
{
    ImVec2 target{};
    ImVec2 source{};
    const auto run = [&] {
        frame.Run([&] {
            target = drawTarget();
            ImGui::Button("Drag source", ImVec2(120.0f, 30.0f));
            source = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) / 2,
                            (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
            if (ImGui::BeginDragDropSource())
            {
                ImGui::SetDragDropPayload(payload.type.c_str(), payload.bytes.data(), payload.bytes.size());
                ImGui::EndDragDropSource();
            }
        });
    };
    frame.MouseAt(ImVec2(-100.0f, -100.0f), false);
    run(); // learns where both items are
    frame.MouseAt(source, false);
    run();
    frame.MouseAt(source, true); // press on the source
    run();
    frame.MouseAt(target, true); // drag starts
    run();
    frame.MouseAt(target, true); // the target sees the payload
    run();
    frame.MouseAt(target, false); // released: delivered
    run();
    frame.MouseAt(ImVec2(-100.0f, -100.0f), false);
    run();
}
