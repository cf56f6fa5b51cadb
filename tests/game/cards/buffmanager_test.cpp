// Buff icons and selection markers: the icon row over a unit as buffs come
// and go, the markers of the units a card can reach, the marker of a unit
// that dies, and the lists forgotten on a scene change.
#include "CardUiWorld.h"

#include "game/cards/AddFeedBack.h"
#include "game/cards/AddHoverOver.h"
#include "game/cards/RemoveFeedBack.h"
#include "game/cards/RemoveHoverOver.h"

#include "kv/board/AIData.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/transform/TransformTags.h"

#include <cstring>

namespace cardui {
namespace {

// Textures name the icons: a removal picks icons by picture, and the row is read back as these
// strings.
constexpr const char* kAttack = "Resources\\Textures\\FeedbackIcon\\AtkUpIcon.dds";
constexpr const char* kDefence = "Resources\\Textures\\FeedbackIcon\\DefUpIcon.dds";
constexpr const char* kSpeed = "Resources\\Textures\\FeedbackIcon\\SpdUpIcon.dds";

class BuffIcons : public CardUiTest {
protected:
    // Each test starts with tool tips off and one unit at (200, -100) carrying AIData, which
    // AddUnit attaches and so needs a pool first.
    void SetUp() override
    {
        CardUiTest::SetUp();
        tips->Disable();
        // A negative index means AIData has no registration yet; otherwise this test's store only
        // needs a pool for it.
        if (ComponentRegistry::IndexOf<AIData>() < 0)
            entities->RegisterComponent<AIData>();
        else
            entities->GetComponentStore().CreatePool<AIData>();
        unit = AddUnit(200.0f, -100.0f);
    }

    Entity AddUnit(float x, float y)
    {
        // Scale 128 by 64 makes the icons' local scale of 30/128 and 30/64 come out square at 30
        // by 30 once composed.
        return entities->CreateEntity(Transform({x, y, -0.6f}, {0, 0, 0}, {128.0f, 64.0f, 1.0f}), WorldTransform(),
                                      LocalToWorld(), AIData());
    }
    // The icon exists as soon as the event is published: the row test reads it back with no step
    // in between.
    void Add(const char* icon, Entity who = {}) { events->Publish(EventManager::New<AddFeedBack>(Or(who), icon)); }
    void Remove(const char* icon, Entity who = {})
    {
        events->Publish(EventManager::New<RemoveFeedBack>(Or(who), icon));
    }
    // The default argument equals InvalidEntity, so Add and Remove without a unit aim at the
    // fixture's unit.
    Entity Or(Entity who) const { return who == InvalidEntity ? unit : who; }
    // Local x of each icon, in the order the manager keeps them, which the cases show is the order
    // they were added.
    std::vector<float> RowX() const
    {
        std::vector<float> xs;
        for (const Entity icon : buffs->GetIcons(unit))
            xs.push_back(TransformOf(icon).position.x);
        return xs;
    }
    std::vector<std::string> RowTextures() const
    {
        std::vector<std::string> names;
        for (const Entity icon : buffs->GetIcons(unit))
            names.push_back(entities->GetComponent<Renderer>(icon).texture);
        return names;
    }

