// The whole game, played by a scripted player on the real program: started as
// its own process on a display of its own and driven only through that
// display's pointer and keyboard, reading back the screen to find the buttons,
// the cards of the hand and the units on the board, and the program's standard
// output (the scene manager's line per accepted scene change) to know the scene.
//
// One run plays the tutorial from the overworld to its win; one plays the
// whole game: the tutorial, then Level1 and Level2 (to the credits) with
// cards, then back to the main menu and out through the quit dialog; one opens
// the chapters with the keypad cheat, enters Level1, plays no card and loses.
//
// Each stage has a wall-time limit generous enough for an instrumented build;
// a stage that fails says which it was and leaves the last frame as a picture
// (whole_game_<stage>.png) in the build folder. One frame of each screen a run
// passes (menus, overworld, level opening, battle, tool tip, information box,
// pause pages, results) is kept as screens/<name>.png there. The program runs with a fixed
// seed, but its course still depends on when the player's moves land, so the
// player does not count on a fixed course: it looks at what is on the screen
// before every move. To follow what it does,
// set TESSARIL_PLAYER_FRAMES to a folder: every move's frame (its aim marked
// green) and every eighth idle look are kept there, and each is printed.
#include "ProgramDriver.h"

#include "game/cards/ToolTipSystem.h"
#include "game/level/TutorialSystem.h"
#include "game/menus/OverworldSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace programdriver;

// Where a lost level goes.
constexpr const char* kLoseScene = "Resources\\Scenes\\GameLose.scene";

// Result-scene back button and the overworld's way to the main menu.
constexpr Point kBack{-700.0f, 400.0f};
constexpr Point kOverworldMenu{-800.0f, 380.0f};

Point NodePoint(const char* name)
{
    for (const OverworldSystem::Node& node : OverworldSystem::kNodes)
        if (std::string(node.name) == name)
            return {node.x, node.y};
    return {0.0f, 0.0f};
}

// What the player knows of a card: its picture, its cost and where it goes.
enum class Aim { Ally, Enemy, Tile };
struct CardFace {
    const char* name;
    const char* picture;
    int cost;
    Aim aim;
};
const CardFace kCards[] = {
    {"Attack Up", "Resources\\Cards\\AtkUp.png", 2, Aim::Ally},
    {"Defense Up", "Resources\\Cards\\DefUp.png", 2, Aim::Ally},
    {"Heal", "Resources\\Cards\\Heal.png", 4, Aim::Ally},
    {"Speed Up", "Resources\\Cards\\SpdUp.png", 2, Aim::Ally},
    {"Fire Ball", "Resources\\Cards\\Fireball.png", 4, Aim::Enemy},
    {"Rock Wall", "Resources\\Cards\\Rockwall.png", 2, Aim::Tile},
    {"Flame Grounds", "Resources\\Cards\\FlameGrounds.png", 3, Aim::Tile},
    {"Rally", "Resources\\Cards\\Rally.png", 4, Aim::Ally},
    {"Hypnosis", "Resources\\Cards\\Hypnosis.png", 4, Aim::Enemy},
    {"Strike", "Resources\\Cards\\Strike.png", 2, Aim::Enemy},
    {"Taunt", "Resources\\Cards\\Taunt.png", 2, Aim::Tile},
    {"Snipe", "Resources\\Cards\\Snipe.png", 3, Aim::Enemy},
    {"Mark", "Resources\\Cards\\Mark.png", 2, Aim::Enemy},
    {"Entrap", "Resources\\Cards\\Entrap.png", 2, Aim::Tile},
};
constexpr std::size_t kCardCount = std::size(kCards);

// An ally whose panel shows less than this share of its health is healed.
constexpr float kHealBelow = 0.42f;

// Where the hand lies: the dock's slots in the 1920 x 1080 view.
constexpr float kSlotSpacing = 155.2f;
constexpr float kSlotY = -445.0f;
constexpr float kCentringOffset = 25.0f;
constexpr float kBaseX = 65.0f;
constexpr float kCardWidth = 130.2f;
constexpr float kCardHeight = 182.7f;

// A card picture sampled on a grid inside its border, for matching what the
// screen shows in a slot.
constexpr int kGridColumns = 10;
constexpr int kGridRows = 14;
struct Samples {
    std::array<Rgb, kGridColumns * kGridRows> at{};
    bool valid = false;
};
float GridU(int i) { return 0.1f + 0.8f * static_cast<float>(i) / (kGridColumns - 1); }
float GridV(int j) { return 0.06f + 0.88f * static_cast<float>(j) / (kGridRows - 1); }

const std::array<Samples, kCardCount>& CardSamples()
{
    static const std::array<Samples, kCardCount> samples = [] {
        std::array<Samples, kCardCount> all{};
        for (std::size_t k = 0; k < kCardCount; ++k) {
            const auto image = DecodePicture(kCards[k].picture);
            if (!image)
                continue;
            for (int j = 0; j < kGridRows; ++j)
                for (int i = 0; i < kGridColumns; ++i) {
                    // Averaged over what three screen pixels show: the screen
                    // shows the picture scaled down to about a third.
                    const int cx = static_cast<int>(GridU(i) * static_cast<float>(image->width));
                    const int cy = static_cast<int>(GridV(j) * static_cast<float>(image->height));
                    Rgb sum{0, 0, 0};
                    int n = 0;
                    for (int dy = -5; dy <= 5; ++dy)
                        for (int dx = -5; dx <= 5; ++dx) {
                            const int x = std::clamp(cx + dx, 0, image->width - 1);
                            const int y = std::clamp(cy + dy, 0, image->height - 1);
                            const std::size_t at = (static_cast<std::size_t>(y) * image->width + x) * 4;
                            for (std::size_t c = 0; c < 3; ++c)
                                sum[c] += image->pixels[at + c];
                            ++n;
                        }
                    for (int& v : sum)
                        v /= n;
                    all[k].at[static_cast<std::size_t>(j * kGridColumns + i)] = sum;
                }
            all[k].valid = true;
        }
        return all;
    }();
    return samples;
}

struct Blob {
    int x = 0, y = 0; // the blob's densest cell, screen pixels
    int pixels = 0;
    float health = 1.0f; // the share its health panel shows
    bool placed = false; // x, y are the middle of its picking box (read from its panel or a boss's body)
};

// A living unit's health panel: where its box lies on the screen, which side
// the unit is on (the bar's fill is bright green for the player's units, red
// for the enemies') and the share of the bar the fill takes, which is the
// unit's share of its health.
struct Panel {
    int left = 0, top = 0;
    bool ally = false;
    bool eitherSide = false; // an empty bar tells no side
    float health = 0.0f;
};

// What one frame tells the player.
struct Sight {
    std::vector<std::pair<int, Point>> hand; // card index, slot centre (view units)
    std::vector<Blob> enemies;
    std::vector<Blob> allies;
    int energy = 0;
    bool title = false;
    Frame frame;
    Clock::time_point at; // when the frame was taken
    std::vector<Panel> panels;
};

class WholeGame : public ProgramTest {
protected:
    // The stages wait for the main menu themselves.
    void SetUp() override
    {
        StartOnOwnDisplay();
        started = Clock::now();
    }

