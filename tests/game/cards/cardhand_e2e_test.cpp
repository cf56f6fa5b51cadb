// The hand's feedback in the real game: GameWorld runs its main loop while
// mouse events go through the window system's queue, one per pass, as a
// player's would. The loop runs on a stepped clock (SteppedGame), one step a
// pass, so that the steps the script counts and the frames it reads do not
// depend on the machine's speed. A level-like board is built in code (a
// camera, three enemies, the scene events a level entry sends); the frames
// are read back.
//
// The game's card controller runs too: it deals its own hand at the level
// entry, which the script replaces by a known one in the controller's hand, and
// it marks the enemies a hovered Fire Ball can reach. The used-card event of a
// play is published by the script here (the fixture has no board to play on);
// the flight of a card played with the mouse is followed in
// cardplay_game_test.cpp.
#include "game/GameWorld.h"
#include "game/SteppedGame.h"
#include "game/cards/AddHoverOver.h"
#include "game/cards/BuffManagerSystem.h"
#include "game/cards/CardDockSystem.h"
#include "game/cards/CardKind.h"
#include "game/cards/CardManager.h"
#include "game/cards/CardUsed.h"
#include "game/cards/CardUsedDestruct.h"
#include "game/cards/CharacterController.h"
#include "game/cards/EnergySystem.h"
#include "game/cards/InfoBoxCloseEvent.h"
#include "game/cards/InfoBoxOutEvent.h"
#include "game/cards/RemoveHoverOver.h"
#include "game/cards/ToolMarker.h"
#include "game/cards/ToolTipOutEvent.h"
#include "game/cards/ToolTipSystem.h"
#include "game/cards/UsedCardAnimationSystem.h"
#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/board/AIData.h"
#include "kv/board/CharacterData.h"
#include "kv/board/UnitTypes.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/gui/PickingEvents.h"
#include "kv/render/Camera.h"
#include "kv/render/ImageReaders.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformTags.h"
#include "kv/transform/WorldTransform.h"

#include "platform/EventKit.h"
#include "platform/Files.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "platform/Window.h"

#include <GL/glew.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace KV;
using namespace KV::COMPONENT;
using Editor::Card::CardKind;
using Rgba = std::array<int, 4>;

// The picture's pixel at (u, v), u from the left, v from the top.
Rgba PicturePixel(const std::string& relativePath, float u = 0.5f, float v = 0.5f)
{
    std::ifstream in(platform::ExecutableFolder() + "/" + platform::NativePath(relativePath), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto image = KV::DecodeImage(bytes, error);
    if (!image || image->format != KV::TexelFormat::Rgba8)
        return {-1, -1, -1, -1};
    const auto x = static_cast<std::size_t>(u * static_cast<float>(image->width - 1));
    const auto y = static_cast<std::size_t>(v * static_cast<float>(image->height - 1));
    const std::size_t at = (y * image->width + x) * 4;
    return {image->pixels[at], image->pixels[at + 1], image->pixels[at + 2], image->pixels[at + 3]};
}

// The drawn pixel matches the picture somewhere within a few texels of (u, v):
// a scaled-down picture lands its texels a pixel or two either way.
bool NearPicture(const Rgba& drawn, const std::string& path, float u = 0.5f, float v = 0.5f);

bool Near(const Rgba& drawn, const Rgba& picture, int margin = 24)
{
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(drawn[channel] - picture[channel]) > margin)
            return false;
    return true;
}

bool NearPicture(const Rgba& drawn, const std::string& path, float u, float v)
{
    for (int du = -6; du <= 6; ++du)
        for (int dv = -6; dv <= 6; ++dv)
            if (Near(drawn, PicturePixel(path, u + static_cast<float>(du) / 280.0f, v + static_cast<float>(dv) / 393.0f)))
                return true;
    return false;
}

std::string Show(const Rgba& c)
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

struct Point {
    float x, y;
};

