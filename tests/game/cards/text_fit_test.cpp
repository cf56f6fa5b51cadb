// Every text the game shows in a box, laid out with the real fonts where the
// real systems put it, glyph by glyph against the inside of its box (the
// frame of the box pictures is about a dozen pixels wide) and against the
// 1920 x 1080 view: the hover tip of each card from every hand slot, the
// information box of each card, the tutorial's pages and the loading picture.
#include "CardUiWorld.h"
#include "game/cards/CardKind.h"
#include "game/cards/ToolMarker.h"
#include "game/events/ChangeScene.h"
#include "game/level/TutorialSystem.h"
#include "game/menus/LoadingScreen.h"
#include "kv/ecs/Disabled.h"
#include "kv/text/Font.h"
#include "kv/text/FontData.h"
#include "kv/text/TextLayout.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace cardui {
namespace {

using Editor::Card::CardKind;

constexpr float kFrame = 12.0f; // the frame drawn around the box pictures, in world units at their drawn size

struct Rect {
    float left, bottom, right, top;
    Rect Inset(float by) const { return {left + by, bottom + by, right - by, top - by}; }
    bool Holds(const Rect& r) const { return r.left >= left && r.right <= right && r.bottom >= bottom && r.top <= top; }
};

std::string Describe(const Rect& r)
{
    std::ostringstream out;
    out << "[" << r.left << ", " << r.bottom << " .. " << r.right << ", " << r.top << "]";
    return out.str();
}

// The view of the camera at (cx, cy).
Rect View(float cx = 0.0f, float cy = 0.0f) { return {cx - 960.0f, cy - 540.0f, cx + 960.0f, cy + 540.0f}; }

class TextFit : public CardUiTest {
protected:
    void SetUp() override
    {
        CardUiTest::SetUp();
        dock->Disable(); // the cards stay in the slots they are made in
        AddCamera();
        Step();
    }
    void TearDown() override
    {
        SetMouseButtons(0);
        CardUiTest::TearDown();
    }

    // The drawn rectangle of a sprite entity (the unit quad scaled about its centre).
    Rect SpriteRect(Entity e) const
    {
        const WorldTransform w = PlacementOf(e);
        return {w.position.x - w.scale.x / 2.0f, w.position.y - w.scale.y / 2.0f, w.position.x + w.scale.x / 2.0f,
                w.position.y + w.scale.y / 2.0f};
    }

    // Each glyph of a text entity that leaves `box`, described on one line each;
    // empty when all are inside. The text must have glyphs at all.
    std::string GlyphsOutside(Entity text, const Rect& box) const
    {
        const Font font = entities->GetComponent<Font>(text);
        const WorldTransform w = PlacementOf(text);
        const FontData* data = ResourceManager::Instance().GetFont(font.font);
        if (data == nullptr || data->glyphs.empty())
            return std::string("no font ") + font.font;
        const std::vector<GlyphQuad> quads =
            LayoutText(*data, font.text, {w.position.x, w.position.y, w.position.z}, {0, 0, 0},
                       {w.scale.x, w.scale.y, w.scale.z});
        if (quads.empty())
            return "no glyphs";
        std::ostringstream out;
        for (const GlyphQuad& q : quads) {
            const Rect glyph{q.x, q.y, q.x + q.width, q.y + q.height};
            if (!box.Holds(glyph))
                out << "glyph " << Describe(glyph) << " outside " << Describe(box) << "\n";
        }
        return out.str();
    }

    std::vector<Entity> InfoBox() const
    {
        std::vector<Entity> box;
        for (const Entity e : entities->GetAllEntities())
            if (entities->HasComponent<ToolMarker>(e))
                box.push_back(e);
        return box;
    }

