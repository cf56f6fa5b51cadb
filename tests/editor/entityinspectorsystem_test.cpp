// The "Entities" window driven with the mouse through the platform's queue: it
// names and places new entities, selects on clicks, deletes, creates,
// re-parents by drag and drop and instantiates a dropped prefab.
#include "EditorWorld.h"

#include "editor/EntityInspectorSystem.h"

#include "kv/ecs/PrefabManager.h"
#include "kv/ecs/SystemData.h"
#include "kv/render/CameraTags.h"
#include "kv/transform/Attach.h"
#include "kv/transform/Parent.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformTags.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace editortest;
using KV::COMPONENT::Parent;
using KV::COMPONENT::Transform;

// Each test starts from an empty world with the Entities window. The EditorCamera tag is
// registered so that a test can hide an entity from the list.
class EntityInspectorTest : public EditorWorldTest {
protected:
    void SetUp() override
    {
        EditorWorldTest::SetUp();
        entities->RegisterComponent<KV::COMPONENT::TAG::EditorCamera>();
        inspector = world->AddSystem<Engine::EntityInspectorSystem>();
    }

    KV::Entity Named(const char* name)
    {
        // Every entity made here has a name and a Transform at the origin with unit scale.
        return entities->CreateEntity(Engine::SystemData(name), Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}));
    }
    bool IsSelected(KV::Entity e) const { return entities->HasComponent<KV::Selected>(e); }
    std::string NameOf(KV::Entity e) const { return entities->GetComponent<Engine::SystemData>(e).name; }
    // The "X" button drawn on the row of `label`.
    static ImVec2 DeleteButtonOf(const std::string& label)
    {
        // Rows are matched by their vertical centres: the first "X" within 3 pixels of the label's
        // centre height is taken as that row's button.
        const std::optional<Box> text = Find(label);
        EXPECT_TRUE(text.has_value());
        // At most 50 "X" labels are checked, in the order Find returns them, and the loop stops
        // early when there are no more.
        for (int i = 0; i < 50; ++i)
        {
            const std::optional<Box> candidate = Find("X", i);
            if (!candidate)
                break;
            if (text && std::abs(candidate->Centre().y - text->Centre().y) < 3.0f)
                return candidate->Centre();
        }
        ADD_FAILURE() << "no X on the row of " << label;
        // An off-window point, so a click after a failure touches nothing.
        return ImVec2(-50.0f, -50.0f);
    }

    Engine::EntityInspectorSystem* inspector = nullptr;
};

TEST_F(EntityInspectorTest, GivesEveryEntityANameAndATransform)
{
    // This entity has a Transform but no name. The other has a name but no Transform.
    const KV::Entity placed = entities->CreateEntity(Transform({5, 6, 7}, {0, 0, 0}, {2, 2, 2}));
    entities->CreateEntity(Engine::SystemData("Already"));
    Frame();
    // Three entities were listed in the frame that named them.
    EXPECT_EQ(NameOf(placed), "New Object2");
    // The existing Transform keeps its position of 5 rather than being replaced.
    EXPECT_EQ(entities->GetComponent<Transform>(placed).position.x, 5.0f);
    Frame();
    EXPECT_TRUE(Find("New Object2").has_value());
    EXPECT_TRUE(Find("Already").has_value());

    // The "+" button creates a new entity. It is the last of the three returned by GetAllEntities,
    // after placed and Already.
    Click(At("+"));
    Frame();
    const std::vector<KV::Entity> all = entities->GetAllEntities();
    ASSERT_EQ(all.size(), 3u);
    const KV::Entity created = all.back();
    EXPECT_EQ(NameOf(created), "New Object3");
    const Transform t = entities->GetComponent<Transform>(created);
    // A created entity gets a unit-scale Transform at the origin.
    EXPECT_EQ(t.scale.x, 1.0f);
    EXPECT_EQ(t.position.x, 0.0f);
    Frame();
    EXPECT_TRUE(Find("New Object3").has_value());
}

