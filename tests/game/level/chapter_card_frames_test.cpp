// A level's opening as a player sees it, in the real game on a stepped clock:
// every frame from the click on the overworld's node through the chapter
// card's fade-in (the level paused behind it), the click that lets time run,
// the letterbox bars sliding in over the card as the level's first cutscene
// starts, to the card waiting for its dismissing click. Each frame is read
// back as it is presented (a drawable system registered after the game's own)
// and held to what the player must see:
// - while the card fades in, its prompt "Click to continue" is never drawn
//   across the hand's cards that show through it;
// - where the card is opaque, no pixel of the hand's cards shows through it;
// - whenever the card is up at full alpha and the bars stand still, the
//   prompt is there to read, inside the band the bars leave open.
// A few frames are kept as chapter_card_<level>_<moment>.png in the build's
// program folder.
#include "game/menus/MenuScript.h"

#include "game/cards/CardDockSystem.h"
#include "game/cutscenes/BlackBarMarker.h"
#include "game/cutscenes/BlackBarSystem.h"
#include "game/cutscenes/IntoBGMarker.h"
#include "game/level/SceneManager.h"
#include "game/menus/OverworldSystem.h"

#include "kv/ecs/EntityQuery.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/ImageReaders.h"
#include "kv/render/Renderer.h"
#include "kv/transform/WorldTransform.h"

#include "kv/render/FramePixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace menutest;
using namespace KV;
using namespace KV::COMPONENT;

constexpr Point kPlay{-460.0f, -230.0f};
constexpr Point kOnTheBoard{0.0f, 100.0f}; // where the player clicks to let time run
constexpr int kPromptColour[3] = {0xa0, 0xa0, 0xb0};

Point NodePoint(const std::string& name)
{
    for (const OverworldSystem::Node& node : OverworldSystem::kNodes)
        if (node.name == name)
            return {node.x, node.y};
    return {0.0f, 0.0f};
}

bool NearColour(const unsigned char* rgb, const int (&colour)[3], int margin)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(static_cast<int>(rgb[c]) - colour[c]) > margin)
            return false;
    return true;
}

// The chapter card's picture and where its prompt is painted on it.
struct CardPicture {
    std::optional<KV::TextureImage> image;
    std::vector<std::pair<int, int>> prompt; // picture pixels of the prompt's lettering
    int promptTop = 0, promptBottom = 0;     // its rows, first and last

    explicit CardPicture(const std::string& path)
    {
        std::ifstream in(platform::ExecutableFolder() + "/" + platform::NativePath(path), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        image = KV::DecodeImage(bytes, error);
        if (!image || image->format != KV::TexelFormat::Rgba8)
            return;
        promptTop = image->height;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                if (NearColour(At(x, y), kPromptColour, 6)) {
                    prompt.emplace_back(x, y);
                    promptTop = std::min(promptTop, y);
                    promptBottom = std::max(promptBottom, y);
                }
    }
    const unsigned char* At(int x, int y) const
    {
        const std::size_t at =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) + static_cast<std::size_t>(x);
        return &image->pixels[at * 4];
    }
};

