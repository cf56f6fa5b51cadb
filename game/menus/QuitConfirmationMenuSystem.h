// The "quit the game?" dialog over the main menu: a backdrop with a yes and a no
// button, built in code when the main menu asks for it. Yes ends the program;
// no removes the dialog and gives the scene's widgets back.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/gui/ButtonEvents.h"

class QuitConfirmationMenuSystem : public KV::ComponentSystem {
public:
    static constexpr const char* kYesButton = "QCYes";
    static constexpr const char* kNoButton = "QCNo";

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    // Builds the backdrop and the two buttons at once. A second call adds a
    // second dialog; one "QCNo" removes both.
    void OpenMenu();

    void OnButtonClick(KV::EVENT::OnButtonClickEvent* event);

private:
    enum Query { OtherWidgets, Dialog };

    void CloseMenu();
};
