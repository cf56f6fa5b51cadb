// The context menu in a world with the ImGui host: opened as a right click's
// answer, its entries offered on the release, an entry chosen with the left
// button; every choice reaches the ContextEvent listeners once.
#include "EditorWorld.h"

#include "editor/ContextEvent.h"
#include "editor/ContextMenuSystem.h"

#include "kv/ecs/EventManager.h"

#include <gtest/gtest.h>

namespace {

using namespace editortest;

struct ContextListener {
    std::vector<std::pair<std::string, std::string>> heard;
    void OnContext(KV::ContextEvent* event) { heard.emplace_back(event->name, event->action); }
};

class ContextMenuTest : public EditorWorldTest {
protected:
    void SetUp() override
    {
        EditorWorldTest::SetUp();
        menu = world->AddSystem<KV::ContextMenuSystem>();
        menu->AddToHost();
        world->GetSystem<KV::EventManager>()->Subscribe(&listener, &ContextListener::OnContext);
    }

    // A right press at `at` that the caller answers by opening the menu there,
    // held for a few frames as a hand does, then the release over it, which
    // shows the entries.
    void OpenWithRightClick(ImVec2 at, const std::string& name, std::vector<std::string> entries)
    {
        Move(at);
        Frame();
        Press(1);
        menu->Open(name, at, std::move(entries));
        Frames(3);
        Release(1);
        Frame();
        Frame();
    }

    KV::ContextMenuSystem* menu = nullptr;
    ContextListener listener;
};

TEST_F(ContextMenuTest, ChoosingAnEntryPublishesItOnceAndClosesTheMenu)
{
    OpenWithRightClick(ImVec2(300.0f, 200.0f), "File Context", {"Copy", "Paste"});
    EXPECT_TRUE(menu->IsOpen()); // the opening click did not close it
    ASSERT_TRUE(Find("Paste").has_value());
    EXPECT_TRUE(SavePicture("editor_context_menu.png"));
    Click(At("Copy"));
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].first, "File Context");
    EXPECT_EQ(listener.heard[0].second, "Copy");
    EXPECT_FALSE(menu->IsOpen());
    Frame();
    EXPECT_FALSE(Find("Paste").has_value());
    EXPECT_EQ(listener.heard.size(), 1u);
}

TEST_F(ContextMenuTest, AClickElsewhereClosesItWithoutAnEvent)
{
    OpenWithRightClick(ImVec2(300.0f, 200.0f), "Entity Context", {"Delete"});
    ASSERT_TRUE(Find("Delete").has_value());
    Click(ImVec2(900.0f, 600.0f));
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(menu->GetContextName().empty());
}

TEST_F(ContextMenuTest, ReopeningReplacesTheEntriesAndTheName)
{
    Move(ImVec2(300.0f, 200.0f));
    Frame();
    Press(1);
    menu->Open("First", ImVec2(300.0f, 200.0f), {"One"});
    Frames(2);
    menu->Open("Second", ImVec2(300.0f, 200.0f), {"Two"});
    Frames(2);
    Release(1);
    Frames(2);
    EXPECT_FALSE(Find("One").has_value());
    Click(At("Two"));
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0], (std::pair<std::string, std::string>{"Second", "Two"}));
}

TEST_F(ContextMenuTest, OnceDrawnTheStyleKeepsNoWindowOrFrameBorders)
{
    ImGui::GetStyle().WindowBorderSize = 1.0f;
    ImGui::GetStyle().FrameBorderSize = 1.0f;
    menu->Open("Any", ImVec2(10.0f, 10.0f), {});
    Frame();
    EXPECT_EQ(ImGui::GetStyle().WindowBorderSize, 0.0f);
    EXPECT_EQ(ImGui::GetStyle().FrameBorderSize, 0.0f);
}

TEST_F(ContextMenuTest, AddingToTheHostTwiceRegistersOnce)
{
    const std::size_t bars = host->MenuBarCount();
    menu->AddToHost(); // a second call registers nothing more
    EXPECT_EQ(host->MenuBarCount(), bars);
}

} // namespace