struct Rect {
    float left, top, right, bottom; // window pixels, from the top
    bool Holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct Opening : ScriptOutcome {
    std::string node;
    std::string scene;
    std::optional<CardPicture> picture;

    int clickFrom = -1;     // the node's click
    int unpausedFrom = -1;  // the click that lets time run
    bool done = false;
    int fadeFrames = 0;     // frames with the card between clear and opaque
    int fadeWithHand = 0;   // of them, frames with a hand card in view
    int opaqueChecks = 0;   // points of the hand's cards read under the opaque card
    int restFrames = 0;     // frames with the card opaque and the bars still
    int restWithBarsIn = 0; // of them, frames with the bars slid in
    // What went wrong, by kind: the first few frames of each and their count.
    struct Fault {
        int count = 0;
        std::vector<std::string> first;
        void Add(const std::string& what)
        {
            if (++count <= 4)
                first.push_back(what);
        }
    };
    Fault promptOnHand, handThroughCard, promptUnreadable;
    std::vector<std::string> kept;
};

class OpeningScript : public MenuScript {
public:
    using MenuScript::MenuScript;
    Opening& Seen() { return *static_cast<Opening*>(outcome); }
    // The pointer rests in the view's top left corner, clear of the card's
    // lettering and of the hand.
    void PointerAway() { eventkit::Push(eventkit::Motion(2, 2), platform::GetNativeWindowId(window)); }
};

Opening& Seen(MenuScript& s) { return static_cast<OpeningScript&>(s).Seen(); }

std::string CurrentScene(MenuScript& s) { return s.World().GetSystem<SceneManager>()->GetCurrentScene(); }

std::optional<Entity> FirstWith(MenuScript& s, EntityQuery query)
{
    s.Entities().RefreshQuery(query);
    if (query.GetEntities().empty())
        return std::nullopt;
    return query.GetEntities().front();
}

// Reads the frame just drawn and holds it to what the player must see.
void ReadFrame(MenuScript& s)
{
    Opening& o = Seen(s);
    if (o.done || o.clickFrom < 0 || CurrentScene(s) != o.scene || !o.picture || !o.picture->image)
        return;
    EntityManager& entities = s.Entities();
    const std::optional<Entity> card =
        FirstWith(s, EntityQuery{With<IntoBGMarker>(), With<Renderer>(), With<WorldTransform>()});
    const std::optional<Entity> eye =
        FirstWith(s, EntityQuery{With<Camera>(), With<TAG::GameCamera>(), With<WorldTransform>()});
    if (!card || !eye)
        return;
    const Renderer cardRenderer = entities.GetComponent<Renderer>(*card);
    const WorldTransform cardAt = entities.GetComponent<WorldTransform>(*card);
    if (!cardRenderer.enabled || cardAt.scale.x == 0.0f || cardRenderer.alpha <= 0.0f)
        return; // not drawn yet
    const int frame = s.frames - o.clickFrom;
    const float alpha = std::min(cardRenderer.alpha, 1.0f);

    KV::test::FramePixels pixels;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    pixels.Read(viewport[2], viewport[3]);
    const float w = static_cast<float>(pixels.width), h = static_cast<float>(pixels.height);
    const KMFLOAT3 view = entities.GetComponent<WorldTransform>(*eye).position;
    const auto screenX = [&](float x) { return w / 2.0f + (x - view.x) * w / 1920.0f; };
    const auto screenY = [&](float y) { return h / 2.0f - (y - view.y) * h / 1080.0f; };
    const auto rectOf = [&](const WorldTransform& t) {
        return Rect{screenX(t.position.x - t.scale.x / 2.0f), screenY(t.position.y + t.scale.y / 2.0f),
                    screenX(t.position.x + t.scale.x / 2.0f), screenY(t.position.y - t.scale.y / 2.0f)};
    };
    const CardPicture& picture = *o.picture;
    const float pw = static_cast<float>(picture.image->width), ph = static_cast<float>(picture.image->height);
    const Rect cardRect = rectOf(cardAt);
    const float cardWidth = cardRect.right - cardRect.left, cardHeight = cardRect.bottom - cardRect.top;
    const auto pictureToScreen = [&](int px, int py) {
        return std::pair<float, float>{cardRect.left + (static_cast<float>(px) + 0.5f) / pw * cardWidth,
                                       cardRect.top + (static_cast<float>(py) + 0.5f) / ph * cardHeight};
    };

    // The bars, and whether they stand still (out of the view or slid in).
    EntityQuery barQuery{With<BlackBarMarker>(), With<Renderer>(), With<WorldTransform>()};
    entities.RefreshQuery(barQuery);
    std::vector<Rect> bars;
    bool barsStill = true, barsIn = !barQuery.GetEntities().empty();
    for (const WorldTransform& bar : barQuery.GetComponents<WorldTransform>()) {
        bars.push_back(rectOf(bar));
        const float off = std::abs(bar.position.y - view.y);
        const bool in = std::abs(off - BlackBarSystem::BarIn) < 0.5f;
        barsStill = barsStill && (in || std::abs(off - BlackBarSystem::BarRest) < 0.5f);
        barsIn = barsIn && in;
    }
    const auto underABar = [&](float x, float y) {
        return std::any_of(bars.begin(), bars.end(), [&](const Rect& bar) { return bar.Holds(x, y); });
    };

    // The hand's cards in view, as drawn.
    std::vector<Rect> hand;
    if (const auto* dock = s.World().GetSystem<CardDockSystem>())
        for (const Entity c : dock->GetDockedCards()) {
            if (!entities.HasComponent<Renderer>(c) || !entities.GetComponent<Renderer>(c).enabled)
                continue;
            const WorldTransform t = entities.GetComponent<WorldTransform>(c);
            const Rect r = rectOf(t);
            if (t.scale.x != 0.0f && r.top < h && r.bottom > 0.0f && r.left < w && r.right > 0.0f)
                hand.push_back(r);
        }

    if (alpha < 1.0f) {
        // The fade: the hand shows through the card; the prompt must not lie on it.
        ++o.fadeFrames;
        o.fadeWithHand += hand.empty() ? 0 : 1;
        int across = 0;
        for (const auto& [px, py] : picture.prompt) {
            const auto [x, y] = pictureToScreen(px, py);
            across += std::any_of(hand.begin(), hand.end(), [&](const Rect& r) { return r.Holds(x, y); }) ? 1 : 0;
        }
        if (across > 0) {
            std::ostringstream fault;
            fault << "frame " << frame << " (card alpha " << alpha << "): " << across
                  << " pixels of \"Click to continue\" are drawn across the hand's cards";
            o.promptOnHand.Add(fault.str());
        }
    } else {
        // Opaque: where it is not under a bar, the card's own picture hides the hand.
        int through = 0;
        for (const Rect& r : hand)
            for (const float fx : {0.2f, 0.5f, 0.8f})
                for (const float fy : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
                    const float x = r.left + (r.right - r.left) * fx, y = r.top + (r.bottom - r.top) * fy;
                    if (y < 0.0f || y >= h || x < 0.0f || x >= w || underABar(x, y))
                        continue;
                    const int px = std::clamp(static_cast<int>((x - cardRect.left) / cardWidth * pw), 0,
                                              picture.image->width - 1);
                    const int py = std::clamp(static_cast<int>((y - cardRect.top) / cardHeight * ph), 0,
                                              picture.image->height - 1);
                    const auto drawn = pixels.At(static_cast<int>(x), static_cast<int>(y));
                    const unsigned char* expected = picture.At(px, py);
                    ++o.opaqueChecks;
                    bool differs = false;
                    for (int c = 0; c < 3; ++c)
                        differs = differs || std::abs(drawn[c] - static_cast<int>(expected[c])) > 24;
                    through += differs ? 1 : 0;
                }
        if (through > 0)
            o.handThroughCard.Add("frame " + std::to_string(frame) +
                                  ": the hand's cards show through the opaque card at " + std::to_string(through) +
                                  " points");
        // At rest the prompt is there to read: its colour fills its lettering.
        if (barsStill) {
            ++o.restFrames;
            o.restWithBarsIn += barsIn ? 1 : 0;
            int shown = 0;
            for (const auto& [px, py] : picture.prompt) {
                const auto [x, y] = pictureToScreen(px, py);
                if (x < 0.0f || x >= w || y < 0.0f || y >= h)
                    continue;
                const auto drawn = pixels.At(static_cast<int>(x), static_cast<int>(y));
                const unsigned char rgb[3] = {static_cast<unsigned char>(drawn[0]),
                                              static_cast<unsigned char>(drawn[1]),
                                              static_cast<unsigned char>(drawn[2])};
                shown += NearColour(rgb, kPromptColour, 40) ? 1 : 0;
            }
            // Scaled down, the lettering's edges blend with the card around it.
            if (shown * 2 < static_cast<int>(picture.prompt.size())) {
                std::ostringstream fault;
                fault << "frame " << frame << " (bars " << (barsIn ? "slid in" : "outside the view") << "): only "
                      << shown << " of the " << picture.prompt.size()
                      << " pixels of \"Click to continue\" show its colour";
                o.promptUnreadable.Add(fault.str());
            }
        }
    }

    // A few frames to look at: the fade's middle, the card up while the level
    // waits paused, the card waiting for its dismissing click.
    const auto keep = [&](const char* moment) {
        const std::string file = "chapter_card_" + o.node + "_" + moment + ".png";
        if (std::find(o.kept.begin(), o.kept.end(), file) == o.kept.end() && pixels.Save(file))
            o.kept.push_back(file);
    };
    if (alpha >= 0.45f && alpha < 0.55f)
        keep("fading");
    if (o.unpausedFrom < 0 && alpha >= 1.0f)
        keep("paused");
    const BlackBarSystem* title = s.World().GetSystem<BlackBarSystem>();
    if (title && title->titleShown && title->titleTimer <= 0.0f) {
        keep("waiting");
        o.done = title->titleTimer <= -0.25f;
    }
}

// Main menu, overworld (every chapter open), the level's node; then, left
// alone until the card's alpha reaches `clickAt`, a click on the board, and
// the card watched until it has waited for its dismissing click a while.
std::vector<MenuScript::Step> OpenTheLevel(const std::string& node, float clickAt)
{
    return {
        [](MenuScript& s) {
            s.World().GetSystem<OverworldSystem>()->SetProgress(4);
            s.PressDown(kPlay);
            return true;
        },
        [](MenuScript& s) { return s.Release(); },
        [node](MenuScript& s) {
            if (CurrentScene(s) != OverworldSystem::kOverWorldScene ||
                s.World().GetSystem<OverworldSystem>()->GetNodeEntities().size() < 3)
                return false;
            s.PressDown(NodePoint(node));
            Seen(s).clickFrom = s.frames;
            s.everyFrame = ReadFrame;
            return true;
        },
        [](MenuScript& s) {
            if (!s.Release())
                return false;
            static_cast<OpeningScript&>(s).PointerAway();
            return true;
        },
        [clickAt](MenuScript& s) {
            const std::optional<Entity> card = FirstWith(s, EntityQuery{With<IntoBGMarker>(), With<Renderer>()});
            if (!card || s.Entities().GetComponent<Renderer>(*card).alpha < clickAt)
                return false;
            s.PressDown(kOnTheBoard);
            Seen(s).unpausedFrom = s.frames;
            return true;
        },
        [](MenuScript& s) {
            if (!s.Release())
                return false;
            static_cast<OpeningScript&>(s).PointerAway();
            return true;
        },
        [](MenuScript& s) {
            if (!Seen(s).done)
                return false;
            s.Close();
            return true;
        },
    };
}

struct Case {
    const char* node;
    const char* scene;
    float clickAt; // the card's alpha when the player clicks to let time run
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.node << ", clicked at alpha " << c.clickAt; }

class ChapterCardOpening : public ::testing::TestWithParam<Case> {};

TEST_P(ChapterCardOpening, ThePromptLiesOverTheHandNeverAcrossItAndIsReadableAtRest)
{
    const Case& c = GetParam();
    Opening seen;
    seen.node = c.node;
    seen.scene = c.scene;
    seen.picture.emplace(std::string(BlackBarSystem::ChapterPicture(c.scene)));
    ASSERT_TRUE(seen.picture->image) << BlackBarSystem::ChapterPicture(c.scene);
    ASSERT_GT(seen.picture->prompt.size(), 200u) << "no \"Click to continue\" found on the card's picture";
    {
        ScriptedGame<OpeningScript> game(&seen, OpenTheLevel(c.node, c.clickAt));
        ASSERT_TRUE(game.HasContext());
        game.Run();
    }
    EXPECT_FALSE(seen.timedOut);
    EXPECT_TRUE(seen.done) << "the card never came to wait for its click";
    const auto expectNone = [](const Opening::Fault& fault, const char* what) {
        std::string frames;
        for (const std::string& first : fault.first)
            frames += "\n  " + first;
        EXPECT_EQ(fault.count, 0) << what << " in " << fault.count << " frames:" << frames;
    };
    expectNone(seen.promptOnHand, "the prompt lies across the hand");
    expectNone(seen.handThroughCard, "the hand shows through the opaque card");
    expectNone(seen.promptUnreadable, "the prompt cannot be read at rest");
    // What was looked at: the whole fade, the hand in it where the level has
    // one, the hand under the opaque card, the card at rest with the bars out
    // (paused) and slid in (the level's first cutscene under way).
    EXPECT_GE(seen.fadeFrames, 100);
    if (std::string(c.node) == "Level1") {
        EXPECT_GE(seen.fadeWithHand, 100);
        EXPECT_GT(seen.opaqueChecks, 100);
    }
    if (c.clickAt >= 1.0f) {
        EXPECT_GE(seen.restFrames - seen.restWithBarsIn, 5) << "the card was not seen at rest with the bars out";
    }
    EXPECT_GE(seen.restWithBarsIn, 10) << "the card was not seen at rest with the bars slid in";
    std::cout << "prompt rows " << seen.picture->promptTop << " to " << seen.picture->promptBottom << " of "
              << seen.picture->image->height << "; frames kept:";
    for (const std::string& file : seen.kept)
        std::cout << " " << file;
    std::cout << std::endl;
}

// The tutorial has no hand under its card; in Level1 the player lets time run
// halfway through the fade, so the hand glides up to its slots under it.
INSTANTIATE_TEST_SUITE_P(Levels, ChapterCardOpening,
                         ::testing::Values(Case{"Tutorial", "Resources\\Scenes\\Tutorial2.scene", 1.0f},
                                           Case{"Level1", "Resources\\Scenes\\Level1.scene", 0.5f}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.node); });

} // namespace