TEST_F(EntityInspectorTest, ClicksSelectAndCtrlAddsToTheSelection)
{
    const KV::Entity wall = Named("Wall");
    const KV::Entity tree = Named("Tree");
    Frame();
    // A plain click replaces the selection with the clicked entity.
    Click(At("Wall"));
    EXPECT_TRUE(IsSelected(wall));
    EXPECT_FALSE(IsSelected(tree));

    Click(At("Tree"), 1); // a right click selects too
    EXPECT_FALSE(IsSelected(wall));
    EXPECT_TRUE(IsSelected(tree));

    Ctrl(true);
    // With Ctrl held, a click adds to the selection instead of replacing it.
    Click(At("Wall"));
    Ctrl(false);
    EXPECT_TRUE(IsSelected(wall));
    EXPECT_TRUE(IsSelected(tree));
}

TEST_F(EntityInspectorTest, DeletesWithTheRowButton)
{
    const KV::Entity wall = Named("Wall");
    const KV::Entity tree = Named("Tree");
    Frame();
    // Only the row's own entity dies, and the next frame drops its label.
    Click(DeleteButtonOf("Wall"));
    EXPECT_FALSE(entities->IsAlive(wall));
    EXPECT_TRUE(entities->IsAlive(tree));
    Frame();
    EXPECT_FALSE(Find("Wall").has_value());
}

TEST_F(EntityInspectorTest, DraggingANodeOntoAnotherMakesItAChildAndNeverTheOtherWayRound)
{
    const KV::Entity a = Named("Alpha");
    const KV::Entity b = Named("Beta");
    Frame();
    // Dropping Alpha's row onto Beta's makes Beta the parent, but only after the transform system
    // has run two frames.
    Drag(At("Alpha"), At("Beta"));
    Frames(2); // the transform system turns the request into a link
    ASSERT_TRUE(entities->HasComponent<Parent>(a));
    EXPECT_EQ(entities->GetComponent<Parent>(a).parent, b);

    // Beta is now a node with Alpha under it; open it to see the child.
    Frame();
    ASSERT_TRUE(Find("Beta").has_value());
    // Dragging Beta onto itself adds no Parent to Beta.
    Drag(At("Beta"), ImVec2(At("Beta").x, At("Beta").y)); // nothing: onto itself
    EXPECT_FALSE(entities->HasComponent<Parent>(b));
}

TEST_F(EntityInspectorTest, AParentCannotBeDroppedOntoItsDescendant)
{
    const KV::Entity a = Named("Alpha");
    const KV::Entity b = Named("Beta");
    // Alpha starts as Beta's attached child, and Gamma stays a root.
    entities->AddComponent<Parent>(a, Parent(b));
    entities->AddComponent<KV::TAG::Attached>(a);
    const KV::Entity c = Named("Gamma");
    Frame();
    // Open Beta's node to show Alpha.
    Click(At("Beta"));
    // With the pointer over Beta and a frame drawn, the node's rectangle is current before its
    // arrow is clicked.
    Move(At("Beta"));
    Frame();
    ASSERT_TRUE(Find("Beta").has_value());
    const Box beta = *Find("Beta");
    // The arrow of the node sits left of its label.
    Click(ImVec2(beta.min.x - 10.0f, beta.Centre().y));
    ASSERT_TRUE(Find("Alpha").has_value());

    // Dropping a parent onto its own child is refused. Beta gains no Parent, and Alpha keeps Beta
    // as its parent.
    Drag(At("Beta"), At("Alpha"));
    EXPECT_FALSE(entities->HasComponent<Parent>(b));
    EXPECT_EQ(entities->GetComponent<Parent>(a).parent, b);

    // A child dragged onto another node gets its Parent rewritten at once.
    Drag(At("Alpha"), At("Gamma"));
    // Unlike the first link, this one is checked without any frames in between.
    EXPECT_EQ(entities->GetComponent<Parent>(a).parent, c);
}