    Entity unit;
};

TEST_F(BuffIcons, IconsStackInOneCentredRowAndARemovalTakesTheOldestOfItsPicture)
{
    struct Case {
        const char* name;
        std::vector<const char*> added;
        std::vector<const char*> removed;
        std::vector<float> row;
        std::vector<std::string> textures;
    };
    // The row is centred on x 5 with 30 between icons: two sit at 5 - 15 and 5 + 15, giving -10
    // and 20, and three at -25, 5 and 35. Removing a picture that is not shown changes nothing.
    const std::vector<Case> cases = {
        {"one", {kAttack}, {}, {5.0f}, {kAttack}},
        {"two equal", {kAttack, kAttack}, {}, {-10.0f, 20.0f}, {kAttack, kAttack}},
        {"two equal, one ends", {kAttack, kAttack}, {kAttack}, {5.0f}, {kAttack}},
        {"rally then attack", {kDefence, kAttack, kAttack}, {}, {-25.0f, 5.0f, 35.0f}, {kDefence, kAttack, kAttack}},
        {"rally then attack, attack ends", {kDefence, kAttack, kAttack}, {kAttack}, {-10.0f, 20.0f},
         {kDefence, kAttack}},
        {"a picture not shown", {kDefence, kAttack}, {kSpeed}, {-10.0f, 20.0f}, {kDefence, kAttack}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The scene change empties the lists left by the last case, and a new unit gives this case
        // its own record.
        events->Publish(EventManager::New<::EVENT::ChangeScene>("Resources\\Scenes\\Level1.scene", true, false));
        unit = AddUnit(200.0f, -100.0f);
        std::vector<Entity> made;
        for (const char* icon : c.added)
        {
            Add(icon);
            // Each icon is kept as made, so the case can tell which icon of a repeated picture the
            // removal took.
            made.push_back(buffs->GetIcons(unit).back());
        }
        Step();
        for (const char* icon : c.removed)
            Remove(icon);
        Step();
        EXPECT_EQ(RowX(), c.row);
        EXPECT_EQ(RowTextures(), c.textures);
        // Only single Attack removals check which icon went: with Defence first, as in rally then
        // attack, made[1] is the oldest Attack icon and must be dead while made[2] stays.
        if (c.removed.size() == 1 && std::strcmp(c.removed[0], kAttack) == 0)
        {
            const Entity firstAttack = std::strcmp(c.added[0], kAttack) == 0 ? made[0] : made[1];
            EXPECT_FALSE(entities->IsAlive(firstAttack)) << "the oldest icon of the picture went";
        }
        for (const Entity icon : buffs->GetIcons(unit))
        {
            const Transform t = TransformOf(icon);
            // 75 up from the unit, level with it in depth, and hung on it through the Attached
            // tag.
            EXPECT_EQ(t.position.y, 75.0f);
            EXPECT_EQ(t.position.z, 0.0f);
            EXPECT_FLOAT_EQ(t.scale.x, 30.0f / 128.0f);
            EXPECT_FLOAT_EQ(t.scale.y, 30.0f / 64.0f);
            EXPECT_TRUE(entities->HasComponent<TAG::Attached>(icon));
        }
    }
}

TEST_F(BuffIcons, IconsHangOnTheirUnitAndADeadUnitGetsARecordButNoIcon)
{
    Add(kSpeed);
    Step(3); // matrices, the link, then the first placement under the unit
    const Entity icon = buffs->GetIcons(unit).at(0);
    // Placement is in the world: x is the unit's 200 plus the local 5, and y its -100 plus 75.
    EXPECT_NEAR(PlacementOf(icon).position.x, 205.0f, 1e-3f);
    EXPECT_NEAR(PlacementOf(icon).position.y, -25.0f, 1e-3f);
    EXPECT_NEAR(PlacementOf(icon).scale.x, 30.0f, 1e-3f) << "composed with the unit's scale";
    EXPECT_STREQ(entities->GetComponent<Renderer>(icon).texture, kSpeed);

    // Entity 777 was never created, yet adding to it still makes a record, with no icon in it.
    const Entity gone{777, 3};
    Add(kAttack, gone);
    ASSERT_NE(buffs->FindIcons(gone), nullptr);
    EXPECT_TRUE(buffs->FindIcons(gone)->empty());
    Remove(kAttack, Entity{778, 1}); // no record: nothing
    // A removal for a unit with no record makes none, and GetIcons answers an empty list for it.
    EXPECT_EQ(buffs->FindIcons(Entity{778, 1}), nullptr);
    EXPECT_TRUE(buffs->GetIcons(Entity{778, 1}).empty());
}

TEST_F(BuffIcons, MarkersStackTheOlderGoesFirstAndADeadUnitLosesItsMarkerButNotItsIcons)
{
    const Entity other = AddUnit(-300.0f, 0.0f);
    // Two hovers on one unit give it two markers, kept in publish order, so index 0 is the older.
    events->Publish(EventManager::New<AddHoverOver>(unit));
    events->Publish(EventManager::New<AddHoverOver>(unit));
    events->Publish(EventManager::New<AddHoverOver>(other));
    ASSERT_EQ(buffs->GetSelectionMarkers().size(), 3u);
    const Entity older = buffs->GetSelectionMarkers()[0].marker;
    const Entity newer = buffs->GetSelectionMarkers()[1].marker;
    Step(3);
    const Transform t = TransformOf(older);
    // The marker sits 100 above the unit and in front of it at z 0.3, with a local scale of 1 by
    // 2.
    EXPECT_EQ(t.position, (KMFLOAT3{0.0f, 100.0f, 0.3f}));
    EXPECT_FLOAT_EQ(t.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(t.scale.y, 2.0f);
    EXPECT_STREQ(entities->GetComponent<Renderer>(older).texture, "Resources\\Textures\\HUD\\Selection.png");
    EXPECT_STREQ(entities->GetComponent<SpriteSheetAnimation>(older).currentClip, "Fire Ground");
    EXPECT_NEAR(PlacementOf(older).position.y, 0.0f, 1e-3f) << "100 above the unit";

    // One removal for a unit takes only its oldest marker; a removal for an unknown entity takes
    // none.
    events->Publish(EventManager::New<RemoveHoverOver>(unit));
    EXPECT_FALSE(entities->IsAlive(older));
    EXPECT_TRUE(entities->IsAlive(newer));
    events->Publish(EventManager::New<RemoveHoverOver>(Entity{900, 2}));
    EXPECT_EQ(buffs->GetSelectionMarkers().size(), 2u);

    Add(kDefence, other);
    // Marked dead through its AIData, the unit loses its marker on the next step; that marker is
    // at index 1 because the older of unit's markers is already gone.
    AIData dead = entities->GetComponent<AIData>(other);
    dead.IsDead = true;
    entities->SetComponent(other, dead);
    const Entity otherMarker = buffs->GetSelectionMarkers()[1].marker;
    Step();
    EXPECT_FALSE(entities->IsAlive(otherMarker));
    ASSERT_EQ(buffs->GetSelectionMarkers().size(), 1u);
    EXPECT_EQ(buffs->GetSelectionMarkers()[0].marker, newer);
    EXPECT_EQ(buffs->GetIcons(other).size(), 1u) << "icons of the dead stay";
    EXPECT_TRUE(entities->IsAlive(buffs->GetIcons(other)[0]));
}

TEST_F(BuffIcons, ASceneChangeEmptiesBothLists)
{
    Add(kAttack);
    events->Publish(EventManager::New<AddHoverOver>(unit));
    // The lists are empty straight after the publish, with no step.
    events->Publish(EventManager::New<::EVENT::ChangeScene>("Resources\\Scenes\\Level2.scene", true, false));
    EXPECT_TRUE(buffs->GetFeedbackIcons().empty());
    EXPECT_TRUE(buffs->GetSelectionMarkers().empty());
}

} // namespace
} // namespace cardui