// An empty level's scene file, written once beside the test's other files:
// a level that cannot be loaded would lead back to the overworld.
const std::string& FixtureScene()
{
    static const std::string path = [] {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("tessaril_cardhand_" + std::to_string(::getpid()) + ".scene");
        std::ofstream(file) << R"({"Background Music": "NULL", "SharedComponent": [], "Archetypes": []})";
        return file.string();
    }();
    return path;
}
constexpr std::array<CardKind, 5> kHand = {CardKind::ATTACK_UP, CardKind::DEFENSE_UP, CardKind::FIRE_BALL,
                                           CardKind::HEAL_UP, CardKind::RALLY};
constexpr std::array<const char*, 5> kPictures = {"Resources\\Cards\\AtkUp.png", "Resources\\Cards\\DefUp.png",
                                                  "Resources\\Cards\\Fireball.png", "Resources\\Cards\\Heal.png",
                                                  "Resources\\Cards\\Rally.png"};
constexpr std::array<Point, 3> kEnemies = {Point{-500.0f, 250.0f}, Point{0.0f, 300.0f}, Point{500.0f, 250.0f}};

// What the script saw; read after Run returned.
struct Seen {
    std::array<Rgba, 5> slots{};
    std::vector<Entity> hand;
    int restingUpdates = 0; // steps the pointer rested on Fire Ball before the tool tip
    Rgba toolTip{};
    Point pointer{};
    std::vector<Point> markers;
    std::size_t boxEntities = 0;
    Rgba box{};
    int pausedUpdates = 0;
    int energyWhilePaused = -1;
    int energyAfterPause = -1;
    int energyAfterResume = -1;
    std::size_t boxAfterClose = 99;
    int boxesOpened = 0;
    int boxesClosed = 0;
    float flightStartX = 0.0f;
    float flightEndX = 0.0f;
    int destructs = 0;
    std::size_t dockedAfterPlay = 0;
    bool timedOut = false;
};

class HandScript : public KV::DrawableComponentSystem {
public:
    using Step = std::function<bool(HandScript&)>; // true: go on to the next step

    HandScript(Seen* seen_, platform::WindowHandle window_) : seen(seen_), window(window_) {}

    void OnCreate(std::uint32_t) override
    {
        cards = world->GetSystem<Engine::CardManager::CardManager>();
        eventManager->Subscribe(this, &HandScript::OnToolTipOut);
        eventManager->Subscribe(this, &HandScript::OnBoxOut);
        eventManager->Subscribe(this, &HandScript::OnBoxClose);
        eventManager->Subscribe(this, &HandScript::OnDestruct);
    }
    void OnToolTipOut(::EVENT::ToolTipOutEvent*) { ++toolTips; }
    void OnBoxOut(::EVENT::InfoBoxOutEvent*) { ++seen->boxesOpened; }
    void OnBoxClose(::EVENT::InfoBoxCloseEvent*) { ++seen->boxesClosed; }
    void OnDestruct(CardUsedDestruct*) { ++seen->destructs; }

    void OnUpdate() override
    {
        ++updates;
        if (updates == kGiveUpSteps)
        {
            seen->timedOut = true;
            Close();
        }
        // World changes wait for an update: the steps run in the draw pass.
        if (once)
        {
            const auto action = std::move(once);
            once = nullptr;
            action(*this);
        }
        if (onUpdate)
            onUpdate(*this);
    }
    void OnRender() override {}
    void OnPostRender() override
    {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        width = viewport[2];
        height = viewport[3];
        ++frames;
        if (everyFrame)
            everyFrame(*this);
        if (next < steps.size() && frames >= readyAt && steps[next](*this))
        {
            ++next;
            readyAt = frames + 3;
        }
    }