TEST_F(EntityInspectorTest, RowsOfTheSameNameDragTheirOwnEntity)
{
    const KV::Entity first = Named("Twin");
    const KV::Entity second = Named("Twin");
    const KV::Entity target = Named("Beta");
    Frame();
    // Index 0 is the first "Twin" row drawn. Only the first entity gets Beta as its parent, so the
    // drag carries the entity, not the label text.
    Drag(At("Twin", 0), At("Beta"));
    Frames(2);
    EXPECT_FALSE(entities->HasComponent<Parent>(second));
    ASSERT_TRUE(entities->HasComponent<Parent>(first));
    EXPECT_EQ(entities->GetComponent<Parent>(first).parent, target);
}

TEST_F(EntityInspectorTest, AncestorsAreFoundUpTheParentLinksAndALoopEnds)
{
    const KV::Entity root = Named("Root");
    const KV::Entity middle = Named("Middle");
    const KV::Entity leaf = Named("Leaf");
    entities->AddComponent<Parent>(middle, Parent(root));
    entities->AddComponent<Parent>(leaf, Parent(middle));
    const KV::Entity a = Named("A");
    const KV::Entity b = Named("B");
    entities->AddComponent<Parent>(a, Parent(b));
    entities->AddComponent<Parent>(b, Parent(a)); // a broken file can hold a loop
    Frame();
    struct Case {
        KV::Entity entity, candidate;
        bool ancestor;
    };
    // Each row asks whether the candidate is reached by walking up the entity's Parent links. An
    // entity is not its own ancestor. In the a-b loop, b is found, and leaf is not found while the
    // walk still ends.
    const Case table[] = {
        {leaf, middle, true}, {leaf, root, true}, {root, leaf, false},
        {middle, leaf, false}, {leaf, leaf, false}, {a, leaf, false}, {a, b, true},
    };
    for (const Case& c : table)
        EXPECT_EQ(inspector->IsAncestor(c.entity, c.candidate), c.ancestor)
            << NameOf(c.entity) << " / " << NameOf(c.candidate);
    entities->RemoveEntity(middle);
    // Leaf's Parent now names a dead entity, so root is no longer reachable.
    EXPECT_FALSE(inspector->IsAncestor(leaf, root)); // the walk stops at the dead parent
}

TEST_F(EntityInspectorTest, AChildDroppedOnTheEmptyListBecomesARoot)
{
    const KV::Entity a = Named("Alpha");
    const KV::Entity b = Named("Beta");
    entities->AddComponent<Parent>(a, Parent(b));
    entities->AddComponent<KV::TAG::Attached>(a);
    Frame();
    const Box beta = *Find("Beta");
    // Clicking the arrow left of Beta's label opens the node so that Alpha's row appears.
    Click(ImVec2(beta.min.x - 10.0f, beta.Centre().y));
    ASSERT_TRUE(Find("Alpha").has_value());
    ImGuiWindow* window = Window("Entities");
    ASSERT_NE(window, nullptr);
    // The drop point is 60 pixels in from the window's left edge and 60 % of the way down, below
    // every row.
    Drag(At("Alpha"), ImVec2(window->Pos.x + 60.0f, window->Pos.y + window->Size.y * 0.6f));
    // Both Parent and Attached are removed, so Alpha is listed as a root in the next frame.
    EXPECT_FALSE(entities->HasComponent<Parent>(a));
    EXPECT_FALSE(entities->HasComponent<KV::TAG::Attached>(a));
    Frame();
    EXPECT_TRUE(Find("Alpha").has_value());
}

TEST_F(EntityInspectorTest, TheFilterListsMatchingRootsFlat)
{
    Named("Wall Left");
    Named("Tree");
    const KV::Entity right = Named("Wall Right");
    Frame();
    const Box filter = *Find("Filter");
    Click(ImVec2(filter.min.x - 40.0f, filter.Centre().y)); // into the field left of its label
    // While filtering, matching entities are listed as plain rows, and Tree is hidden.
    Type("Wall");
    Frame();
    EXPECT_TRUE(Find("WallLeft").has_value());
    EXPECT_FALSE(Find("Tree").has_value());

    // Wall Left is selected before Wall Right is deleted, so the loop below checks that the
    // selection was cleared.
    Click(At("WallLeft"));
    Click(DeleteButtonOf("WallRight"));
    EXPECT_FALSE(entities->IsAlive(right));
    EXPECT_TRUE(entities->GetAllEntities().size() == 2u);
    // Deleting clears the whole selection.
    for (const KV::Entity e : entities->GetAllEntities())
        EXPECT_FALSE(IsSelected(e));
}