    void TearDown() override
    {
        std::cout << "whole game: " << testing::UnitTest::GetInstance()->current_test_info()->name() << " took "
                  << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started).count() << " s"
                  << std::endl;
    }

    // Waits for the stage's condition; on failure names the stage, keeps the
    // last frame in the build folder and shows the program's last words.
    bool Reach(const std::string& stage, std::chrono::seconds limit, const std::function<bool()>& condition)
    {
        const auto begun = Clock::now();
        if (WaitFor(limit, [&] { return condition() || !program->Running(); }) && program->Running() &&
            condition()) {
            std::cout << "stage " << stage << ": "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begun).count() << " ms"
                      << std::endl;
            return true;
        }
        Failed(stage, program->Running() ? "not reached within " + std::to_string(limit.count()) + " s"
                                         : "the program ended");
        return false;
    }

    // With the last frame, whether the screen still changes and what the
    // program does meanwhile (a frozen screen may be a program that stopped
    // running its loop).
    void Failed(const std::string& stage, const std::string& why)
    {
        const std::string picture = platform::ExecutableFolder() + "/../whole_game_" + stage + ".png";
        display->Grab().SavePng(picture);
        const std::uint64_t shown = Glance();
        const std::string process = program->Running() ? program->ProcessReport(2s) : "ended";
        const bool changed = Glance() != shown;
        const std::string output = program->Output();
        ADD_FAILURE() << "stage \"" << stage << "\": " << why << " (scene now: " << program->CurrentScene()
                      << "; last frame: " << picture << "; the screen " << (changed ? "changed" : "did not change")
                      << " over the next 2 s; program: " << process << ")\nlast output:\n"
                      << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
    }

    // An interrupt ends the program by itself with 0; a program still running
    // after it fails the stage "exit" with its last frame and words.
    void InterruptEndsItWithZero()
    {
        program->Interrupt();
        const std::optional<int> status = program->WaitForEnd(120s);
        if (!status)
            Failed("exit", "still running 120 s after an interrupt");
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << program->Output();
    }

    void AwayPointer() const { program->MovePointerTo(program->Left() + 640 * program->Width() / 1280, program->Top() + 8); }

    // The main menu is up and the window's place known.
    bool MainMenu(const std::string& stage)
    {
        if (!Reach(stage, 120s, [&] { return program->ShowsMainMenu(); }))
            return false;
        KeepScreen("main_menu", display->Grab());
        return true;
    }

    bool Overworld(const std::string& stage)
    {
        const Rgb overworld = PictureCentre("Resources\\Textures\\Background\\Overworld.png");
        return Reach(stage, 90s, [&] {
            return program->InScene("OverWorld.scene") && program->Shows({0.0f, 0.0f}, overworld, 16);
        });
    }

    // Presses a level node once the overworld shows it and waits for the level.
    bool EnterNode(const std::string& stage, const char* node, const std::string& scene)
    {
        const Point at = NodePoint(node);
        const Rgb normal = PictureCentre(OverworldSystem::kNodeTexture);
        if (!Reach(stage + "_node", 60s, [&] { return program->Shows(at, normal, 24); }))
            return false;
        KeepScreen("overworld", display->Grab());
        program->HeldClick(at);
        AwayPointer();
        return Reach(stage, 90s, [&] { return program->InScene(scene); });
    }

    // A result scene with its back button, kept as the screen of its kind.
    bool ResultShown(const std::string& stage, const std::string& from)
    {
        const Rgb back = PictureCentre("Resources\\UI\\BackButton.png");
        if (!Reach(stage, 60s, [&] { return program->InScene(from) && program->Shows(kBack, back, 24); }))
            return false;
        KeepScreen(from == "GameLose.scene" ? "lose" : from == "GameWinCredit.scene" ? "credits" : "win",
                   display->Grab());
        return true;
    }

    // From a result scene, its back button.
    bool Back(const std::string& stage, const std::string& from)
    {
        if (!ResultShown(stage, from))
            return false;
        program->HeldClick(kBack);
        AwayPointer();
        return true;
    }

    // ---- the tutorial ---------------------------------------------------
    //
    // The tutorial's board is held still by its pages: a page is a box of the
    // pop-up picture in the middle of the view, black lettering on it, and it
    // goes once the left button is down after its half second. The camera
    // rests at the origin all along, so view points are screen pixels.

    // The level may be won while a page still waits for its move (the
    // player's units finish the waves on their own): the pages left are
    // skipped, and the run says so.
    bool TutorialOver() const { return !program->InScene("Tutorial2.scene"); }
    int tutorialPages = 0;
    // Pages a held press took away before they were seen.
    int tutorialPagesUnseen = 0;
    // Where a page's going brings the next at once (the first and ninth
    // pages, and the information box, whose closing brings the third), the
    // player may hold the button on a second and a half: the next page then
    // goes with it, as it does when a loaded machine stalls under a short
    // press. The tutorial's own test plays so; the whole game presses briefly.
    bool holdOn = false;
    static constexpr std::chrono::milliseconds kHeldOn{1500};

    // The folder TESSARIL_PLAYER_FRAMES names, where the player keeps its
    // frames when following a run; none when it is unset or empty.
    static const char* FramesFolder()
    {
        const char* folder = std::getenv("TESSARIL_PLAYER_FRAMES");
        return folder && *folder ? folder : nullptr;
    }

    // One frame of each screen the run passes is kept, whatever the
    // environment says, as <build>/screens/<name>.png: the first frame that
    // shows it in this test (a later test keeps its own over it).
    std::set<std::string> screensKept;
    bool battleScreensVisited = false;
    bool ScreenKept(const std::string& name) const { return screensKept.count(name) > 0; }
    void KeepScreen(const std::string& name, const Frame& frame)
    {
        if (ScreenKept(name) || frame.Empty())
            return;
        screensKept.insert(name);
        const std::string folder = platform::ExecutableFolder() + "/../screens";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string file = folder + "/" + name + ".png";
        if (frame.SavePng(file))
            std::cout << "  screen " << file << std::endl;
    }

    // The battle: the first frame with the hand and a panel of each side
    // read, one of them showing a unit hurt.
    void KeepBattle(const Sight& sight)
    {
        const auto side = [&](bool ally) {
            return std::any_of(sight.panels.begin(), sight.panels.end(),
                               [&](const Panel& p) { return !p.eitherSide && p.ally == ally; });
        };
        const bool hurt = std::any_of(sight.panels.begin(), sight.panels.end(),
                                      [](const Panel& p) { return !p.eitherSide && p.health < 0.9f; });
        if (!sight.hand.empty() && side(true) && side(false) && hurt)
            KeepScreen("battle", sight.frame);
    }

    // The screens a player opens in a battle, each visited once a test as a
    // player would and kept: the tool tip of the hand's first card, the
    // information box its right click opens (the pointer still resting on
    // the card), the pause menu, its options page and its how-to-play page.
    // A screen that does not come is said in the output; the run goes on.
    void VisitBattleScreens(const Sight& sight)
    {
        if (sight.hand.empty() || sight.title || battleScreensVisited)
            return;
        battleScreensVisited = true; // once, come what may
        const auto shows = [&](const char* picture, Point centre, Point size) {
            return WaitFor(10s, [&] { return ShowsPicture(*program, display->Grab(), picture, centre, size); });
        };
        const auto keep = [&](const std::string& name, bool shown) {
            if (shown)
                KeepScreen(name, display->Grab());
            else
                Unfinished("the " + name + " screen never showed");
            return shown;
        };
        const Point card = sight.hand.front().second;
        const auto [cardX, cardY] = Screen(card);
        program->MovePointerTo(cardX, cardY);
        // Beside the pointer, kept inside the view.
        const Point tip{std::min(card.x + ToolTipSystem::PanelOffsetX, 960.0f - 8.0f - ToolTipSystem::PanelWidth / 2),
                        std::max(card.y, -540.0f + 8.0f + ToolTipSystem::PanelHeight / 2)};
        keep("tool_tip", shows(ToolTipSystem::PanelTexture, tip, {ToolTipSystem::PanelWidth, ToolTipSystem::PanelHeight}));
        program->HeldClickAt(cardX, cardY, 3);
        const bool box = keep("information_box", shows(ToolTipSystem::BoxTexture, {0.0f, 0.0f}, {939.0f, 750.0f}));
        // Any left press closes the box.
        const auto [awayX, awayY] = Screen({0.0f, 450.0f});
        if (box)
            WaitFor(20s, [&] {
                program->HeldClickAt(awayX, awayY);
                return WaitFor(1s, [&] {
                    return !ShowsPicture(*program, display->Grab(), ToolTipSystem::BoxTexture, {0.0f, 0.0f},
                                         {939.0f, 750.0f});
                });
            });
        AwayPointer();
        // A press or key the game misses is given again, once what it
        // brings has had time to show.
        const auto until = [&](const std::function<bool()>& shown, const std::function<void()>& act) {
            return WaitFor(30s, [&] {
                if (shown())
                    return true;
                act();
                AwayPointer();
                return WaitFor(2s, shown);
            });
        };
        // A long press: on a loaded machine the menus, which read the
        // buttons once a drawn frame, miss a short one.
        const auto click = [&](Point at) {
            return [this, at] {
                const auto [x, y] = Screen(at);
                program->MovePointerTo(x, y);
                program->DragAt(x, y, x, y, 1, 4);
            };
        };
        const auto showsNow = [&](const char* picture, Point at, int margin) {
            return program->Shows(at, PictureCentre(picture), margin);
        };
        constexpr const char* kBackButton = "Resources\\UI\\BackButton.png";
        constexpr Point kResumeAt{-370.0f, -5.0f};
        constexpr Point kOptionsBack{-700.0f, 400.0f}, kHowToPlayBack{-815.0f, 400.0f};
        // The menu with its four buttons, each told by the middle of its picture.
        const auto menu = [&] {
            const std::pair<float, const char*> buttons[] = {{-370.0f, "Resources\\UI\\Pause Screen\\Resume.png"},
                                                             {-130.0f, "Resources\\UI\\Pause Screen\\HowToPlay.png"},
                                                             {130.0f, "Resources\\UI\\Main Menu\\Options.png"},
                                                             {370.0f, "Resources\\UI\\Pause Screen\\ToMain.png"}};
            return std::all_of(std::begin(buttons), std::end(buttons),
                               [&](const auto& button) { return showsNow(button.second, {button.first, -5.0f}, 32); });
        };
        // A page covers the menu and shows its back button.
        const auto page = [&](Point back) { return [&, back] { return !menu() && showsNow(kBackButton, back, 24); }; };
        if (!keep("pause_menu", until(menu, [&] { program->Key("Escape"); })))
            return;
        if (keep("options", until(page(kOptionsBack), click({130.0f, -5.0f}))))
            until(menu, click(kOptionsBack));
        if (!menu())
            return Unfinished("no way back to the pause menu from its options");
        if (keep("how_to_play", until(page(kHowToPlayBack), click({-130.0f, -5.0f}))))
            until(menu, click(kHowToPlayBack));
        if (!menu())
            return Unfinished("no way back to the pause menu from how to play");
        // The level must go on: Escape closes the menu too.
        if (!until([&] { return !menu(); }, click(kResumeAt)))
            until([&] { return !menu(); }, [&] { program->Key("Escape"); });
    }

    // Keeps a frame in the frames folder, when there is one.
    static void KeepFrame(const std::string& name, const Frame& frame)
    {
        if (const char* folder = FramesFolder()) {
            frame.SavePng(std::string(folder) + "/" + name + ".png");
            std::cout << "  frame " << folder << "/" << name << ".png" << std::endl;
        }
    }

    // The view point a screen pixel shows.
    Point ViewOf(int x, int y) const
    {
        const float w = static_cast<float>(program->Width()), h = static_cast<float>(program->Height());
        return {(static_cast<float>(x - program->Left()) - w / 2) * 1920.0f / w,
                (static_cast<float>(program->Top() + program->Height() - 1 - y) - h / 2) * 1080.0f / h};
    }

    // Most of the box's middle shows the pop-up picture's colour (the
    // lettering covers the rest).
    bool PageShown(const Frame& frame) const
    {
        const Rgb popUp = PictureCentre(TutorialSystem::kPopUpTexture);
        int matching = 0, all = 0;
        for (float y = -200.0f; y <= 200.0f; y += 20.0f)
            for (float x = -200.0f; x <= 200.0f; x += 20.0f) {
                const auto [px, py] = Screen({x, y});
                ++all;
                matching += Near(frame.At(px, py), popUp, 30) ? 1 : 0;
            }
        return matching * 3 > all * 2;
    }

    // What tells one page from another: the dark pixels of each row of the box.
    std::vector<int> PageText(const Frame& frame) const
    {
        const auto [left, top] = Screen({-240.0f, 240.0f});
        const auto [right, bottom] = Screen({240.0f, -240.0f});
        std::vector<int> rows;
        for (int y = top; y <= bottom; ++y) {
            int dark = 0;
            for (int x = left; x <= right; ++x) {
                const Rgb c = frame.At(x, y);
                dark += c[0] < 90 && c[1] < 90 && c[2] < 90 ? 1 : 0;
            }
            rows.push_back(dark);
        }
        return rows;
    }
    static bool SameText(const std::vector<int>& a, const std::vector<int>& b)
    {
        if (a.size() != b.size())
            return false;
        long difference = 0, total = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            difference += std::abs(a[i] - b[i]);
            total += a[i];
        }
        return difference <= std::max(40L, total / 8);
    }

    // Waits for a page, then presses it away with the left button held a
    // moment at an empty spot above the box, again and again until that page
    // is gone or the next has taken its place. A page goes once the button
    // is down after its half second, and a button still down takes the next
    // page half a second later: a press a player holds on (`longPress`,
    // over half a second), or a short one that a stalled program sees held
    // through the steps it then owes, can take a page away before any frame
    // showed it. `passed` tells from a frame without a page that the
    // tutorial is already past this one (the hint, the energy or the card
    // its going brings); the player then goes on from there, as a person
    // would, and the run says which page went unseen.
    bool NextPage(const std::string& stage, std::chrono::seconds limit, const std::function<bool(const Frame&)>& passed,
                  bool longPress = false)
    {
        std::vector<int> text;
        bool unseen = false;
        if (TutorialOver())
            return true;
        if (!Reach(stage, limit, [&] {
                if (TutorialOver())
                    return true;
                const Frame frame = display->Grab();
                if (!PageShown(frame)) {
                    // Twice, a moment apart: one frame read while the
                    // program draws it is not trusted alone.
                    const auto past = [&](const Frame& seen) { return !PageShown(seen) && passed(seen); };
                    unseen = past(frame) && (std::this_thread::sleep_for(Paced(60ms)), past(display->Grab()));
                    if (unseen)
                        KeepFrame(stage + "_unseen", frame);
                    return unseen;
                }
                text = PageText(frame);
                KeepFrame(stage, frame);
                return true;
            }))
            return false;
        if (TutorialOver())
            return true;
        if (unseen) {
            ++tutorialPagesUnseen;
            std::cout << "  " << stage << ": the page went with the press on the one before; the tutorial is past it"
                      << std::endl;
            return true;
        }
        const auto gone = [&] {
            const Frame frame = display->Grab();
            return !PageShown(frame) || !SameText(PageText(frame), text);
        };
        const auto [x, y] = Screen({0.0f, 380.0f});
        ++tutorialPages;
        return Reach(stage + "_away", 30s, [&] {
            // Twice, a moment apart, as above.
            if (TutorialOver() || (gone() && (std::this_thread::sleep_for(Paced(60ms)), gone())))
                return true;
            if (longPress)
                program->LongPressAt(x, y, Paced(kHeldOn));
            else
                program->HeldClickAt(x, y);
            WaitFor(Paced(400ms), gone, 20ms);
            return false;
        });
    }

    // What the going of a page brings, seen in a frame without a page.
    // A hint laid on the lone card: the right click's after the second page,
    // the hover's after the third. It lies where the card was when laid
    // (the card may still have been on its way in).
    std::function<bool(const Frame&)> HintLaid(const char* picture, Point size) const
    {
        return [this, picture, size](const Frame& frame) {
            for (float dx = -60.0f; dx <= 90.0f; dx += 6.0f)
                if (ShowsPicture(*program, frame, picture, {LoneSlot().x + dx, kSlotY}, size))
                    return true;
            return false;
        };
    }
    // Energy past what pays for the fire ball: the orb after its cost has
    // begun to fill (an orb fills from the bottom; the bar reads whole
    // orbs badly, the last one looks full a little before it is). The fifth
    // page comes the moment the cost is paid.
    std::function<bool(const Frame&)> FireBallPaid() const
    {
        return [this](const Frame& frame) {
            return OrbBegun(frame, kCards[static_cast<std::size_t>(CardIndex("Fire Ball"))].cost);
        };
    }
    // The card a page's going deals.
    std::function<bool(const Frame&)> Dealt(const std::string& name) const
    {
        return [this, name](const Frame& frame) { return LoneCard(frame, name).has_value(); };
    }
    // The full hand the last page's going deals.
    std::function<bool(const Frame&)> HandDealt() const
    {
        return [this](const Frame& frame) { return Hand(frame).size() > 1; };
    }

    // What the player sees of the tutorial's board. Its enemies show their
    // red tunics in shorter patches than the levels' (the axe arm crosses
    // them), so shorter runs of it count: three cells, or two when no enemy
    // shows three (a fallen one lies in a patch two cells high, and keeps no
    // health panel, but a living unit's may stand near). Flame ground's
    // tongues make short gold edges of their own: a panel's edge is longer.
    Sight TutorialLook()
    {
        Sight sight;
        CountLook();
        sight.frame = display->Grab();
        const Frame& frame = sight.frame;
        sight.title = TitleShown(frame);
        sight.energy = Energy(frame);
        sight.hand = Hand(frame);
        std::vector<std::array<int, 3>> panels = PanelEdges(frame);
        std::erase_if(panels, [](const std::array<int, 3>& edge) { return edge[2] - edge[1] + 1 < 36; });
        const auto tunic = [](const Rgb& c) {
            return c[0] >= 170 && c[0] <= 215 && c[1] >= 30 && c[1] <= 50 && c[2] >= 30 && c[2] <= 50 &&
                   std::abs(c[1] - c[2]) <= 6;
        };
        sight.enemies = Living(Blobs(frame, tunic, 3), panels);
        if (sight.enemies.empty())
            sight.enemies = Living(Blobs(frame, tunic, 2), panels);
        sight.allies = Living(
            Blobs(frame, [](const Rgb& c) { return c[2] >= 170 && c[0] < 100 && c[1] >= 70 && c[1] < 170; }, 2),
            panels);
        // The allies' health, for the heals of the level played out after
        // the pages; where they stand stays as their clothes show it.
        const auto healthPanels = AllPanels(frame);
        for (Blob& ally : sight.allies)
            if (const Panel* panel = PanelOf(ally, healthPanels, true))
                ally.health = panel->health;
        return sight;
    }

    static int CardIndex(const std::string& name)
    {
        for (std::size_t k = 0; k < kCardCount; ++k)
            if (name == kCards[k].name)
                return static_cast<int>(k);
        return -1;
    }

    // The tutorial deals one card at a time: the hand's only slot.
    static Point LoneSlot() { return {(kSlotSpacing - kCentringOffset) * -0.5f + kBaseX, kSlotY}; }

    // Where the lone card shows when it is the named one: the middle of the
    // places round its slot where its picture is made out (a dealt card
    // glides in from the side a while).
    std::optional<std::pair<int, int>> LoneCard(const Frame& frame, const std::string& name) const
    {
        const int card = CardIndex(name);
        std::optional<float> first, last;
        for (float dx = -60.0f; dx <= 90.0f; dx += 6.0f)
            if (CardAt(frame, {LoneSlot().x + dx, kSlotY}) == card) {
                first = first.value_or(dx);
                last = dx;
            }
        if (!first)
            return std::nullopt;
        return Screen({LoneSlot().x + (*first + *last) / 2, kSlotY});
    }

    // Drags the lone card to where the aim says, once it is in the hand and
    // paid for, until the page its play brings shows. A drag the game refuses
    // leaves the energy as it was and is tried again with the next aim.
    bool PlayForPage(const std::string& stage, const std::string& name,
                     const std::function<std::optional<std::pair<int, int>>(const Sight&, int)>& aim,
                     std::chrono::seconds limit)
    {
        // When the energy last fell after a drag: the card was taken, unless
        // what hid an orb was the card on its way back to the hand, and no
        // page comes.
        std::optional<Clock::time_point> taken;
        // Drops the game refused, and when: what lies there (a fallen body
        // beside a living unit's panel) is not aimed at again for a while.
        std::vector<std::pair<std::pair<int, int>, Clock::time_point>> refused;
        const auto refusedBefore = [&](std::pair<int, int> at) {
            return std::any_of(refused.begin(), refused.end(), [&](const auto& drop) {
                return std::abs(drop.first.first - at.first) < 30 && std::abs(drop.first.second - at.second) < 30 &&
                       Clock::now() < drop.second + 20s;
            });
        };
        int attempt = 0, looks = 0;
        if (TutorialOver())
            return true;
        return Reach(stage, limit, [&] {
            if (TutorialOver() || PageShown(display->Grab()))
                return true;
            if (taken && Clock::now() < *taken + 6s)
                return false;
            const Sight sight = TutorialLook();
            const auto card = sight.energy >= kCards[static_cast<std::size_t>(CardIndex(name))].cost
                                  ? LoneCard(sight.frame, name)
                                  : std::nullopt;
            std::optional<std::pair<int, int>> target;
            for (int k = 0; card && k < 8 && !target; ++k) {
                const auto aimed = aim(sight, attempt + k);
                if (!aimed)
                    break;
                if (!refusedBefore(*aimed)) {
                    target = aimed;
                    attempt += k;
                }
            }
            if (!target) {
                if (looks++ % 20 == 0)
                    std::cout << "  waiting for " << name << ": energy " << sight.energy << ", hand" << HandNames(sight)
                              << ", " << sight.enemies.size() << " enemies, " << sight.allies.size() << " allies"
                              << std::endl;
                Watch(Paced(100ms));
                return false;
            }
            std::cout << "  " << name << " to " << target->first << "," << target->second << " (try " << attempt
                      << ", energy " << sight.energy << ", " << sight.enemies.size() << " enemies, "
                      << sight.allies.size() << " allies)" << std::endl;
            KeepFrame(stage + "_try" + std::to_string(attempt), sight.frame);
            ++attempt;
            program->DragAt(card->first, card->second, target->first, target->second);
            AwayPointer();
            // A taken card costs its energy at once; its page follows once it
            // has flown.
            taken.reset();
            const bool answered = WaitFor(Paced(2s), [&] {
                const Frame frame = display->Grab();
                if (Energy(frame) < sight.energy)
                    taken = Clock::now();
                return taken || PageShown(frame);
            });
            if (!answered)
                refused.emplace_back(*target, Clock::now());
            return false;
        });
    }

    // Where a unit stands, as a tile of the tutorial's board (128 x 80 view
    // units, the first at -1856, -280): a unit's middle is 90 above its tile
    // and its clothes some 15 above that (a soldier's tunic, which stands in
    // his picking box, round its middle).
    static std::pair<int, int> TileOf(Point clothes)
    {
        return {static_cast<int>(std::lround((clothes.x + 1856.0f) / 128.0f)),
                static_cast<int>(std::lround((clothes.y - 105.0f + 280.0f) / 80.0f))};
    }
    static Point TileMiddle(std::pair<int, int> tile)
    {
        return {-1856.0f + 128.0f * static_cast<float>(tile.first), -280.0f + 80.0f * static_cast<float>(tile.second)};
    }
    static constexpr int kTutorialRows = 8;
    static constexpr int kTutorialLastColumnInView = 21;
    // On the board and whole in the view.
    static bool InView(std::pair<int, int> tile)
    {
        return tile.second >= 0 && tile.second < kTutorialRows && std::fabs(TileMiddle(tile).x) <= 900.0f;
    }

    // The enemies, the nearest the player's units first.
    static std::vector<const Blob*> EnemiesByDistance(const Sight& sight)
    {
        std::vector<std::pair<double, const Blob*>> found;
        for (const Blob& enemy : sight.enemies) {
            double distance = std::numeric_limits<double>::max();
            for (const Blob& ally : sight.allies)
                distance = std::min(distance, std::hypot(enemy.x - ally.x, enemy.y - ally.y));
            found.emplace_back(distance, &enemy);
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<const Blob*> enemies;
        for (const auto& [distance, enemy] : found)
            enemies.push_back(enemy);
        return enemies;
    }

    // The middle of a unit's picking box: where its panel or body placed
    // it, or some 15 view units above the middle of its clothes.
    Blob BoxOf(Blob unit) const
    {
        if (!unit.placed)
            unit.y -= 15 * program->Height() / 1080;
        return unit;
    }

    // A point of a unit's picking box clear of the others' boxes; none when
    // they cover it all.
    std::optional<std::pair<int, int>> ClearOf(const Blob& unit, const std::vector<Blob>& others) const
    {
        std::vector<Blob> boxes;
        for (const Blob& other : others)
            boxes.push_back(BoxOf(other));
        return ClearPoint(BoxOf(unit), boxes);
    }

    // An aim at a unit's picking box, clear of the others' boxes when it can be.
    std::pair<int, int> AtUnit(const Blob& unit, const std::vector<Blob>& others) const
    {
        const Blob box = BoxOf(unit);
        return ClearOf(unit, others).value_or(std::pair{box.x, box.y});
    }

    // An aim at an enemy for a card the game takes only when the drop is on
    // one: the nearest first, the next one on the next try (what looked like
    // an enemy may have fallen, or moved).
    std::optional<std::pair<int, int>> AtEnemy(const Sight& sight, int attempt) const
    {
        const std::vector<const Blob*> enemies = EnemiesByDistance(sight);
        if (enemies.empty())
            return std::nullopt;
        return AtUnit(*enemies[static_cast<std::size_t>(attempt) % enemies.size()], sight.allies);
    }

    // A free tile of the view for a wall, in the enemies' way: some steps in
    // front of the enemy nearest the player's units on its row, else (no
    // enemy in sight yet) some steps in front of the foremost of the
    // player's units; another each try, as units walk onto the one chosen.
    std::optional<std::pair<int, int>> WallAim(const Sight& sight, int attempt) const
    {
        std::vector<std::pair<int, int>> taken, candidates;
        for (const auto* side : {&sight.enemies, &sight.allies})
            for (const Blob& unit : *side)
                taken.push_back(TileOf(ViewOf(unit.x, unit.y)));
        const std::vector<const Blob*> enemies = EnemiesByDistance(sight);
        if (!enemies.empty()) {
            const auto [column, row] = TileOf(ViewOf(enemies.front()->x, enemies.front()->y));
            for (int k = 2; k <= 8; ++k)
                candidates.emplace_back(column - k, row);
        }
        if (const auto foremost = std::max_element(sight.allies.begin(), sight.allies.end(),
                                                   [](const Blob& a, const Blob& b) { return a.x < b.x; });
            foremost != sight.allies.end()) {
            const auto [column, row] = TileOf(ViewOf(foremost->x, foremost->y));
            for (int k = 2; k <= 6; ++k)
                candidates.emplace_back(column + k, row);
        }
        std::erase_if(candidates, [&](const std::pair<int, int>& tile) {
            return !InView(tile) || std::find(taken.begin(), taken.end(), tile) != taken.end();
        });
        if (candidates.empty())
            return std::nullopt;
        return Screen(TileMiddle(candidates[static_cast<std::size_t>(attempt) % candidates.size()]));
    }

    // Flame ground burns whoever stands in it: under the enemy farthest from
    // the player's units (the next farthest on the next try), else (no enemy
    // in sight) on the view's last column where they come from, on the row
    // farthest from the player's units.
    std::optional<std::pair<int, int>> FlameAim(const Sight& sight, int attempt) const
    {
        std::vector<std::pair<int, int>> candidates;
        const std::vector<const Blob*> enemies = EnemiesByDistance(sight);
        for (auto enemy = enemies.rbegin(); enemy != enemies.rend(); ++enemy)
            candidates.push_back(TileOf(ViewOf((*enemy)->x, (*enemy)->y)));
        if (candidates.empty()) {
            int farthestRow = 0, farthest = -1;
            for (int row = 0; row < kTutorialRows; ++row) {
                int distance = kTutorialRows;
                for (const Blob& ally : sight.allies)
                    distance = std::min(distance, std::abs(TileOf(ViewOf(ally.x, ally.y)).second - row));
                if (distance > farthest) {
                    farthest = distance;
                    farthestRow = row;
                }
            }
            candidates.emplace_back(kTutorialLastColumnInView, farthestRow);
        }
        std::erase_if(candidates, [](const std::pair<int, int>& tile) { return !InView(tile); });
        if (candidates.empty())
            return std::nullopt;
        return Screen(TileMiddle(candidates[static_cast<std::size_t>(attempt) % candidates.size()]));
    }

    // Plays the tutorial from its chapter card to the win, page by page as
    // its script asks: the right click and the hover on the fire ball, the
    // fire ball on the enemy, the heal on the warrior, a wall in the enemies'
    // way, flame ground under an enemy away from the player's units, the
    // snipe; then the level with the full hand. The scene it gave way to.
    std::optional<std::string> PlayTutorial(const std::string& stage)
    {
        constexpr const char* scene = "Tutorial2.scene";
        tutorialPages = 0;
        tutorialPagesUnseen = 0;
        if (!DismissTitle(stage + "_title", scene))
            return std::nullopt;
        // The fire ball is dealt, the first page follows and the second
        // comes with its going: it asks for a right click on the card, and
        // its going lays the right click's hint on the card (the sizes the
        // tutorial gives its hints).
        const auto rightClickHint = HintLaid(TutorialSystem::kRightClickHint, {123.0f, 79.0f});
        if (!NextPage(stage + "_T1", 60s, rightClickHint, holdOn) || !NextPage(stage + "_T2", 30s, rightClickHint))
            return std::nullopt;
        // The card pulses under a hint picture: where it is made out, else its slot.
        const auto fireBall = [&] { return LoneCard(display->Grab(), "Fire Ball").value_or(Screen(LoneSlot())); };
        const auto [cardX, cardY] = fireBall();
        // The information box: a box of its picture wider than a page.
        const Rgb box = PictureCentre("Resources\\UI\\Tooltip.png");
        const auto infoBox = [&] {
            const Frame frame = display->Grab();
            return program->Shows({400.0f, 0.0f}, box, 30) && !PageShown(frame);
        };
        if (!Reach(stage + "_information_box", 60s, [&] {
                if (infoBox())
                    return true;
                program->HeldClickAt(cardX, cardY, 3);
                WaitFor(Paced(1500ms), infoBox);
                return infoBox();
            }))
            return std::nullopt;
        KeepFrame(stage + "_information_box", display->Grab());
        // Any left press closes it, and the third page asks for a hover.
        const auto [closeX, closeY] = Screen({0.0f, 450.0f});
        if (!Reach(stage + "_information_box_closed", 30s, [&] {
                if (!infoBox())
                    return true;
                if (holdOn)
                    program->LongPressAt(closeX, closeY, Paced(kHeldOn));
                else
                    program->HeldClickAt(closeX, closeY);
                WaitFor(Paced(1s), [&] { return !infoBox(); });
                return false;
            }))
            return std::nullopt;
        if (!NextPage(stage + "_T3", 30s, HintLaid(TutorialSystem::kHoverHint, {123.0f, 100.0f})))
            return std::nullopt;
        // The pointer rests on the card until its tool tip shows: the fourth
        // page. The card is looked for again while no page comes.
        if (!Reach(stage + "_hover", 60s, [&] {
                const auto [hoverX, hoverY] = fireBall();
                program->MovePointerTo(hoverX, hoverY);
                WaitFor(Paced(4s), [&] { return PageShown(display->Grab()); });
                return PageShown(display->Grab());
            }))
            return std::nullopt;
        // Its going lets the energy fill until it pays for the fire ball:
        // the fifth page.
        if (!NextPage(stage + "_T4", 30s, FireBallPaid()) || !NextPage(stage + "_T5", 60s, FireBallPaid()))
            return std::nullopt;
        // The fire ball onto the enemy; the sixth page once it has flown.
        const auto atEnemy = [&](const Sight& sight, int attempt) { return AtEnemy(sight, attempt); };
        if (!PlayForPage(stage + "_fire_ball", "Fire Ball", atEnemy, 60s))
            return std::nullopt;
        // The board runs until the warrior has felled the enemy: the seventh
        // page, whose going deals the heal.
        if (!NextPage(stage + "_T6", 30s, Dealt("Heal")) || !NextPage(stage + "_T7", 120s, Dealt("Heal")))
            return std::nullopt;
        const Point warriorAt{-320.0f, 130.0f};
        if (!PlayForPage(stage + "_heal", "Heal",
                         [&](const Sight& sight, int) -> std::optional<std::pair<int, int>> {
                             const Blob* warrior = nullptr;
                             const auto [wx, wy] = Screen(warriorAt);
                             for (const Blob& ally : sight.allies)
                                 if (!warrior || std::hypot(ally.x - wx, ally.y - wy) <
                                                     std::hypot(warrior->x - wx, warrior->y - wy))
                                     warrior = &ally;
                             if (!warrior)
                                 return std::nullopt;
                             return AtUnit(*warrior, sight.enemies);
                         },
                         60s))
            return std::nullopt;
        // The eighth page wakes the ranger; the ninth follows, and the tenth
        // with its going, which deals the wall.
        const auto rockWall = Dealt("Rock Wall");
        if (!NextPage(stage + "_T8", 30s, rockWall) || !NextPage(stage + "_T9", 60s, rockWall, holdOn) ||
            !NextPage(stage + "_T10", 30s, rockWall))
            return std::nullopt;
        // A wall in the enemies' way, then flame ground where they stand.
        if (!PlayForPage(stage + "_rock_wall", "Rock Wall",
                         [&](const Sight& sight, int attempt) { return WallAim(sight, attempt); }, 90s))
            return std::nullopt;
        if (!NextPage(stage + "_T11", 30s, Dealt("Flame Grounds")))
            return std::nullopt;
        if (!PlayForPage(stage + "_flame_grounds", "Flame Grounds",
                         [&](const Sight& sight, int attempt) { return FlameAim(sight, attempt); }, 90s))
            return std::nullopt;
        // The snipe onto the enemy nearest the player's units.
        if (!NextPage(stage + "_T12", 30s, Dealt("Snipe")))
            return std::nullopt;
        if (!PlayForPage(stage + "_snipe", "Snipe", atEnemy, 90s))
            return std::nullopt;
        // The last page deals the full hand; the level is played out with it.
        if (!NextPage(stage + "_T13", 30s, HandDealt()))
            return std::nullopt;
        // The hand is dealt afresh: looked at once the cards have glided in.
        WaitFor(10s, [&] { return Hand(display->Grab()).size() == 5; });
        int plays = 0;
        const bool ended = Reach(stage + "_play", 900s, [&] {
            if (!program->InScene(scene))
                return true;
            const Sight sight = TutorialLook();
            if (PlayOnce(sight)) {
                ++plays;
            } else if (sight.enemies.empty() && CanStrike(sight)) {
                // The player's units meet the enemies at the right edge: the
                // middle button drags the view right a moment (it comes back
                // by itself).
                const int y = program->Top() + program->Height() / 3;
                program->DragAt(program->Left() + program->Width() / 4, y, program->Left() + program->Width() * 3 / 4, y,
                                2, 3);
                AwayPointer();
                if (PlayOnce(TutorialLook()))
                    ++plays;
            }
            Watch(Paced(150ms));
            return false;
        });
        std::cout << stage << ": " << plays << " cards played after the pages" << std::endl;
        PrintPace(stage);
        if (!ended)
            return std::nullopt;
        return program->CurrentScene();
    }

    // Something the run could not finish, said in its output and the test's
    // properties; the run goes on.
    void Unfinished(const std::string& what)
    {
        std::cout << "UNFINISHED: " << what << std::endl;
        RecordProperty("unfinished", what);
    }

    // Whether a played level ended in its win; anything else fails the stage.
    bool Won(const std::string& stage, const std::string& level, const std::string& end, const std::string& win)
    {
        if (end == win)
            return true;
        Failed(stage, level + (end == kLoseScene ? " was lost" : " gave way to " + end));
        return false;
    }

    // ---- reading the level's frame -------------------------------------

    std::pair<int, int> Screen(Point at) const { return program->ScreenOf(at); }

    // The level's chapter card (a dark blue picture over the black board):
    // both lower corners of the screen show it.
    bool TitleShown(const Frame& frame) const
    {
        const auto lit = [&](int x, int y) {
            const Rgb c = frame.At(x, y);
            return c[2] >= 15 && c[2] > c[0];
        };
        const int bottom = program->Top() + program->Height() * 500 / 720;
        return lit(program->Left() + program->Width() * 60 / 1280, bottom) &&
               lit(program->Left() + program->Width() * 1220 / 1280, bottom);
    }

    // The energy bar's orbs: a filled one is light blue.
    int Energy(const Frame& frame) const
    {
        int energy = 0;
        for (int i = 0; i < 10; ++i) {
            const auto [x, y] = Screen({-65.0f + 33.0f * static_cast<float>(i), -324.0f});
            const Rgb c = frame.At(x, y);
            if (c[2] >= 200 && c[0] >= 100 && c[0] < 200)
                ++energy;
            else
                break;
        }
        return energy;
    }

    // Whether the orb of that index (from 0) has begun to fill: its lowest
    // part, a little above the rim, is blue.
    bool OrbBegun(const Frame& frame, int index) const
    {
        const auto [x, y] = Screen({-65.0f + 33.0f * static_cast<float>(index), -324.0f});
        return frame.At(x, y + 6 * program->Height() / 720)[2] >= 150;
    }

    // The card a slot shows, or -1: the picture nearest what the screen shows
    // there, when it is near enough.
    int CardAt(const Frame& frame, Point slot) const
    {
        const auto& samples = CardSamples();
        int best = -1;
        long bestScore = std::numeric_limits<long>::max();
        for (std::size_t k = 0; k < kCardCount; ++k) {
            if (!samples[k].valid)
                continue;
            long score = 0;
            for (int j = 0; j < kGridRows; ++j)
                for (int i = 0; i < kGridColumns; ++i) {
                    const Point p{slot.x + (GridU(i) - 0.5f) * kCardWidth, slot.y + (0.5f - GridV(j)) * kCardHeight};
                    const auto [x, y] = Screen(p);
                    Rgb c{0, 0, 0};
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const Rgb v = frame.At(x + dx, y + dy);
                            for (std::size_t ch = 0; ch < 3; ++ch)
                                c[ch] += v[ch];
                        }
                    for (int& v : c)
                        v /= 9;
                    const Rgb& e = samples[k].at[static_cast<std::size_t>(j * kGridColumns + i)];
                    for (std::size_t ch = 0; ch < 3; ++ch)
                        score += std::abs(c[ch] - e[ch]);
                }
            if (score < bestScore) {
                bestScore = score;
                best = static_cast<int>(k);
            }
        }
        // On average within 40 a channel.
        return bestScore <= 40L * 3 * kGridColumns * kGridRows ? best : -1;
    }

    // The hand: the largest row of docked cards that all match a picture.
    std::vector<std::pair<int, Point>> Hand(const Frame& frame) const
    {
        for (int n = 7; n >= 1; --n) {
            std::vector<std::pair<int, Point>> hand;
            const float base = (static_cast<float>(n) * kSlotSpacing - kCentringOffset) * -0.5f + kBaseX;
            for (int i = 0; i < n; ++i) {
                const Point slot{base + static_cast<float>(i) * kSlotSpacing, kSlotY};
                const int card = CardAt(frame, slot);
                if (card < 0)
                    break;
                hand.emplace_back(card, slot);
            }
            if (static_cast<int>(hand.size()) == n)
                return hand;
        }
        return {};
    }

    // Standing units by the colour of their clothes (the enemies' red, the
    // allies' blue) over the board above the energy bar: a column of cells
    // holding the colour that is tall enough for a body standing up (the
    // fallen lie flat and stay on the board). Runs near one another are one
    // unit, found at its richest run's middle.
    std::vector<Blob> Blobs(const Frame& frame, const std::function<bool(const Rgb&)>& colour, int tallCells) const
    {
        constexpr int cell = 12;
        const int top = program->Top() + 40, bottom = program->Top() + program->Height() * 540 / 720;
        const int left = program->Left(), right = program->Left() + program->Width();
        const int columns = (right - left) / cell, rows = (bottom - top) / cell;
        std::vector<int> count(static_cast<std::size_t>(columns * rows), 0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                for (int y = 0; y < cell; y += 2)
                    for (int x = 0; x < cell; x += 2)
                        if (colour(frame.At(left + c * cell + x, top + r * cell + y)))
                            ++count[static_cast<std::size_t>(r * columns + c)];
        std::vector<Blob> runs;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows;) {
                int end = r, total = 0;
                while (end < rows && count[static_cast<std::size_t>(end * columns + c)] >= 4)
                    total += count[static_cast<std::size_t>(end++ * columns + c)];
                if (end - r >= tallCells)
                    runs.push_back({left + c * cell + cell / 2, top + (r + end) * cell / 2, total});
                r = end + 1;
            }
        std::sort(runs.begin(), runs.end(), [](const Blob& a, const Blob& b) { return a.pixels > b.pixels; });
        std::vector<Blob> units;
        for (const Blob& run : runs) {
            bool known = false;
            for (Blob& unit : units)
                if (std::abs(unit.x - run.x) < 45 && std::abs(unit.y - run.y) < 70) {
                    unit.pixels += run.pixels;
                    known = true;
                }
            if (!known)
                units.push_back(run);
        }
        return units;
    }

    // The units' health panels: upright gold-edged boxes beside every living
    // unit (the fallen lose theirs). Their edges, as (column, top, bottom).
    std::vector<std::array<int, 3>> PanelEdges(const Frame& frame) const
    {
        std::vector<std::array<int, 3>> edges;
        const int top = program->Top() + 20, bottom = program->Top() + program->Height() * 540 / 720;
        for (int x = program->Left(); x < program->Left() + program->Width(); ++x) {
            int run = 0;
            for (int y = top; y <= bottom; ++y) {
                const Rgb c = frame.At(x, y);
                const bool gold = y < bottom && c[0] >= 190 && c[1] >= 150 && c[1] <= 215 && c[2] >= 40 && c[2] <= 130;
                if (gold) {
                    ++run;
                } else {
                    if (run >= 24)
                        edges.push_back({x, y - run, y - 1});
                    run = 0;
                }
            }
        }
        return edges;
    }

    // The panels' edges read from inside: a panel's energy column is a
    // narrow dark blue run from its top down to its class icon, seen through
    // the frame's window. Its gold
    // edges are one pixel wide and come and go as the unit moves by parts of
    // a pixel (and a unit's picture is drawn over its own panel), while the
    // column stays. Each group of such runs side by side gives the panel's
    // left edge (found by what shows of its gold, or else by the common
    // width from the run's right end), top and bottom, as PanelEdges does.
    std::vector<std::array<int, 3>> InteriorEdges(const Frame& frame) const
    {
        const auto scaled = [&](int pixels) { return pixels * program->Height() / 720; };
        const auto energyBlue = [](const Rgb& c) {
            return c[0] <= 24 && c[2] >= 26 && c[2] <= 64 && c[2] - c[1] >= 14 && c[2] - c[1] <= 40 &&
                   c[1] - c[0] >= 3 && c[1] - c[0] <= 12;
        };
        const auto goldish = [](const Rgb& c) {
            return c[0] >= 120 && c[1] * 4 >= c[0] * 3 && c[1] * 10 <= c[0] * 9 && c[2] * 20 <= c[0] * 9;
        };
        const int top = program->Top() + 20, bottom = program->Top() + program->Height() * 540 / 720;
        const int shortest = scaled(22), longest = scaled(60);
        struct Group {
            int x0, x1, top, bottom, columns;
        };
        std::vector<Group> groups;
        const auto add = [&](int x, int from, int to) {
            if (to - from + 1 < shortest || to - from + 1 > longest)
                return;
            for (Group& group : groups)
                if (x > group.x1 && x - group.x1 <= scaled(5) && from <= group.bottom && to >= group.top) {
                    group.x1 = x;
                    group.top = std::min(group.top, from);
                    group.bottom = std::max(group.bottom, to);
                    ++group.columns;
                    return;
                }
            groups.push_back({x, x, from, to, 1});
        };
        for (int x = program->Left(); x < program->Left() + program->Width(); ++x) {
            // A run goes on across a gap of up to three rows: a bolt or a
            // blade crossing the column does not cut it.
            std::optional<int> from;
            int last = 0;
            for (int y = top; y < bottom; ++y) {
                if (!energyBlue(frame.At(x, y)))
                    continue;
                if (!from || y - last > 3) {
                    if (from)
                        add(x, *from, last);
                    from = y;
                }
                last = y;
            }
            if (from)
                add(x, *from, last);
        }
        std::vector<std::array<int, 3>> edges;
        for (const Group& group : groups) {
            if (group.columns < 3)
                continue;
            int left = group.x1 - scaled(14);
            for (int x = group.x0 - 1; x > group.x1 - scaled(21); --x) {
                int gold = 0;
                for (int y = group.top + scaled(2); y <= group.top + scaled(30); ++y)
                    gold += goldish(frame.At(x, y)) ? 1 : 0;
                if (gold >= 4) {
                    left = x;
                    break;
                }
            }
            edges.push_back({left, group.top, group.top + scaled(46)});
        }
        return edges;
    }

    // The panels whose left edge is among the edges: inside it, a column of
    // the health bar (bright green or red fill below the dark empty part)
    // beside the dark blue column of the energy bar. The health column is read where it
    // shows most fill: it is narrower in a panel drawn wider.
    std::vector<Panel> Panels(const Frame& frame, const std::vector<std::array<int, 3>>& edges) const
    {
        const auto scaled = [&](int pixels) { return pixels * program->Height() / 720; };
        const int fullBar = scaled(32); // rows of a full health bar
        std::vector<Panel> panels;
        for (const auto& edge : edges) {
            const int left = edge[0], top = edge[1];
            if (std::any_of(panels.begin(), panels.end(), [&](const Panel& p) {
                    return std::abs(p.left - left) < scaled(6) && std::abs(p.top - top) < scaled(6);
                }))
                continue;
            int green = 0, red = 0, energyBack = 0;
            for (int column = scaled(3); column <= scaled(6); ++column) {
                int greenHere = 0, redHere = 0;
                for (int y = top + scaled(2); y <= top + scaled(38); ++y) {
                    const Rgb c = frame.At(left + column, y);
                    // Far from the board's grass and the units' clothes.
                    if (c[1] >= 100 && c[1] - c[0] >= 60 && c[1] - c[2] >= 40)
                        ++greenHere;
                    else if (c[0] >= 150 && c[0] - c[1] >= 70 && c[0] - c[2] >= 70)
                        ++redHere;
                }
                green = std::max(green, greenHere);
                red = std::max(red, redHere);
            }
            for (int y = top + scaled(2); y <= top + scaled(38); ++y) {
                const Rgb e = frame.At(left + scaled(11), y);
                if (std::max({e[0], e[1], e[2]}) <= 80 && e[2] - e[0] >= 8)
                    ++energyBack;
            }
            if (energyBack < fullBar / 3)
                continue;
            // Any green makes the bar a player's; a bar with no fill at all
            // is of a unit about to fall, of either side.
            Panel panel;
            panel.left = left;
            panel.top = top;
            panel.ally = green >= 2;
            panel.eitherSide = green + red == 0;
            panel.health = std::min(1.0f, static_cast<float>(panel.ally ? green : red) / static_cast<float>(fullBar));
            panels.push_back(panel);
        }
        return panels;
    }

    // The panels a frame shows, found by their gold edges and from inside.
    std::vector<Panel> AllPanels(const Frame& frame) const
    {
        std::vector<std::array<int, 3>> edges = PanelEdges(frame);
        const auto inner = InteriorEdges(frame);
        edges.insert(edges.end(), inner.begin(), inner.end());
        return Panels(frame, edges);
    }

    // Where the unit whose panel it is stands: the middle of its picking box,
    // right of the panel for the player's units, left of it for the enemies.
    std::pair<int, int> UnitOf(const Panel& panel, bool ally) const
    {
        const int scale = program->Height();
        return {panel.left + (ally ? 48 : -32) * scale / 720, panel.top + 60 * scale / 720};
    }

    // Blobs with a health panel beside them.
    static std::vector<Blob> Living(const std::vector<Blob>& blobs, const std::vector<std::array<int, 3>>& panels)
    {
        std::vector<Blob> living;
        for (const Blob& blob : blobs)
            for (const auto& panel : panels)
                if (std::abs(panel[0] - blob.x) <= 70 && panel[2] >= blob.y - 120 && panel[1] <= blob.y + 40) {
                    living.push_back(blob);
                    break;
                }
        return living;
    }

    // The panel of its side (or of an empty bar) nearest a unit's clothes,
    // if one stands where the unit's would.
    static const Panel* PanelOf(const Blob& blob, const std::vector<Panel>& panels, bool allies)
    {
        const Panel* nearest = nullptr;
        for (const Panel& panel : panels)
            if ((panel.ally == allies || panel.eitherSide) && std::abs(panel.left - blob.x) <= 70 &&
                panel.top <= blob.y + 40 && panel.top >= blob.y - 170 &&
                (!nearest || std::hypot(panel.left - blob.x, panel.top - blob.y) <
                                 std::hypot(nearest->left - blob.x, nearest->top - blob.y)))
                nearest = &panel;
        return nearest;
    }

    // Blobs with a health panel beside them. One that a panel of its side is
    // read for is placed by the panel, which stands still on the unit, and
    // has the health it shows; blobs of one unit are one.
    std::vector<Blob> Living(const std::vector<Blob>& blobs, const std::vector<std::array<int, 3>>& edges,
                             const std::vector<Panel>& panels, bool allies) const
    {
        std::vector<Blob> living;
        for (const Blob& blob : blobs)
            for (const auto& edge : edges)
                if (std::abs(edge[0] - blob.x) <= 70 && edge[2] >= blob.y - 120 && edge[1] <= blob.y + 40) {
                    Blob unit = blob;
                    if (const Panel* nearest = PanelOf(blob, panels, allies)) {
                        unit.health = nearest->health;
                        std::tie(unit.x, unit.y) = UnitOf(*nearest, allies);
                        unit.placed = true;
                    }
                    if (std::none_of(living.begin(), living.end(),
                                     [&](const Blob& known) { return known.x == unit.x && known.y == unit.y; }))
                        living.push_back(unit);
                    break;
                }
        // Clothes inside the box of a unit placed by its panel (a shield held
        // out beside the tunic) are that unit's, not another to aim at.
        std::vector<Blob> placed;
        std::copy_if(living.begin(), living.end(), std::back_inserter(placed), [](const Blob& b) { return b.placed; });
        living.erase(std::remove_if(living.begin(), living.end(),
                                    [&](const Blob& blob) {
                                        return !blob.placed &&
                                               std::any_of(placed.begin(), placed.end(), [&](const Blob& unit) {
                                                   return std::abs(blob.x - unit.x) <= 36 && std::abs(blob.y - unit.y) <= 66;
                                               });
                                    }),
                     living.end());
        return living;
    }

    Sight Look()
    {
        Sight sight;
        sight.at = Clock::now();
        CountLook();
        sight.frame = display->Grab();
        const Frame& frame = sight.frame;
        sight.title = TitleShown(frame);
        sight.energy = Energy(frame);
        sight.hand = Hand(frame);
        sight.panels = AllPanels(frame);
        const auto& panels = sight.panels;
        // A unit stands by a gold edge or by a panel found from inside.
        std::vector<std::array<int, 3>> edges = PanelEdges(frame);
        for (const Panel& panel : panels)
            edges.push_back({panel.left, panel.top, panel.top + program->Height() * 46 / 720});
        const auto enemyBlobs = Blobs(frame,
                                      [](const Rgb& c) {
                                          // The tunics' flat red; the blows' red streaks are warmer.
                                          return c[0] >= 170 && c[0] <= 215 && c[1] >= 30 && c[1] <= 50 &&
                                                 c[2] >= 30 && c[2] <= 50 && std::abs(c[1] - c[2]) <= 6;
                                      },
                                      4);
        sight.enemies = Living(enemyBlobs, edges, panels, false);
        sight.allies = Living(
            Blobs(frame, [](const Rgb& c) { return c[2] >= 170 && c[0] < 100 && c[1] >= 70 && c[1] < 170; }, 2),
            edges, panels, true);
        // Clothes are often hidden in the crowd, a panel seldom: a panel no
        // clothes were matched with stands for its unit.
        const int scale = program->Height();
        for (const Panel& panel : panels) {
            if (panel.eitherSide)
                continue;
            std::vector<Blob>& side = panel.ally ? sight.allies : sight.enemies;
            const auto [x, y] = UnitOf(panel, panel.ally);
            if (std::none_of(side.begin(), side.end(), [&](const Blob& known) { return known.x == x && known.y == y; }))
                side.push_back({x, y, 0, panel.health, true});
        }
        // The bosses have no panel and their own colours: the healer's purple
        // robe, the impaler's deep red trim over dark armour. They are looked
        // for while the boss's bar is up.
        const Rgb bar = frame.At(program->Left() + program->Width() / 2, program->Top() + 28 * scale / 720);
        if (bar[0] >= 150 && bar[1] < 120 && bar[2] < 120) {
            const auto robe = Blobs(frame, [](const Rgb& c) { return Near(c, {74, 36, 104}, 10); }, 3);
            const auto trim = Blobs(frame, [](const Rgb& c) { return Near(c, {136, 20, 24}, 14); }, 2);
            // Below the bar and its name, whose own deep red is not a body;
            // the trim with the armour round it (a fallen rider's blanket
            // has none).
            const auto armoured = [&](const Blob& body) {
                int plates = 0;
                for (int y = body.y - 90; y <= body.y + 90; y += 3)
                    for (int x = body.x - 45; x <= body.x + 45; x += 3)
                        plates += Near(frame.At(x, y), {41, 40, 49}, 5) ? 1 : 0;
                return plates >= 60;
            };
            for (const auto* bosses : {&robe, &trim})
                for (const Blob& boss : *bosses)
                    if (boss.y > program->Top() + 150 * scale / 720 && (bosses == &robe || armoured(boss))) {
                        // Robe and trim lie low on the body; its box is round its middle.
                        sight.enemies.push_back({boss.x, boss.y - 30 * scale / 720, boss.pixels, 1.0f, true});
                        break;
                    }
        }
        return sight;
    }

    // ---- playing a level ------------------------------------------------

    // Opens every chapter with the keypad cheat, pressed again until the
    // overworld shows Level1's node open: a slow step can miss a press.
    bool OpenChapters(const std::string& stage)
    {
        const Point at = NodePoint("Level1");
        const Rgb open = PictureCentre(OverworldSystem::kNodeTexture);
        return Reach(stage, 60s, [&] {
            if (program->Shows(at, open, 24))
                return true;
            program->Key("KP_2");
            std::this_thread::sleep_for(Paced(300ms));
            return false;
        });
    }

    // Puts the chapter card away: a click lifts the level's pause, the card
    // shows, and a click after its wait dismisses it.
    bool DismissTitle(const std::string& stage, const std::string& scene)
    {
        bool seen = false;
        const auto [cx, cy] = Screen({0.0f, 100.0f});
        return Reach(stage, 120s, [&] {
            if (!program->InScene(scene))
                return true; // the level already ended; the caller sees where it went
            const Frame frame = display->Grab();
            const bool title = TitleShown(frame);
            if (title)
                KeepScreen("level_opening", frame);
            seen = seen || title;
            if (seen && !title)
                return true;
            program->HeldClickAt(cx, cy);
            AwayPointer();
            Watch(Paced(500ms));
            return false;
        });
    }

    static std::string HandNames(const Sight& sight)
    {
        std::string names;
        for (const auto& card : sight.hand)
            names += std::string(" ") + kCards[static_cast<std::size_t>(card.first)].name;
        return names;
    }

    // The allies' health in percent, as their panels show it.
    static std::string Healths(const Sight& sight)
    {
        std::string healths;
        for (const Blob& ally : sight.allies)
            healths += " " + std::to_string(static_cast<int>(ally.health * 100.0f)) + "%";
        return healths;
    }

    // A point on the unit (its picking box is about 66 x 120 pixels round
    // its middle, which its clothes mark) outside every other unit's box;
    // none when the others cover it all.
    static std::optional<std::pair<int, int>> ClearPoint(const Blob& unit, const std::vector<Blob>& others)
    {
        std::optional<std::pair<int, int>> best;
        int bestShift = 0;
        for (int dy = -40; dy <= 40; dy += 10)
            for (int dx = -16; dx <= 16; dx += 8) {
                const int x = unit.x + dx, y = unit.y + dy;
                int margin = 1000;
                for (const Blob& other : others)
                    margin = std::min(margin, std::max(std::abs(x - other.x) - 36, std::abs(y - other.y) - 66));
                const int shift = std::abs(dx) + std::abs(dy);
                if (margin >= 8 && (!best || shift < bestShift)) {
                    best = std::pair{x, y};
                    bestShift = shift;
                }
            }
        return best;
    }

    // ---- the program's pace ---------------------------------------------
    //
    // A slower machine gives the program fewer frames a second: what the
    // player sees is older when it acts, a drop lands later, and a press must
    // last longer to span a frame. Between its moves the player watches the
    // screen and times the frames it sees come; its waits, its holds and its
    // aim ahead stretch by what it measures. The measure only stretches: no
    // step waits for a frame to come at a given time.

    // The frame time the player's waits and holds were set for: a program
    // drawing at least this often needs them no longer.
    static constexpr double kBriskFrame = 1.0 / 30.0;
    // How far they stretch at most.
    static constexpr double kSlowestPace = 4.0;
    // Intervals between frames kept for the measure; longer ones are a still
    // screen, not the program's pace.
    static constexpr std::size_t kIntervals = 32;
    static constexpr double kStillScreen = 1.0;

    // A grid of pixels over the window folded into one number: during a
    // battle it changes with nearly every frame drawn (the units never stand
    // quite still).
    std::uint64_t Glance() const
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (int j = 0; j < 27; ++j)
            for (int i = 0; i < 48; ++i) {
                const Rgb c = display->Pixel(program->Left() + (2 * i + 1) * program->Width() / 96,
                                             program->Top() + (2 * j + 1) * program->Height() / 54);
                for (const int v : c)
                    hash = (hash ^ static_cast<std::uint64_t>(v & 0xff)) * 1099511628211ull;
            }
        return hash;
    }

    // Watches the screen for the span, timing the changes it sees; the frame
    // time is the median of the last intervals between them.
    void Watch(std::chrono::milliseconds span)
    {
        const auto end = Clock::now() + span;
        std::uint64_t shown = Glance();
        std::optional<Clock::time_point> changed;
        while (Clock::now() < end) {
            std::this_thread::sleep_for(3ms);
            const std::uint64_t now = Glance();
            if (now == shown)
                continue;
            const auto at = Clock::now();
            if (changed) {
                const double interval = std::chrono::duration<double>(at - *changed).count();
                if (interval < kStillScreen) {
                    intervals[intervalCount % kIntervals] = interval;
                    ++intervalCount;
                }
            }
            changed = at;
            shown = now;
        }
        if (intervalCount < 8)
            return;
        std::vector<double> known(intervals.begin(),
                                  intervals.begin() + static_cast<std::ptrdiff_t>(std::min(intervalCount, kIntervals)));
        std::nth_element(known.begin(), known.begin() + static_cast<std::ptrdiff_t>(known.size() / 2), known.end());
        frameTime = known[known.size() / 2];
        program->SetHold(Paced(Program::kHold));
    }

    // How much slower than brisk the program draws: 1 at a brisk pace.
    double Pace() const { return std::clamp(frameTime / kBriskFrame, 1.0, kSlowestPace); }

    // A wait stretched by the pace.
    std::chrono::milliseconds Paced(std::chrono::milliseconds wait) const
    {
        return std::chrono::milliseconds(std::lround(static_cast<double>(wait.count()) * Pace()));
    }

    void CountLook()
    {
        lastLook = Clock::now();
        if (looks++ == 0)
            firstLook = lastLook;
    }

    // Says the pace measured so far, and how often the player looked.
    void PrintPace(const std::string& stage) const
    {
        const double lookSpan = std::chrono::duration<double>(lastLook - firstLook).count();
        std::cout << stage << ": the program showed " << std::lround(1.0 / frameTime)
                  << " frames a second, the player looked "
                  << (looks > 1 && lookSpan > 0.0 ? static_cast<double>(looks - 1) / lookSpan : 0.0)
                  << " times a second; waits stretched " << Pace() << " times, holds " << program->Hold().count()
                  << " ms, drops " << std::lround(dropTime * 1000.0) << " ms after the aim" << std::endl;
    }

    // Where a point on a unit of the sight will be when a card dragged now
    // lands: the panels seen again show how far the unit (or, failing its
    // own panel, the view) moved since the sight, a move that goes on at that
    // pace while the card is dragged. The screen shows the board about a
    // frame late, and the drop is seen with the next frame after it: the
    // aim goes a frame further ahead.
    std::pair<int, int> Follow(const Sight& sight, int x, int y) const
    {
        // Two frames after the sight at least, so that the frame seen again
        // is another one.
        const auto twoFrames = sight.at + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(2.0 * frameTime));
        if (Clock::now() < twoFrames)
            std::this_thread::sleep_until(twoFrames);
        const Frame again = display->Grab();
        const double since = std::chrono::duration<double>(Clock::now() - sight.at).count();
        if (sight.panels.empty() || since < 0.02 || again.Empty())
            return {x, y};
        const auto panels = AllPanels(again);
        const int scale = program->Height();
        const Panel* target = nullptr;
        const auto away = [&](const Panel& panel) {
            const auto [ux, uy] = UnitOf(panel, panel.ally);
            return std::hypot(ux - x, uy - y);
        };
        for (const Panel& panel : sight.panels)
            if (away(panel) < 70.0 * scale / 720 && (!target || away(panel) < away(*target)))
                target = &panel;
        std::vector<int> dxs, dys;
        std::optional<std::pair<int, int>> own;
        for (const Panel& before : sight.panels) {
            const Panel* after = nullptr;
            const auto moved = [&](const Panel& p) { return std::hypot(p.left - before.left, p.top - before.top); };
            for (const Panel& panel : panels)
                if (panel.ally == before.ally && moved(panel) < 60.0 * scale / 720 && (!after || moved(panel) < moved(*after)))
                    after = &panel;
            if (!after)
                continue;
            dxs.push_back(after->left - before.left);
            dys.push_back(after->top - before.top);
            if (&before == target)
                own = std::pair{dxs.back(), dys.back()};
        }
        if (dxs.empty())
            return {x, y};
        if (!own) {
            std::nth_element(dxs.begin(), dxs.begin() + static_cast<std::ptrdiff_t>(dxs.size() / 2), dxs.end());
            std::nth_element(dys.begin(), dys.begin() + static_cast<std::ptrdiff_t>(dys.size() / 2), dys.end());
            own = std::pair{dxs[dxs.size() / 2], dys[dys.size() / 2]};
        }
        const double carry = 1.0 + (dropTime + frameTime) / since;
        const int limit = static_cast<int>(150.0 * Pace()) * scale / 720;
        return {x + std::clamp(static_cast<int>(own->first * carry), -limit, limit),
                y + std::clamp(static_cast<int>(own->second * carry), -limit, limit)};
    }

    // The frame with a green cross at a point.
    static Frame Marked(Frame frame, int x, int y)
    {
        for (int d = -8; d <= 8; ++d)
            for (const auto& [mx, my] : {std::pair{x + d, y}, std::pair{x, y + d}})
                if (mx >= 0 && my >= 0 && mx < frame.width && my < frame.height)
                    for (std::size_t ch = 0; ch < 3; ++ch)
                        frame.rgb[(static_cast<std::size_t>(my) * frame.width + mx) * 3 + ch] = ch == 1 ? 255 : 0;
        return frame;
    }

    // How many cards the program has said were picked up so far.
    std::size_t Pickups() const
    {
        const std::string output = program->Output();
        std::size_t n = 0;
        for (std::size_t at = output.find("CardSelected"); at != std::string::npos; at = output.find("CardSelected", at + 1))
            ++n;
        return n;
    }

    // Whether a card aimed at an enemy can be paid for.
    static bool CanStrike(const Sight& sight)
    {
        for (const auto& card : sight.hand) {
            const CardFace& face = kCards[static_cast<std::size_t>(card.first)];
            if (face.aim == Aim::Enemy && face.cost <= sight.energy)
                return true;
        }
        return false;
    }

    // Whether the last card dragged was taken: a taken card costs energy, so
    // the bar shows less than before the drag. A strike or a snipe refused
    // three times in a row (its warrior or ranger has fallen; a single
    // refusal is more often a unit that moved under the drag) is left in the
    // hand a while, longer each time: a fallen unit stays fallen.
    void JudgeLastPlay(const Sight& sight)
    {
        if (lastPlayed < 0)
            return;
        const auto card = static_cast<std::size_t>(lastPlayed);
        const std::string name = kCards[card].name;
        if (sight.energy >= lastEnergy && (name == "Strike" || name == "Snipe")) {
            if (++refusals[card] >= 3) {
                holds[card] = std::min(holds[card] + 1, 6);
                refusedUntil[card] = Clock::now() + holds[card] * 10s;
                refusals[card] = 0;
            }
        } else {
            refusals[card] = 0;
            if (sight.energy < lastEnergy)
                holds[card] = 0;
        }
        lastPlayed = -1;
    }

    bool Refused(int card) const { return Clock::now() < refusedUntil[static_cast<std::size_t>(card)]; }

    // One move of the scripted player; true when a card was dragged.
    bool PlayOnce(const Sight& sight)
    {
        JudgeLastPlay(sight);
        if (sight.hand.empty() || sight.allies.empty())
            return false;
        // The allies' middle, and the enemy nearest it.
        long ax = 0, ay = 0;
        for (const Blob& ally : sight.allies) {
            ax += ally.x;
            ay += ally.y;
        }
        ax /= static_cast<long>(sight.allies.size());
        ay /= static_cast<long>(sight.allies.size());
        // The enemy nearest that middle which can be picked alone: a drop
        // that also lands on an ally's box is refused. Failing that, the nearest.
        std::vector<const Blob*> byDistance;
        for (const Blob& enemy : sight.enemies)
            byDistance.push_back(&enemy);
        std::sort(byDistance.begin(), byDistance.end(), [&](const Blob* a, const Blob* b) {
            return std::hypot(a->x - ax, a->y - ay) < std::hypot(b->x - ax, b->y - ay);
        });
        const Blob* nearest = nullptr;
        std::pair<int, int> enemyAim{};
        for (const Blob* enemy : byDistance)
            if (const auto clear = ClearOf(*enemy, sight.allies)) {
                nearest = enemy;
                enemyAim = *clear;
                break;
            }
        if (!nearest && !byDistance.empty()) {
            nearest = byDistance.front();
            enemyAim = {BoxOf(*nearest).x, BoxOf(*nearest).y};
        }

        const auto drag = [&](const std::pair<int, Point>& card, int aimX, int aimY) {
            int x = aimX, y = aimY;
            std::tie(x, y) = Follow(sight, aimX, aimY);
            const auto followed = Clock::now();
            std::cout << "  " << kCards[static_cast<std::size_t>(card.first)].name << " to " << x << "," << y
                      << " (seen at " << aimX << "," << aimY << "; energy " << sight.energy << ", hand"
                      << HandNames(sight) << ", " << sight.enemies.size() << " enemies, " << sight.allies.size()
                      << " allies" << Healths(sight) << ")" << std::endl;
            // Set TESSARIL_PLAYER_FRAMES to a folder to keep every move's
            // frame, its aim marked, and the frame after the drop, marked
            // where the card was let go.
            const char* folder = FramesFolder();
            const std::string name = folder ? std::string(folder) + "/move" + std::to_string(moves++) : "";
            if (folder)
                Marked(sight.frame, aimX, aimY).SavePng(name + ".png");
            const std::size_t picked = folder ? Pickups() : 0;
            lastPlayed = card.first;
            lastEnergy = sight.energy;
            const auto [sx, sy] = Screen(card.second);
            program->DragAt(sx, sy, x, y);
            // The card landed before the last hold after the release.
            const auto landed = Clock::now() - program->Hold();
            dropTime = 0.5 * dropTime + 0.5 * std::chrono::duration<double>(landed - followed).count();
            if (folder) {
                Marked(display->Grab(), x, y).SavePng(name + "_after.png");
                std::cout << "    " << (Pickups() > picked ? "picked up" : "NOT picked up") << ", dropped "
                          << std::chrono::duration_cast<std::chrono::milliseconds>(landed - sight.at).count()
                          << " ms after the look" << std::endl;
            }
            AwayPointer();
            return true;
        };
        const auto find = [&](const char* name) -> const std::pair<int, Point>* {
            for (const auto& card : sight.hand)
                if (std::string(kCards[static_cast<std::size_t>(card.first)].name) == name &&
                    kCards[static_cast<std::size_t>(card.first)].cost <= sight.energy)
                    return &card;
            return nullptr;
        };
        const auto isAttack = [](int card) {
            const std::string name = kCards[static_cast<std::size_t>(card)].name;
            return name == "Strike" || name == "Snipe" || name == "Fire Ball";
        };
        // The ally whose panel shows least health, when under the mark, is
        // healed first: a heal in hand waits for its energy.
        const Blob* weakest = &sight.allies.front();
        for (const Blob& ally : sight.allies)
            if (ally.health < weakest->health)
                weakest = &ally;
        const auto named = [](int card, const char* name) {
            return std::string(kCards[static_cast<std::size_t>(card)].name) == name;
        };
        if (weakest->health < kHealBelow &&
            std::any_of(sight.hand.begin(), sight.hand.end(),
                        [&](const auto& card) { return named(card.first, "Heal") && !Refused(card.first); })) {
            const auto* heal = find("Heal");
            if (!heal)
                return false;
            const auto aim = AtUnit(*weakest, sight.enemies);
            return drag(*heal, aim.first, aim.second);
        }
        bool holdsAttack = false;
        if (nearest) {
            for (const char* attack : {"Strike", "Snipe", "Fire Ball"})
                if (const auto* card = find(attack); card && !Refused(card->first))
                    return drag(*card, enemyAim.first, enemyAim.second);
            for (const auto& card : sight.hand)
                holdsAttack = holdsAttack || (isAttack(card.first) && !Refused(card.first));
        }
        // An attack card in hand waits for its energy. Without one, the other
        // cards in turn: buffs onto the weakest ally, the rest onto the enemy
        // or the ground. A heal is kept for an ally in need, and a taunt,
        // which the game takes no energy for, stays in the hand.
        if (holdsAttack)
            return false;
        std::vector<const std::pair<int, Point>*> others;
        for (const auto& card : sight.hand) {
            const CardFace& face = kCards[static_cast<std::size_t>(card.first)];
            if (face.cost <= sight.energy && (nearest || face.aim == Aim::Ally) && !isAttack(card.first) &&
                !named(card.first, "Heal") && !named(card.first, "Taunt") && !Refused(card.first))
                others.push_back(&card);
        }
        if (others.empty())
            return false;
        const auto& card = *others[static_cast<std::size_t>(turn++) % others.size()];
        switch (kCards[static_cast<std::size_t>(card.first)].aim) {
        case Aim::Ally: {
            const auto aim = AtUnit(*weakest, sight.enemies);
            return drag(card, aim.first, aim.second);
        }
        case Aim::Enemy:
            return drag(card, enemyAim.first, enemyAim.second);
        case Aim::Tile:
            if (std::string(kCards[static_cast<std::size_t>(card.first)].name) == "Rock Wall") {
                // A wall needs a free tile: three columns behind the rearmost ally.
                const Blob* rearmost = &sight.allies.front();
                for (const Blob& ally : sight.allies)
                    if (ally.x < rearmost->x)
                        rearmost = &ally;
                const int x = rearmost->x - 3 * 128 * program->Width() / 1920;
                if (x < program->Left() + 20)
                    return false;
                return drag(card, x, rearmost->y + 40);
            }
            return drag(card, enemyAim.first, enemyAim.second + 40);
        }
        return false;
    }

    // Plays the level until it gives way to another scene; the scene it gave
    // way to.
    std::optional<std::string> PlayLevel(const std::string& stage, const std::string& scene, bool playCards,
                                         std::chrono::seconds limit)
    {
        if (!DismissTitle(stage + "_title", scene))
            return std::nullopt;
        int plays = 0;
        lastEnemySeen = Clock::now();
        // Every unit stands again in a new level.
        refusals = {};
        holds = {};
        refusedUntil = {};
        const bool ended = Reach(stage, limit, [&] {
            if (!program->InScene(scene))
                return true;
            const Sight sight = Look();
            KeepBattle(sight);
            VisitBattleScreens(sight);
            if (!sight.enemies.empty())
                lastEnemySeen = sight.at;
            if (sight.title) {
                // A card again (the boss's entrance): put it away.
                const auto [cx, cy] = Screen({0.0f, 100.0f});
                program->HeldClickAt(cx, cy);
                AwayPointer();
            } else if (sight.hand.empty() && sight.energy == 0 && ++bare % 12 == 0) {
                // No hand and no energy bar: the walk-in may still wait for a
                // left press before it hands the level over.
                const auto [cx, cy] = Screen({0.0f, 100.0f});
                program->HeldClickAt(cx, cy);
                AwayPointer();
            } else if (playCards && PlayOnce(sight)) {
                ++plays;
            } else if (playCards && CanStrike(sight) && Clock::now() - lastEnemySeen > 6s) {
                // The enemies gather beyond the right edge while the camera
                // keeps the player's units in view: the middle button drags
                // the view right a moment (the camera comes back by itself,
                // gliding: a play from the panned view is a last resort).
                const int y = program->Top() + program->Height() / 3;
                program->DragAt(program->Left() + program->Width() / 4, y, program->Left() + program->Width() * 3 / 4, y,
                                2, 3);
                AwayPointer();
                lastEnemySeen = Clock::now();
                if (PlayOnce(Look()))
                    ++plays;
            } else if (const char* folder = FramesFolder(); folder && idle++ % 8 == 0) {
                std::cout << "  idle: energy " << sight.energy << ", hand" << HandNames(sight) << ", "
                          << sight.enemies.size() << " enemies, " << sight.allies.size() << " allies"
                          << Healths(sight) << std::endl;
                sight.frame.SavePng(std::string(folder) + "/idle" + std::to_string(idle) + ".png");
            }
            Watch(Paced(150ms));
            return false;
        });
        std::cout << stage << ": " << plays << " cards played" << std::endl;
        PrintPace(stage);
        if (!ended)
            return std::nullopt;
        return program->CurrentScene();
    }

    // Enters a level from the overworld and plays it (`play` is given the
    // stage's name). Like a player who lost, the run goes back and plays a
    // lost level again, up to kAttempts times in all, each loss said in the
    // output. The scene the last attempt gave way to.
    static constexpr int kAttempts = 3;
    std::optional<std::string> PlayToWin(const std::string& stage, const char* node, const std::string& scene,
                                         const std::function<std::optional<std::string>(const std::string&)>& play)
    {
        for (int attempt = 1;; ++attempt) {
            const std::string name = attempt == 1 ? stage : stage + "_attempt" + std::to_string(attempt);
            if (!EnterNode(name, node, scene))
                return std::nullopt;
            const auto end = play(name);
            if (!end || *end != kLoseScene || attempt == kAttempts)
                return end;
            std::cout << "LOST: " << node << " in attempt " << attempt << " of " << kAttempts << ", played again"
                      << std::endl;
            if (!Back(name + "_lost", "GameLose.scene") || !Overworld("overworld_after_" + name + "_lost"))
                return std::nullopt;
        }
    }

    std::optional<std::string> PlayToWin(const std::string& stage, const char* node, const std::string& scene)
    {
        return PlayToWin(stage, node, scene,
                         [&](const std::string& name) { return PlayLevel(name + "_play", scene, true, 900s); });
    }

    // The tutorial played to its win, which opens Level1.
    bool TutorialWon(const std::string& stage)
    {
        const auto end =
            PlayToWin(stage, "Tutorial", "Tutorial2.scene", [&](const std::string& name) { return PlayTutorial(name); });
        if (!end || !Won(stage + "_won", "the tutorial", *end, "Resources\\Scenes\\GameWin.scene"))
            return false;
        if (tutorialPagesUnseen > 0)
            std::cout << "the tutorial was won with " << tutorialPagesUnseen
                      << " of its 13 pages gone before they were seen" << std::endl;
        if (tutorialPages + tutorialPagesUnseen < 13)
            Unfinished("the tutorial was won with " + std::to_string(tutorialPages) + " of its 13 pages seen");
        return true;
    }

    Clock::time_point lastEnemySeen = Clock::now();
    double dropTime = 0.35; // seconds from the second look of a move to its drop
    double frameTime = kBriskFrame; // seconds between the frames the program shows
    std::array<double, kIntervals> intervals{};
    std::size_t intervalCount = 0;
    long looks = 0;
    Clock::time_point firstLook, lastLook;
    int lastPlayed = -1;
    int lastEnergy = 0;
    int bare = 0;
    std::array<int, kCardCount> refusals{};
    std::array<int, kCardCount> holds{}; // times each card was held back
    std::array<Clock::time_point, kCardCount> refusedUntil{};
    int turn = 0;
    int moves = 0;
    int idle = 0;
    Clock::time_point started;
};