    // Window pixels of a world point, the camera standing at the origin.
    int PixelX(float x) const { return static_cast<int>(static_cast<float>(width) / 2 + x * width / 1920.0f); }
    int PixelY(float y) const { return static_cast<int>(static_cast<float>(height) / 2 - y * height / 1080.0f); }
    Rgba Pixel(Point at) const
    {
        unsigned char rgba[4] = {};
        glReadPixels(PixelX(at.x), height - 1 - PixelY(at.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    void Move(Point at)
    {
        eventkit::Push(eventkit::Motion(PixelX(at.x), PixelY(at.y)), platform::GetNativeWindowId(window));
    }
    void Button(bool down, Uint8 button, Point at)
    {
        eventkit::Push(eventkit::Button(down, button, PixelX(at.x), PixelY(at.y)),
                       platform::GetNativeWindowId(window));
    }
    void Close() { platform::PostMessage(window, platform::WM_DESTROY, 0, 0); }

    WorldCore& World() { return *world; }
    template <class T>
    T* Get() { return world->GetSystem<T>(); }
    EntityManager& Entities() { return *world->GetSystem<EntityManager>(); }
    EventManager& Events() { return *eventManager; }

    // A level-like board: the scene events of a level entry around a camera
    // and three enemies (the fixture's scene is empty, so the scene manager
    // leaves the world empty for them).
    void BuildBoard()
    {
        Events().Publish(EventManager::New<::EVENT::ChangeScene>(FixtureScene(), true, false));
        Entities().CreateEntity(
            Transform({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), WorldTransform(), LocalToWorld(),
            Camera({0.1f, 0.1f, 0.12f}, Camera::Orthographic, true, 0, {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f, 1.0f, 90.0f,
                   1920.0f, 1080.0f));
        enemies.clear();
        for (const Point& p : kEnemies)
            enemies.push_back(Entities().CreateEntity(
                Transform({p.x, p.y, -0.6f}, {0.0f, 0.0f, 0.0f}, {128.0f, 128.0f, 1.0f}), WorldTransform(),
                LocalToWorld(), CharacterData(ToByte(ClassType::Warrior)), AIData()));
        Events().Publish(EventManager::New<::EVENT::GameScene>(FixtureScene()));
    }
    // The controller's own hand makes way for a known one, held in its hand
    // pile so that it takes these cards as the player's.
    void DealHand()
    {
        auto* controller = world->GetSystem<Editor::Card::CharacterController>();
        controller->ResetCards();
        cards->Clear();
        cards->LoadCards();
        seen->hand.clear();
        for (const CardKind kind : kHand)
        {
            const Editor::Card::Card card = cards->GetCardByKind(kind);
            controller->hand.cards.push_back(card);
            seen->hand.push_back(cards->CreateCardEntity(card, 0.0f, 0.0f, 0.0f));
        }
    }

    Seen* seen;
    std::vector<Step> steps;
    std::function<void(HandScript&)> onUpdate;
    std::function<void(HandScript&)> once;
    std::function<void(HandScript&)> everyFrame;
    Engine::CardManager::CardManager* cards = nullptr;
    std::vector<Entity> enemies;
    int frames = 0;
    int updates = 0;
    int toolTips = 0;
    GLint width = 0;
    GLint height = 0;

private:
    static constexpr int kGiveUpSteps = 60 * 40;
    platform::WindowHandle window;
    std::size_t next = 0;
    int readyAt = 5;
};

class HandGame : public SteppedGame<GameWorld> {
public:
    HandGame(Seen* seen_, std::function<void(HandScript&)> script_) : seen(seen_), script(std::move(script_)) {}
    void Init() override
    {
        GameWorld::Init();
        script(*GetWorld().AddSystem<HandScript>(seen, GetWindow().GetHandle()));
    }

private:
    Seen* seen;
    std::function<void(HandScript&)> script;
};

// Where a docked card rests: its slot, hung on the camera at the origin.
Point SlotOf(std::size_t i)
{
    return {-310.5f + 155.2f * static_cast<float>(i), -445.0f};
}

TEST(CardHand, GlidesIntoItsSlotsShowsTheToolTipAndTheBoxHoldsGameTimeUntilAClick)
{
    Seen seen;
    int waitedFrom = 0;
    int pressedAt = 0;
    int pausedAt = 0;
    std::vector<HandScript::Step> steps = {
        [&](HandScript& s) {
            s.once = [](HandScript& t) { t.BuildBoard(); };
            return true;
        },
        [&](HandScript& s) {
            // The dock knows the camera by now: the hand comes in from the right.
            s.once = [&waitedFrom](HandScript& t) {
                t.DealHand();
                waitedFrom = t.updates;
            };
            return true;
        },
        // Five seconds of glide at 2.5 % of the way per step: a unit or two short.
        [&](HandScript& s) {
            if (waitedFrom == 0 || s.updates - waitedFrom < 300)
                return false;
            for (std::size_t i = 0; i < 5; ++i)
                seen.slots[i] = s.Pixel(SlotOf(i));
            seen.pointer = SlotOf(2);
            // The display is shared with other tests: a window appearing under
            // the server's own pointer sends real motion, so the rest is
            // repeated in every frame.
            s.everyFrame = [&seen](HandScript& t) { t.Move(seen.pointer); };
            // Spent, so that the energy shows whether game time runs.
            EnergySystem* energy = s.Get<EnergySystem>();
            energy->SpendEnergy(energy->GetEnergy());
            s.toolTips = 0;
            waitedFrom = s.updates;
            // The rest is the unbroken run of steps the game's pointer spent
            // on the card before the tip: a window event under a busy shared
            // display can read the server's own pointer for a step, which
            // starts the rest again in the game as well.
            s.onUpdate = [&seen](HandScript& t) {
                if (t.toolTips != 0)
                    return;
                const MouseState mouse = GetMouseSnapshot();
                const bool resting = mouse.x == t.PixelX(seen.pointer.x) && mouse.y == t.PixelY(seen.pointer.y);
                seen.restingUpdates = resting ? seen.restingUpdates + 1 : 0;
            };
            return true;
        },
        // Resting on Fire Ball.
        [&](HandScript& s) {
            if (s.toolTips < 5)
                return s.updates - waitedFrom > 600 ? true : false;
            s.onUpdate = nullptr;
            // Lower right of the panel, clear of its text.
            seen.toolTip = s.Pixel({seen.pointer.x + ToolTipSystem::PanelOffsetX + 120.0f, seen.pointer.y - 60.0f});
            for (const Entity enemy : s.enemies)
                for (const auto& marker : s.Get<BuffManagerSystem>()->GetSelectionMarkers())
                    if (marker.unit == enemy && s.Entities().HasComponent<TAG::Attached>(marker.marker))
                    {
                        const KMFLOAT3 at = s.Entities().GetComponent<WorldTransform>(marker.marker).position;
                        seen.markers.push_back({at.x, at.y});
                    }
            s.Button(true, SDL_BUTTON_RIGHT, seen.pointer);
            pressedAt = s.updates;
            return true;
        },
        [&](HandScript& s) {
            // Held until the box opens, as a hand clicks: the game reads the
            // buttons once a step and takes one message a pass, so a release
            // sent a set number of steps after the press can still reach it
            // before any step saw the press.
            if (seen.boxesOpened == 0 && s.updates - pressedAt < 600)
                return false;
            s.Button(false, SDL_BUTTON_RIGHT, seen.pointer);
            seen.energyWhilePaused = s.Get<EnergySystem>()->GetEnergy();
            pausedAt = s.updates;
            s.onUpdate = [&seen](HandScript&) {
                if (GetTimeScale() == 0.0)
                    ++seen.pausedUpdates;
            };
            return true;
        },
        // The box is open and game time stands.
        [&](HandScript& s) {
            if (s.updates - pausedAt < 60)
                return false;
            s.onUpdate = nullptr;
            seen.energyAfterPause = s.Get<EnergySystem>()->GetEnergy();
            for (const Entity e : s.Entities().GetAllEntities())
                seen.boxEntities += s.Entities().HasComponent<ToolMarker>(e) ? 1 : 0;
            seen.box = s.Pixel({-400.0f, -300.0f});
            s.everyFrame = nullptr;
            s.Button(true, SDL_BUTTON_LEFT, {700.0f, 300.0f});
            pressedAt = s.updates;
            return true;
        },
        [&](HandScript& s) {
            if (seen.boxesClosed == 0 && s.updates - pressedAt < 600)
                return false;
            s.Button(false, SDL_BUTTON_LEFT, {700.0f, 300.0f});
            pausedAt = s.updates;
            return true;
        },
        [&](HandScript& s) {
            if (s.updates - pausedAt < 75)
                return false;
            seen.energyAfterResume = s.Get<EnergySystem>()->GetEnergy();
            seen.boxAfterClose = 0;
            for (const Entity e : s.Entities().GetAllEntities())
                seen.boxAfterClose += s.Entities().HasComponent<ToolMarker>(e) ? 1 : 0;
            // A play of Rally: the controller publishes CardUsed and removes the card.
            s.once = [&seen](HandScript& t) {
                const Entity rally = seen.hand[4];
                t.Events().Publish(EventManager::New<CardUsed>(rally));
                const Entity copy = t.Get<UsedCardAnimationSystem>()->GetFlyingCards().back();
                seen.flightStartX = t.Entities().GetComponent<Transform>(copy).position.x;
                t.Entities().RemoveEntity(rally);
                t.onUpdate = [&seen, copy](HandScript& u) {
                    if (u.Entities().IsAlive(copy))
                        seen.flightEndX = u.Entities().GetComponent<Transform>(copy).position.x;
                };
            };
            return true;
        },
        [&](HandScript& s) {
            if (seen.destructs == 0)
                return false;
            s.onUpdate = nullptr;
            seen.dockedAfterPlay = s.Get<CardDockSystem>()->GetDockedCards().size();
            s.Close();
            return true;
        },
    };
    int code = -1;
    {
        HandGame game(&seen, [&](HandScript& s) { s.steps = std::move(steps); });
        ASSERT_TRUE(game.HasContext());
        eventkit::ScriptedFocusOnly focus; // other tests' windows share the display
        code = game.Run();
    }
    std::filesystem::remove(FixtureScene());
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(seen.timedOut);

    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(NearPicture(seen.slots[i], kPictures[i]))
            << kPictures[i] << " drawn " << Show(seen.slots[i]) << " picture " << Show(PicturePixel(kPictures[i]));

    // The tip's delay is a second of steps, and the step that shows it.
    EXPECT_GE(seen.restingUpdates, 60);
    EXPECT_LE(seen.restingUpdates, 63);
    const Rgba panel =
        PicturePixel(ToolTipSystem::PanelTexture, (ToolTipSystem::PanelWidth / 2.0f + 120.0f) / ToolTipSystem::PanelWidth,
                     (ToolTipSystem::PanelHeight / 2.0f + 60.0f) / ToolTipSystem::PanelHeight);
    EXPECT_TRUE(Near(seen.toolTip, panel)) << "drawn " << Show(seen.toolTip) << " panel " << Show(panel);
    ASSERT_EQ(seen.markers.size(), kEnemies.size());
    for (std::size_t i = 0; i < kEnemies.size(); ++i)
    {
        EXPECT_NEAR(seen.markers[i].x, kEnemies[i].x, 1e-3f);
        EXPECT_NEAR(seen.markers[i].y, kEnemies[i].y + 100.0f, 1e-3f);
    }

    EXPECT_EQ(seen.boxesOpened, 1);
    EXPECT_EQ(seen.boxEntities, 3u);
    const Rgba box = PicturePixel(ToolTipSystem::BoxTexture, (469.5f - 400.0f) / 939.0f, (375.0f + 300.0f) / 750.0f);
    EXPECT_TRUE(Near(seen.box, box)) << "drawn " << Show(seen.box) << " box " << Show(box);
    EXPECT_GE(seen.pausedUpdates, 58) << "game time held until the left click";
    EXPECT_EQ(seen.energyAfterPause, seen.energyWhilePaused);
    EXPECT_EQ(seen.boxesClosed, 1);
    EXPECT_EQ(seen.boxAfterClose, 0u);
    EXPECT_GT(seen.energyAfterResume, seen.energyAfterPause) << "game time runs again";

    EXPECT_EQ(seen.destructs, 1);
    EXPECT_LT(seen.flightEndX, seen.flightStartX - 500.0f) << "flew off to the lower left";
    EXPECT_EQ(seen.dockedAfterPlay, 4u);
}

} // namespace
