/*
 * Once a level begins, the first update that finds a camera builds the discard and deck pictures
 * under that camera, each with a counter text attached beneath it. Every later update reads the
 * pile sizes of the world's CharacterController and rewrites a counter only when its value differs
 * from the one last shown. Both scene events forget the built entities without removing them, so
 * the next level builds a fresh pair.
 */
#include "game/cards/DiscardDeckPileSystem.h"

#include "game/cards/CharacterController.h"
#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"

#include "kv/core/BoundedCopy.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/render/Camera.h"
#include "kv/render/DrawDepth.h"
#include "kv/render/Renderer.h"
#include "kv/text/Font.h"
#include "kv/transform/Attach.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr const char* kCounterFont = "Resources\\Fonts\\GOUDOS.ttf";
constexpr float kPlayedX = 4.0f;
constexpr float kDeckX = -28.0f;
constexpr float kDigitStep = 7.0f;

Renderer Sprite(const char* texture)
{
    return Renderer(texture, 1.0f, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader, "Sprite",
                    Renderer::Triangles, true);
}

Font CounterText()
{
    return Font(kCounterFont, "0", KMFLOAT4{0.0f, 0.0f, 0.0f, 255.0f});
}

} // namespace

void DiscardDeckPileSystem::OnCreate(std::uint32_t)
{
    eventManager->Subscribe(this, &DiscardDeckPileSystem::OnGameScene);
    eventManager->Subscribe(this, &DiscardDeckPileSystem::OnChangeScene);
    // Query 0, read in OnUpdate; only the first camera it yields is used.
    queries.push_back(EntityQuery{With<Camera>()});
}

void DiscardDeckPileSystem::Reset()
{
    discardPicture = deckPicture = playedText = deckText = Entity{};
    // Zero matches the "0" a new counter text starts with, so an empty pile needs no write.
    shownPlayed = shownDeck = 0;
    countersBuilt = false;
}

void DiscardDeckPileSystem::OnGameScene(::EVENT::GameScene*)
{
    Reset();
    inGame = true;
}

void DiscardDeckPileSystem::OnChangeScene(::EVENT::ChangeScene*)
{
    Reset();
    inGame = false;
}

void DiscardDeckPileSystem::WriteNumber(Entity text, int number, float baseX)
{
    const std::string digits = std::to_string(number);
    Font font = entityManager->GetComponent<Font>(text);
    CopyBounded(font.text, digits);
    entityManager->SetComponent(text, font);
    Transform transform = entityManager->GetComponent<Transform>(text);
    // For 123, digits.size() is 3 and the played text moves to 4 - 2 × 7 = -10; a single digit
    // stays at baseX.
    transform.position.x = baseX - static_cast<float>(digits.size() - 1) * kDigitStep;
    commands.SetComponent(text, transform);
}

void DiscardDeckPileSystem::OnUpdate()
{
    if (!inGame)
        return;
    if (!countersBuilt) {
        const std::vector<Entity>& cameras = queries[0].GetEntities();
        // With no camera yet nothing is built, and the next update tries again.
        if (!cameras.empty()) {
            const Entity camera = cameras.front();
            const Camera view = entityManager->GetComponent<Camera>(camera);
            const float w = view.Width;
            const float h = view.Height;
            // The x puts the picture's centre 39 units, half its 78 width, in from the left edge:
            // with a camera 1280 wide, 39 - 640 = -601. The y likewise puts its centre 138, half
            // its 276 height, above the bottom.
            discardPicture = entityManager->CreateEntity(
                Transform({39.0f - w * 0.5f, 138.0f - h * 0.5f, DrawDepth::Pinned(DrawDepth::Piles)}, {0.0f, 0.0f, 0.0f}, {78.0f, 276.0f, 1.0f}),
                WorldTransform(), LocalToWorld(), Sprite("Resources\\Textures\\HUD\\DiscardUI.png"));
            entityManager->CreateEntity(Attach(camera, discardPicture));
            // The scale is 0.5 divided by the picture's own 78 × 276 scale, since the text is
            // attached under that picture.
            playedText = entityManager->CreateEntity(
                Transform({kPlayedX, 100.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.5f / 78.0f, 0.5f / 276.0f, 1.0f}),
                WorldTransform(), LocalToWorld(), CounterText());
            entityManager->CreateEntity(Attach(discardPicture, playedText));
            // Mirrors the discard picture on the right edge: 44 is half of the 88 width, so for a
            // width of 1280, x = 640 - 44 = 596.
            deckPicture = entityManager->CreateEntity(
                Transform({w * 0.5f - 44.0f, 138.0f - h * 0.5f, DrawDepth::Pinned(DrawDepth::Piles)}, {0.0f, 0.0f, 0.0f}, {88.0f, 276.0f, 1.0f}),
                WorldTransform(), LocalToWorld(), Sprite("Resources\\Textures\\HUD\\DeckUI.png"));
            entityManager->CreateEntity(Attach(camera, deckPicture));
            deckText = entityManager->CreateEntity(
                Transform({kDeckX, 100.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.5f / 88.0f, 0.5f / 276.0f, 1.0f}),
                WorldTransform(), LocalToWorld(), CounterText());
            entityManager->CreateEntity(Attach(deckPicture, deckText));
            countersBuilt = true;
        }
    }
    // Still unset means no camera has appeared since the last reset.
    if (playedText == Entity{})
        return;

    // The world and the controller may both be absent; the counters then keep their last numbers.
    const Editor::Card::CharacterController* controller = world ? world->GetSystem<Editor::Card::CharacterController>() : nullptr;
    if (controller == nullptr)
        return;
    const int played = static_cast<int>(controller->discard.Size() + controller->stack.Size());
    // Only a change is written, so a steady count costs no component writes.
    if (played != shownPlayed) {
        shownPlayed = played;
        WriteNumber(playedText, played, kPlayedX);
    }
    const int deck = static_cast<int>(controller->deck.Size());
    if (deck != shownDeck) {
        shownDeck = deck;
        WriteNumber(deckText, deck, kDeckX);
    }
}
