// The card database in a world with the engine's transform, camera, render and
// physics systems: loading, lookups, prototypes, visible clones and their
// drawing, random picks and the pile fills that read the database.
#include "kv/render/GLTestContext.h"

#include "game/cards/BaseCardComponent.h"
#include "game/cards/CardCreate.h"
#include "game/cards/CardManager.h"
#include "game/cards/DeckPile.h"
#include "game/cards/LabelComponent.h"

#include "kv/core/CalendarClock.h"
#include "kv/core/Random.h"
#include "kv/app/World.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/SystemData.h"
#include "kv/physics/AABB.h"
#include "kv/transform/Attach.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/ImageReaders.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/Renderer.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/UniformSetRegistry.h"

#include "platform/Files.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

using namespace KV;
using namespace KV::COMPONENT;
using Editor::Card::Card;
using Editor::Card::DeckPile;
using Engine::CARD_COMPONENT::BaseCardComponent;
using Engine::CARD_COMPONENT::LabelComponent;
using Engine::CardManager::CardManager;
using Pixel = std::array<int, 3>;

// Every card entity the database announces.
struct CardCreateLog {
    // Events are appended in arrival order, so comparing this vector with an expected list checks
    // how many CardCreate events arrived, which entities they named and their order.
    void OnCardCreate(CardCreate* event) { entities.push_back(event->entity); }
    std::vector<Entity> entities;
};

// Reads the centre of the current camera's viewport after everything is drawn.
class CentreProbe : public DrawableComponentSystem
{
public:
    // Holds a pointer to a Pixel owned by the fixture. The fixture destroys the world in TearDown,
    // before its own fields, so the pointer outlives this system.
    explicit CentreProbe(Pixel* out) : pixel(out) {}
    void OnUpdate() override {}
    void OnRender() override {}
    // Reads one texel at the middle of the bound viewport; for a viewport of 0, 0, 1920, 1080 that
    // is (960, 540). Integer division rounds odd sizes down, and the alpha channel is dropped.
    void OnPostRender() override
    {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        unsigned char rgba[4] = {};
        glReadPixels(viewport[0] + viewport[2] / 2, viewport[1] + viewport[3] / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba);
        *pixel = {rgba[0], rgba[1], rgba[2]};
    }

private:
    Pixel* pixel;
};

// A calendar that moves on by one second every time it is read.
class TickingCalendar final : public CalendarClock
{
public:
    // Returns the current value, then increments it. Reads therefore see 1'700'000'000, then
    // 1'700'000'001, and so on. Code that takes its randomness from the calendar second gets a new
    // second on every read.
    std::int64_t Seconds() const override { return next++; }

private:
    // Mutable so that the const Seconds override can advance it.
    mutable std::int64_t next = 1'700'000'000;
};