    static std::vector<CardKind> AllKinds()
    {
        std::vector<CardKind> kinds;
        for (int k = CardKind::ATTACK_UP; k <= CardKind::ENTRAP; ++k)
            kinds.push_back(static_cast<CardKind>(k));
        return kinds;
    }
};

// The hand's five slots, as the dock lays them out.
std::vector<float> HandSlots()
{
    std::vector<float> xs;
    const float base = (5.0f * CardDockSystem::SlotSpacing - CardDockSystem::CentringOffset) * -0.5f +
                       CardDockSystem::BaseX;
    for (int i = 0; i < 5; ++i)
        xs.push_back(base + static_cast<float>(i) * CardDockSystem::SlotSpacing);
    return xs;
}

TEST_F(TextFit, EachCardsHoverTipFitsItsPanelAndThePanelTheViewFromEveryPointOfEveryHandCard)
{
    EnterLevel();
    const float halfHeight = CardDockSystem::CardHeight / 2.0f - 2.0f;
    for (const CardKind kind : AllKinds()) {
        for (const float x : HandSlots()) {
            const Entity card = MakeCard(kind, x, CardDockSystem::SlotY);
            Step();
            for (const float dy : {halfHeight, 0.0f, -halfHeight}) {
                SCOPED_TRACE(std::string(Editor::Card::CardKindName(kind)) + " at slot " + std::to_string(x) +
                             ", pointer " + std::to_string(dy) + " from the card's centre");
                PointAt(x, CardDockSystem::SlotY + dy);
                Step(70);
                ASSERT_FALSE(entities->HasComponent<TAG::Disabled>(tips->GetHoverText())) << "the tip shows";
                const Rect panel = SpriteRect(tips->GetHoverPanel());
                EXPECT_TRUE(View().Holds(panel)) << Describe(panel);
                EXPECT_EQ(GlyphsOutside(tips->GetHoverText(), panel.Inset(kFrame)), "");
                PointAt(-900.0f, 500.0f);
                Step(2);
            }
            entities->RemoveEntity(card);
            Step();
        }
    }
}

TEST_F(TextFit, EachCardsInformationTextFitsTheBoxBesideItsPicture)
{
    EnterLevel();
    for (const CardKind kind : AllKinds()) {
        SCOPED_TRACE(Editor::Card::CardKindName(kind));
        const Entity card = MakeCard(kind, 0.0f, CardDockSystem::SlotY);
        Step();
        PointAt(0.0f, CardDockSystem::SlotY);
        Step();
        SetMouseButtons(2);
        Step(2);
        const std::vector<Entity> box = InfoBox();
        ASSERT_EQ(box.size(), 3u);
        const Rect back = SpriteRect(box[0]);
        const Rect picture = SpriteRect(box[1]);
        EXPECT_TRUE(View().Holds(back)) << Describe(back);
        Rect beside = back.Inset(kFrame);
        beside.left = picture.right;
        EXPECT_EQ(GlyphsOutside(box[2], beside), "");
        SetMouseButtons(0);
        Step();
        SetMouseButtons(1);
        Step();
        SetMouseButtons(0);
        entities->RemoveEntity(card);
        Step();
    }
}

TEST_F(TextFit, EveryTutorialPageFitsItsPopUp)
{
    TutorialSystem* tutorial = world->AddSystem<TutorialSystem>();
    events->Publish(EventManager::New<::EVENT::ChangeScene>(TutorialSystem::kTutorialScene, false, false));
    Step();
    for (const char* page : {TutorialSystem::T1, TutorialSystem::T2, TutorialSystem::T3, TutorialSystem::T4,
                             TutorialSystem::T5, TutorialSystem::T6, TutorialSystem::T7, TutorialSystem::T8,
                             TutorialSystem::T9, TutorialSystem::T10, TutorialSystem::T11, TutorialSystem::T12,
                             TutorialSystem::T13}) {
        SCOPED_TRACE(page);
        tutorial->ShowPopUp(page);
        Step();
        const Rect popUp = SpriteRect(tutorial->GetPopUpEntity());
        EXPECT_TRUE(View().Holds(popUp)) << Describe(popUp);
        EXPECT_EQ(GlyphsOutside(tutorial->GetTextEntity(), popUp.Inset(kFrame)), "");
    }
}

TEST_F(TextFit, TheLoadingPictureLiesInsideTheView)
{
    Rect shown{};
    bool seen = false;
    LoadingScreen::ShowWhile(*world, [&] {
        for (const Entity e : entities->GetAllEntities())
            if (entities->HasComponent<Renderer>(e) &&
                std::string(entities->GetComponent<Renderer>(e).texture) == LoadingScreen::kPicture) {
                shown = SpriteRect(e);
                seen = true;
            }
    });
    ASSERT_TRUE(seen);
    EXPECT_TRUE(View().Holds(shown)) << Describe(shown);
}

} // namespace
} // namespace cardui