TEST_F(EntityInspectorTest, EditorCamerasAreNotListed)
{
    const KV::Entity camera = Named("Editor Eye");
    // The tagged entity still has a name and a Transform, but it is not listed.
    entities->AddComponent<KV::COMPONENT::TAG::EditorCamera>(camera);
    Named("Tree");
    Frames(2);
    EXPECT_TRUE(Find("Tree").has_value());
    EXPECT_FALSE(Find("Editor Eye").has_value());
}

// A stand-in for the resource browser: one cell that drags a prefab's name.
struct PrefabCell {
    std::string name;
    ImVec2 centre{};
    void Draw()
    {
        // The window is pinned at (600, 400) every frame, so the cell does not move between the
        // drags.
        ImGui::SetNextWindowPos(ImVec2(600.0f, 400.0f), ImGuiCond_Always);
        ImGui::Begin("Cell", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
        ImGui::Button("Prefab Cell", ImVec2(120.0f, 40.0f));
        // The centre is the button's top-left corner plus half of its 120 by 40 size.
        centre = ImGui::GetItemRectMin();
        centre.x += 60.0f;
        centre.y += 20.0f;
        if (ImGui::BeginDragDropSource())
        {
            // The size counts the terminating null, so the receiver can read the payload as a C
            // string. "PrefabSelected" is the payload type that the drop onto the list
            // instantiates.
            ImGui::SetDragDropPayload("PrefabSelected", name.c_str(), name.size() + 1);
            ImGui::TextUnformatted(name.c_str());
            ImGui::EndDragDropSource();
        }
        ImGui::End();
    }
};

TEST_F(EntityInspectorTest, APrefabDroppedOnTheListIsInstantiated)
{
    KV::PrefabManager* prefabs = world->GetSystem<KV::PrefabManager>();
    // The prefab text describes one entity holding only a Transform at position (3, 4, 0).
    ASSERT_TRUE(prefabs->LoadPrefab("Crate", R"({"Prefab": {"EntityCount": 1, "Entity Data": [{
        "Archetype Signature": ["struct KV::COMPONENT::Transform"],
        "Component Data": [{"Type": "struct KV::COMPONENT::Transform",
                            "Data": [{"position": [3.0, 4.0, 0.0], "rotation": [0.0, 0.0, 0.0],
                                      "scale": [1.0, 1.0, 1.0]}]}]}]}})"));
    PrefabCell cell{"Crate"};
    // The callback holds the address of the local cell, which is why it is removed at the end of
    // the test.
    host->AddMenuBar(KV::ImGuiCallback(&cell, &PrefabCell::Draw));
    Named("Tree");
    // Two frames place the cell and set its centre before the first drag reads it.
    Frames(2);
    ImGuiWindow* window = Window("Entities");
    ASSERT_NE(window, nullptr);
    const ImVec2 list(window->Pos.x + 60.0f, window->Pos.y + window->Size.y * 0.6f);
    Drag(cell.centre, list);
    // Tree and the new instance make two entities, and the newest carries the prefab's x of 3.
    ASSERT_EQ(entities->GetAllEntities().size(), 2u);
    EXPECT_EQ(entities->GetComponent<Transform>(entities->GetAllEntities().back()).position.x, 3.0f);

    // A name the prefab manager does not know instantiates nothing.
    cell.name = "Nothing";
    // The list still holds two entities after this drop.
    Drag(cell.centre, list);
    EXPECT_EQ(entities->GetAllEntities().size(), 2u);
    host->RemoveWindow(KV::ImGuiCallback(&cell, &PrefabCell::Draw));
}

} // namespace