// Loads a picture from a path relative to the executable's folder and returns the RGB of its
// middle texel. It returns {-1, -1, -1} when decoding fails or the image is not Rgba8, and callers
// check that value.
Pixel PictureCentre(const std::string& relativePath)
{
    // NativePath converts the backslash paths used in the card data to the platform's separator.
    std::ifstream in(platform::ExecutableFolder() + "/" + platform::NativePath(relativePath), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto image = DecodeImage(bytes, error);
    if (!image || image->format != TexelFormat::Rgba8)
        return {-1, -1, -1};
    // Row-major, four bytes per texel. For a 4 x 2 image: (1 * 4 + 2) * 4 = 24, the texel at row
    // 1, column 2.
    const std::size_t at = (static_cast<std::size_t>(image->height / 2) * image->width + image->width / 2) * 4;
    return {image->pixels[at], image->pixels[at + 1], image->pixels[at + 2]};
}

// Each test gets a fresh GL state, a fresh World and a fresh CardManager. Entities created in one
// test never reach another.
class CardDatabase : public test::GLTest
{
protected:
    // Runs once for the whole suite, after the base suite set-up. It registers the "Sprite" quad
    // in the ResourceManager singleton, and card renderers name that mesh.
    static void SetUpTestSuite()
    {
        GLTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override
    {
        GLTest::SetUp();
        // Culls front faces and turns on alpha blending before any system draws. The pixel probes
        // compare against colours rendered under this state.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The World keeps the raw pointer from context.get(). It must be destroyed before the base
        // TearDown releases the context.
        world = std::make_unique<World>(context.get());
        entities = world->GetSystem<EntityManager>();
        world->AddSystem<TransformSystem>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<PhysicsSystem>();
        // The card database is an ordinary world system. Entities it creates belong to this
        // world's EntityManager.
        database = world->AddSystem<CardManager>();
        // The probe writes into the centre field. Look resets that field and returns it.
        world->AddSystem<CentreProbe>(&centre);
        // Every CardCreate event the world publishes lands in created. Tests use this to check
        // that only cloning announces a card.
        world->GetSystem<EventManager>()->Subscribe(&created, &CardCreateLog::OnCardCreate);
    }

    void TearDown() override
    {
        world.reset();
        GLTest::TearDown();
    }

    // Counts the living entities for which the predicate is true. The auto parameter makes this a
    // function template that accepts any callable.
    std::size_t Count(auto has) const
    {
        std::size_t n = 0;
        for (const Entity entity : entities->GetAllEntities())
            n += has(entity) ? 1 : 0;
        return n;
    }

    // Only prototypes carry BaseCardComponent; clones made by CreateCardEntity lack it. This
    // counts prototypes only.
    std::size_t PrototypeCount() const
    {
        return Count([&](Entity e) { return entities->HasComponent<BaseCardComponent>(e); });
    }

    // One step (transforms and cameras composed), then one frame seen by a
    // camera at (x, y) over a 1920 x 1080 view; returns the centre pixel.
    Pixel Look(float x, float y)
    {
        // The camera sits at z = -1 looking at the plane z = 0. It uses an orthographic
        // projection, the kClear clear colour and the full viewport rectangle 0, 0, 1, 1.
        const Entity camera = entities->CreateEntity(
            Transform({x, y, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), WorldTransform(), LocalToWorld(),
            Camera(kClear, Camera::Orthographic, true, 0, {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f, 1.0f, 90.0f, 1920.0f,
                   1080.0f));
        world->UpdateStep();
        // The sentinel shows a frame in which the probe never ran, because no real pixel has
        // negative channels.
        centre = {-1, -1, -1};
        world->Draw();
        // The camera is removed so that a later Look does not render with two cameras.
        entities->RemoveEntity(camera);
        return centre;
    }

    static constexpr KMFLOAT3 kClear{0.2f, 0.4f, 0.6f};
    // The clear colour in bytes: 0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 = 153.
    static constexpr Pixel kClearPixel{51, 102, 153};

    CardCreateLog created;
    Pixel centre{};
    std::unique_ptr<World> world;
    EntityManager* entities = nullptr;
    CardManager* database = nullptr;
};

// Allows up to 12 of 255 per channel, for differences from filtering and blending. Each failure
// names its channel.
void ExpectNear(const Pixel& actual, const Pixel& expected)
{
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(actual[channel], expected[channel], 12) << "channel " << channel;
}

TEST_F(CardDatabase, ALoadGivesFourteenCardsWhoseIdIsTheirKindLessOne)
{
    // Starts from an empty database, so the counts come from this one load.
    database->Clear();
    database->LoadCards();
    ASSERT_EQ(database->GetCards().size(), 14u);
    ASSERT_EQ(database->GetCardEntities().size(), 14u);
    int copyLimits = 0;
    // Ids run from 0 to 13, and each card's kind is its id plus one. The copy limits add up to 62,
    // and the greedy random fill later expects exactly that total.
    for (std::int32_t id = 0; id < 14; ++id) {
        const Card card = database->GetCardById(id);
        EXPECT_EQ(card.info.id, id);
        EXPECT_EQ(static_cast<std::int32_t>(card.kind), id + 1);
        EXPECT_EQ(card.info.level, 1);
        EXPECT_EQ(database->GetCardEntities()[static_cast<std::size_t>(id)].id, id);
        copyLimits += card.info.copyLimit;
    }
    EXPECT_EQ(copyLimits, 62);
    // An id past the end yields a default Card, whose category is 0.
    EXPECT_EQ(database->GetCardById(14).info.category, 0);
    EXPECT_EQ(database->GetCardById(-1).info.id, -1);

    EXPECT_EQ(database->GetCardById(5).info.name, "Rock Wall");
    EXPECT_EQ(database->GetCardByKind(Editor::Card::SNIPE).info.id, 11);
    // A lookup by name accepts the upper-case key as well as the display name.
    EXPECT_EQ(database->GetCardByName("FIRE_BALL").info.name, "Fire Ball");
    EXPECT_EQ(database->GetCardByName("Fire Ball").info.category, 0);
    EXPECT_EQ(database->GetCardByName(std::string("ENTRAP")).info.id, 13);
    // A null name gives the same empty result as id -1.
    EXPECT_EQ(database->GetCardByName(static_cast<const char*>(nullptr)).info.id, -1);

    // Spot checks of the definitions against the data the game plays with.
    const Card heal = database->GetCardByKind(Editor::Card::HEAL_UP);
    EXPECT_EQ(heal.info.name, "Heal Up");
    EXPECT_EQ(heal.info.description, "Recovers the Health of\n\nONE unit.");
    EXPECT_EQ(heal.info.cost, 4);
    EXPECT_EQ(heal.info.copyLimit, 3);
    EXPECT_EQ(heal.effect.effectBit, Editor::Card::EFFECT_HEAL);
    EXPECT_EQ(heal.effect.amount, 300);
    EXPECT_EQ(heal.effect.multiplier, 1.0f);
    EXPECT_EQ(heal.effect.durationMs, 0.0f);
    EXPECT_EQ(heal.availabilityPredicate.requirements,
              (std::vector<Editor::Card::AvailabilityRequirement>{Editor::Card::AREQ_MIN_1_FAITH}));
    const Card mark = database->GetCardById(12);
    EXPECT_EQ(mark.effect.effectBit, Editor::Card::EFFECT_SNIPE);
    EXPECT_EQ(mark.info.category, Editor::Card::RANGER_SKILL);
    EXPECT_EQ(mark.targetPredicate.requirements,
              (std::vector<Editor::Card::TargetRequirement>{Editor::Card::TREQ_ENEMY_TARGET,
                                                            Editor::Card::TREQ_RANGER_TARGET}));
    const Card taunt = database->GetCardById(10);
    EXPECT_EQ(taunt.playPredicate.requirements,
              (std::vector<Editor::Card::PlayRequirement>{Editor::Card::PREQ_EMPTY_TILE_TO_PLAY}));
    EXPECT_EQ(taunt.info.description, "Forces an enemy unit to\n\ntarget the warrior instead\n\nfor 10 seconds. Warrior\n\n"
                                      "takes 50% less damage\n\nduring the taunt duration.");
    const Card rally = database->GetCardById(7);
    EXPECT_EQ(rally.effect.amount, 25);
    EXPECT_EQ(rally.effect.durationMs, 5000.0f);
    EXPECT_EQ(database->GetCardById(6).info.name, "FlameGround");
}

TEST_F(CardDatabase, PrototypesAreInvisibleCardSizedAndFarAway)
{
    database->LoadCards();
    // Id 2 is the Heal Up card. Its prototype entity carries a label, a SystemData name, a
    // Transform, an AABB and a disabled Renderer.
    const Entity heal = database->GetEntityById(2);
    EXPECT_STREQ(entities->GetComponent<LabelComponent>(heal).label, "Heal Card");
    const Engine::SystemData name = entities->GetComponent<Engine::SystemData>(heal);
    EXPECT_STREQ(name.name, "Heal Card");
    EXPECT_TRUE(name.enabled);
    EXPECT_TRUE(entities->HasComponent<BaseCardComponent>(heal));
    const Transform transform = entities->GetComponent<Transform>(heal);
    // Prototypes are parked at (10000, 10000), far from the play area. Their scale is the card
    // size.
    EXPECT_EQ(transform.position, (KMFLOAT3{10000.0f, 10000.0f, 0.0f}));
    EXPECT_EQ(transform.rotation, (KMFLOAT3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(transform.scale, (KMFLOAT3{130.2f, 182.7f, 1.0f}));
    const AABB box = entities->GetComponent<AABB>(heal);
    // The box halves equal half the scale: 130.2 / 2 = 65.1 and 182.7 / 2 = 91.35.
    EXPECT_FLOAT_EQ(box.HalfWidth, 65.1f);
    EXPECT_FLOAT_EQ(box.HalfHeight, 91.35f);
    const Renderer renderer = entities->GetComponent<Renderer>(heal);
    EXPECT_FALSE(renderer.enabled);
    EXPECT_STREQ(renderer.texture, "Resources\\Cards\\Heal.png");
    EXPECT_STREQ(renderer.vertexShader, "Resources\\Shaders\\PositionTexColorVertexShader.vs");
    EXPECT_STREQ(renderer.fragmentShader, "Resources\\Shaders\\TexColorFragmentShader.fs");
    EXPECT_STREQ(renderer.mesh, "Sprite");
    EXPECT_EQ(renderer.drawMode, 4);
    EXPECT_EQ(renderer.alpha, 1.0f);
    // A nonzero id shows the picture was loaded into a texture when the prototype was built.
    EXPECT_NE(renderer.textureId, 0u) << "the card picture is missing";
    EXPECT_EQ(sizeof(LabelComponent), 40u);

    // Every prototype lies under this camera, and none is drawn.
    EXPECT_EQ(Look(10000.0f, 10000.0f), kClearPixel);
    // Loading alone announces nothing. Only CreateCardEntity publishes CardCreate.
    EXPECT_TRUE(created.entities.empty());
}

TEST_F(CardDatabase, ASecondLoadAddsPrototypesButKeepsTheFirstCards)
{
    database->LoadCards();
    const Entity firstHeal = database->GetEntityById(2);
    database->LoadCards();
    // The card table stays at 14 entries, but each load appends 14 more prototype entries, giving
    // 28.
    EXPECT_EQ(database->GetCards().size(), 14u);
    ASSERT_EQ(database->GetCardEntities().size(), 28u);
    EXPECT_EQ(PrototypeCount(), 28u);
    EXPECT_EQ(database->GetEntityById(0), database->GetCardEntities()[0].entity);
    // Lookups by id return the first matching entry, so they keep answering with the first load's
    // prototype.
    EXPECT_EQ(database->GetEntityById(2), firstHeal);
    EXPECT_EQ(database->GetEntityOfCard(database->GetCardById(2)), firstHeal);
    // Entry 16 = 14 + 2 is the second load's prototype for id 2.
    EXPECT_EQ(database->GetCardEntities()[16].id, 2);
    // Both prototypes of a card lead back to it.
    EXPECT_EQ(database->GetCardByEntity(database->GetCardEntities()[16].entity).kind, Editor::Card::HEAL_UP);

    // Clear empties the card table and entity list but leaves the prototype entities alive in the
    // world. Afterwards, lookups by id return InvalidEntity.
    database->Clear();
    EXPECT_TRUE(database->GetCards().empty());
    EXPECT_TRUE(database->GetCardEntities().empty());
    EXPECT_EQ(database->GetEntityById(0), InvalidEntity);
    EXPECT_EQ(PrototypeCount(), 28u) << "the entities stay with the world";
}

TEST_F(CardDatabase, ACreatedCardIsAVisibleCloneAnnouncedOnce)
{
    database->LoadCards();
    const Card strike = database->GetCardByKind(Editor::Card::STRIKE);
    // Clones the Strike prototype at the given position. The clone takes the prototype's scale and
    // label, and its Renderer is enabled.
    const Entity card = database->CreateCardEntity(strike, 10.0f, -517.7f, 0.0f);
    ASSERT_NE(card, InvalidEntity);
    // Exactly one event is published, and it names the clone.
    EXPECT_EQ(created.entities, std::vector<Entity>{card});

    const Transform transform = entities->GetComponent<Transform>(card);
    EXPECT_EQ(transform.position, (KMFLOAT3{10.0f, -517.7f, 0.0f}));
    EXPECT_EQ(transform.rotation, (KMFLOAT3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(transform.scale, (KMFLOAT3{130.2f, 182.7f, 1.0f}));
    const Renderer renderer = entities->GetComponent<Renderer>(card);
    EXPECT_TRUE(renderer.enabled);
    EXPECT_STREQ(renderer.texture, "Resources\\Cards\\Strike.png");
    EXPECT_STREQ(entities->GetComponent<LabelComponent>(card).label, "Strike Card");
    EXPECT_STREQ(entities->GetComponent<Engine::SystemData>(card).name, "Strike Card");
    EXPECT_FLOAT_EQ(entities->GetComponent<AABB>(card).HalfWidth, 65.1f);
    EXPECT_FALSE(entities->HasComponent<BaseCardComponent>(card));
    // Cloning leaves the prototype parked where it was.
    EXPECT_EQ(entities->GetComponent<Transform>(database->GetEntityOfCard(strike)).position.x, 10000.0f);

    const Card back = database->GetCardByEntity(card);
    EXPECT_EQ(back.kind, Editor::Card::STRIKE);
    // The clone is appended to the card entity list, so GetCardByEntity maps it back to the same
    // card.
    EXPECT_TRUE(back == strike);
    EXPECT_EQ(database->GetCardEntities().back().entity, card);
    EXPECT_STREQ(database->GetCardEntities().back().label, "Strike Card");
    // An entity the database never listed yields a default Card.
    EXPECT_EQ(database->GetCardByEntity(entities->CreateEntity()).info.category, 0);

    const Pixel expected = PictureCentre("Resources\\Cards\\Strike.png");
    ASSERT_NE(expected[0], -1) << "the card picture is missing";
    // A camera centred on the clone sees the middle of the Strike picture.
    ExpectNear(Look(10.0f, -517.7f), expected);
}

// Fault: a clone shared the prototype's shader values, which the render system
// releases when the clone goes; later clones then drew with no colour set.
TEST_F(CardDatabase, EveryCloneHasShaderValuesOfItsOwn)
{
    database->LoadCards();
    const Card heal = database->GetCardById(2);
    const Entity first = database->CreateCardEntity(heal, 0.0f, 0.0f, 0.0f);
    // The clone must own a uniform set separate from the prototype's, so removing the clone cannot
    // take the prototype's values with it.
    const std::uint64_t prototypeSet = entities->GetComponent<Renderer>(database->GetEntityById(2)).uniformSetId;
    EXPECT_NE(entities->GetComponent<Renderer>(first).uniformSetId, prototypeSet);
    entities->RemoveEntity(first);

    const Entity second = database->CreateCardEntity(heal, 0.0f, 0.0f, 0.0f);
    const Renderer renderer = entities->GetComponent<Renderer>(second);
    EXPECT_NE(renderer.uniformSetId, prototypeSet);
    // After the first clone is removed, the second clone and the prototype must both still hold a
    // "color" value. The render check then confirms the picture draws normally.
    EXPECT_EQ(UniformSetRegistry::Instance().Get(renderer.uniformSetId).count("color"), 1u);
    EXPECT_EQ(UniformSetRegistry::Instance().Get(prototypeSet).count("color"), 1u);
    ExpectNear(Look(0.0f, 0.0f), PictureCentre("Resources\\Cards\\Heal.png"));
}

TEST_F(CardDatabase, NothingIsCreatedWithoutALivePrototype)
{
    const std::uint32_t before = entities->GetAliveCount();
    // A default Card has no prototype entry, so nothing is created and the alive count is
    // unchanged.
    EXPECT_EQ(database->CreateCardEntity(Card(), 0.0f, 0.0f, 0.0f), InvalidEntity);
    EXPECT_EQ(entities->GetAliveCount(), before);

    // The start-up clears the world after loading: entries then name dead prototypes.
    database->LoadCards();
    database->LoadCards();
    // Clearing the world kills every prototype from both loads, while the database entries still
    // name them. Cloning from a dead prototype fails, publishes nothing and creates nothing.
    world->Clear();
    const Card fireBall = database->GetCardByKind(Editor::Card::FIRE_BALL);
    EXPECT_EQ(database->CreateCardEntity(fireBall, 0.0f, 0.0f, 0.0f), InvalidEntity);
    EXPECT_EQ(entities->GetAliveCount(), 0u);
    EXPECT_TRUE(created.entities.empty());

    // The level start's clear and reload brings them back.
    database->Clear();
    database->LoadCards();
    EXPECT_NE(database->CreateCardEntity(fireBall, 0.0f, 0.0f, 0.0f), InvalidEntity);
    EXPECT_EQ(created.entities.size(), 1u);
}

TEST_F(CardDatabase, RandomPicksFollowTheCalendarSecond)
{
    // With no cards loaded, the pick is a default Card.
    EXPECT_EQ(database->GetRandomCard().info.category, 0) << "an empty database";
    database->LoadCards();

    // The scoped clock replaces the calendar while scope lives. All reads of the second return
    // 1'700'000'123 until Advance is called.
    ManualCalendarClock clock(1'700'000'123);
    ScopedCalendarClock scope(clock);
    const Card first = database->GetRandomCard();
    EXPECT_TRUE(database->GetRandomCard() == first) << "one card per second";
    SRand(static_cast<std::uint32_t>(clock.Seconds()));
    // Reproduces the pick: seed with the second, then take the (Rand() % 14)-th entry in the cards
    // container's iteration order.
    EXPECT_EQ(first.info.id, std::next(database->GetCards().begin(), Rand() % 14)->second.info.id);

    std::set<std::int32_t> seen;
    // Over 400 distinct seconds, all 14 ids show up at least once.
    for (int second = 0; second < 400; ++second) {
        clock.Advance(1);
        seen.insert(database->GetRandomCard().info.id);
    }
    EXPECT_EQ(seen.size(), 14u);

    // A count of zero or less gives index 0.
    for (const std::int32_t n : {0, -5})
        EXPECT_EQ(Engine::CardManager::RandomCardIndex(n), 0) << n;
    SRand(static_cast<std::uint32_t>(clock.Seconds()));
    const int expected = Rand() % 6;
    // With a count of 6, the index is Rand() % 6 after seeding with the current second.
    EXPECT_EQ(Engine::CardManager::RandomCardIndex(6), expected);
}

TEST_F(CardDatabase, DeckFillsFromTheDatabase)
{
    database->LoadCards();
    using Editor::Card::CardKind;
    DeckPile deck(15, 20);
    // The starter deck is the seven-kind round below, added twice, in that order, for 14 cards.
    deck.AddStarterDeck(*database);
    const std::vector<CardKind> round = {Editor::Card::ROCK_WALL, Editor::Card::FLAME_GROUNDS,
                                         Editor::Card::HYPNOSIS,  Editor::Card::STRIKE,
                                         Editor::Card::SNIPE,     Editor::Card::FIRE_BALL,
                                         Editor::Card::HEAL_UP};
    std::vector<CardKind> kinds;
    for (const Card& card : deck.cards)
        kinds.push_back(card.kind);
    std::vector<CardKind> starter = round;
    starter.insert(starter.end(), round.begin(), round.end());
    EXPECT_EQ(kinds, starter);

    // Both Strikes are removed, and the other cards keep their order, leaving 14 - 2 = 12.
    deck.RemoveAllOfKind(Editor::Card::STRIKE);
    std::vector<CardKind> left;
    for (const Card& card : deck.cards)
        left.push_back(card.kind);
    std::erase(starter, Editor::Card::STRIKE);
    EXPECT_EQ(left, starter);
    EXPECT_EQ(left.size(), 12u);

    DeckPile byId;
    // Id 9 is pushed twice; cards[1] shows it is a Strike. Unknown id 40 still pushes one default
    // card with id -1, and one Mark (id 12) follows, for 4 cards.
    byId.PushBackById(*database, 9, 2);
    byId.PushBackById(*database, 40, 1);
    byId.AddCopiesOfKind(*database, Editor::Card::MARK, 1);
    ASSERT_EQ(byId.Size(), 4u);
    EXPECT_EQ(byId.cards[1].kind, Editor::Card::STRIKE);
    EXPECT_EQ(byId.cards[2].info.id, -1);
    EXPECT_EQ(byId.cards[3].info.id, 12);
}

TEST_F(CardDatabase, RandomFillKeepsCopyLimitsAndEnds)
{
    database->LoadCards();
    // With every read moving the second on, successive picks during a fill see different seeds.
    TickingCalendar calendar;
    ScopedCalendarClock scope(calendar);
    // Counts copies per id and fails if any count exceeds that card's copyLimit in the database.
    const auto limitsHold = [&](const DeckPile& deck) {
        std::map<std::int32_t, int> copies;
        for (const Card& card : deck.cards)
            ++copies[card.info.id];
        for (const auto& [id, count] : copies)
            if (count > database->GetCardById(id).info.copyLimit)
                return false;
        return true;
    };

    DeckPile deck(15, 20);
    deck.FillRandom(*database);
    // The requested 15 fit within the limits, so the fill reaches exactly 15.
    EXPECT_EQ(deck.Size(), 15u);
    EXPECT_TRUE(limitsHold(deck));

    // More than the limits allow: the fill ends with every card at its limit.
    DeckPile greedy(100, 20);
    greedy.FillRandom(*database);
    // The fill stops once every card is at its limit: 62 cards, the total of the copy limits.
    EXPECT_EQ(greedy.Size(), 62u);
    EXPECT_TRUE(limitsHold(greedy));

    database->Clear();
    DeckPile none(15, 20);
    // An empty database leaves the deck empty.
    none.FillRandom(*database);
    EXPECT_TRUE(none.cards.empty());
}

// Every test's world makes its own card database; the registry still holds
// one SystemData entry, saved in scenes, and each world's store its pool.
TEST_F(CardDatabase, SystemDataIsRegisteredOnceHoweverManyWorlds)
{
    int entries = 0;
    // The search goes through the whole component registry by name. One entry for SystemData, no
    // matter how many worlds were built, shows it was registered once.
    for (std::int32_t i = 0; i < ComponentRegistry::Count(); ++i)
        entries += ComponentRegistry::NameAt(i) == Engine::SystemData::TypeName ? 1 : 0;
    EXPECT_EQ(entries, 1);
    // SystemData is serializable and LabelComponent is not. So a card's name is saved with a scene
    // and its label is not.
    EXPECT_TRUE(ComponentRegistry::IsSerializable(ComponentRegistry::IndexOf<Engine::SystemData>()));
    EXPECT_FALSE(ComponentRegistry::IsSerializable(ComponentRegistry::IndexOf<LabelComponent>()));
    // The enabled flag given at construction survives being stored in this world.
    const Entity named = entities->CreateEntity(Engine::SystemData("Rally Card", false));
    ASSERT_NE(named, InvalidEntity);
    EXPECT_FALSE(entities->GetComponent<Engine::SystemData>(named).enabled);
}

TEST_F(CardDatabase, AttachRequestsGetAnEntityOfTheirOwn)
{
    const Entity parent = entities->CreateEntity(Transform(), WorldTransform(), LocalToWorld());
    const Entity child = entities->CreateEntity(Transform(), WorldTransform(), LocalToWorld());
    // AttachEntity records the link as an Attach request on an entity, naming the parent and the
    // child.
    database->AttachEntity(parent, child);
    std::vector<Attach> requests;
    // Searching every entity finds exactly one Attach, so one call makes one request.
    for (const Entity entity : entities->GetAllEntities())
        if (entities->HasComponent<Attach>(entity))
            requests.push_back(entities->GetComponent<Attach>(entity));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].parent, parent);
    EXPECT_EQ(requests[0].child, child);
}

} // namespace