// The tutorial from the overworld's node to its win, every page followed,
// then back on the overworld. The player holds the button on where a page's
// going brings the next at once, which then goes too; it goes on from what
// the game shows.
TEST_F(WholeGame, TheTutorialIsPlayedFromTheOverworldToItsEnd)
{
    holdOn = true;
    ASSERT_TRUE(MainMenu("tutorial_main_menu"));
    ASSERT_TRUE(program->Click(kOverWorld));
    ASSERT_TRUE(Overworld("tutorial_overworld"));
    ASSERT_TRUE(TutorialWon("tutorial"));
    ASSERT_TRUE(Back("tutorial_result", "GameWin.scene"));
    ASSERT_TRUE(Overworld("overworld_after_tutorial"));

    InterruptEndsItWithZero();
}

// The whole game as a new player meets it: the tutorial played page by page
// (its win opens Level1), then Level1 and Level2 played with cards, each to
// its win (a lost one is played again, up to three times in all; the third
// loss fails its stage). Then back to the main menu and out.
TEST_F(WholeGame, FromTheMainMenuThroughTheTutorialAndEveryLevelToTheCreditsAndOut)
{
    ASSERT_TRUE(MainMenu("main_menu"));
    ASSERT_TRUE(program->Click(kOverWorld));
    ASSERT_TRUE(Overworld("overworld"));
    ASSERT_TRUE(TutorialWon("tutorial"));
    ASSERT_TRUE(Back("tutorial_result", "GameWin.scene"));
    ASSERT_TRUE(Overworld("overworld_after_tutorial"));

    const auto level1End = PlayToWin("level1", "Level1", "Level1.scene");
    ASSERT_TRUE(level1End);
    ASSERT_TRUE(Won("level1_play", "Level1", *level1End, "Resources\\Scenes\\GameWin.scene"));
    ASSERT_TRUE(Back("level1_result", "GameWin.scene"));
    ASSERT_TRUE(Overworld("overworld_after_level1"));

    const auto level2End = PlayToWin("level2", "Level2", "Level2.scene");
    ASSERT_TRUE(level2End);
    ASSERT_TRUE(Won("level2_play", "Level2", *level2End, "Resources\\Scenes\\GameWinCredit.scene"));
    ASSERT_TRUE(Back("level2_result", "GameWinCredit.scene"));
    ASSERT_TRUE(Overworld("overworld_after_level2"));

    const Rgb menuButton = PictureCentre("Resources\\UI\\MenuButton.png");
    ASSERT_TRUE(Reach("overworld_menu_button", 60s, [&] { return program->Shows(kOverworldMenu, menuButton, 24); }));
    program->HeldClick(kOverworldMenu);
    AwayPointer();
    ASSERT_TRUE(MainMenu("main_menu_again"));
    ASSERT_TRUE(program->Click(kQuit));
    ASSERT_TRUE(Reach("quit_dialog", 60s, [&] { return program->ShowsQuitDialog(); }));
    ASSERT_TRUE(program->Click(kYes));
    const std::optional<int> status = program->WaitForEnd(60s);
    if (!status)
        Failed("exit", "still running after Yes");
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << program->Output();
}

TEST_F(WholeGame, Level1WithoutCardsIsLost)
{
    ASSERT_TRUE(MainMenu("lose_main_menu"));
    ASSERT_TRUE(program->Click(kOverWorld));
    ASSERT_TRUE(Overworld("lose_overworld"));
    // Every chapter open at once.
    ASSERT_TRUE(OpenChapters("lose_chapters"));
    ASSERT_TRUE(EnterNode("lose_level1", "Level1", "Level1.scene"));
    const auto end = PlayLevel("lose_level1_play", "Level1.scene", false, 600s);
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, kLoseScene);
    EXPECT_TRUE(ResultShown("lose_result", "GameLose.scene"));

    InterruptEndsItWithZero();
}

} // namespace
