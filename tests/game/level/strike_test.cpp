// The Strike card in Level1's first wave, played as the card plays it (its
// events, through the board), on the fixed step: three enemy warriors walk up
// in three rows and our warrior meets them. A Strike on the one behind the
// other two, which cannot be reached at once, must not leave our warrior
// without a blow: it fights the enemies beside it and strikes the marked one
// once that one stands beside it too.
#include "LevelEntry.h"

#include "game/menus/PauseMenuSystem.h"

#include "kv/app/Input.h"
#include "kv/board/AIData.h"
#include "kv/board/ActionList.h"
#include "kv/board/ActivateSpecialAction.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/InflictStun.h"
#include "kv/board/Stats.h"
#include "kv/board/UnitTypes.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/EventManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;
using namespace leveltest;

namespace {

constexpr int kStepsPerSecond = 60;
constexpr std::uint8_t kStrikeKind = 2;
constexpr std::uint8_t kSnipeKind = 3;
constexpr std::uint8_t kAttack = ToByte(ActionType::Attack);
constexpr std::uint8_t kStrike = ToByte(ActionType::Strike);

// How the marked enemy is dealt with once the Strike is played.
enum class Play {
    HypnosisThenStrike,       // stunned for 5 s, then the Strike
    ThreeCardsUnderThePause,  // Strike, Snipe and Hypnosis under the tactical pause, then the game resumes
    MarkKilledByOtherDamage,  // the Strike, then a blow from elsewhere kills the mark
};

std::ostream& operator<<(std::ostream& out, Play play)
{
    static const char* names[] = {"HypnosisThenStrike", "ThreeCardsUnderThePause", "MarkKilledByOtherDamage"};
    return out << names[static_cast<int>(play)];
}

// One swing of our warrior: an Attack or a Strike reaching its hit frame.
struct Blow {
    int step;
    std::uint8_t action;
    Entity target;
    int distance; // tiles between them on the board at the hit: 1 lands, more is a "Miss"
};

class StrikeInALevel : public ::testing::TestWithParam<Play> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.HasContext());
        testing::internal::CaptureStdout();
        game.Start(1);
        game.EnterPastTheCard(kLevel1);
        entities = game.GetWorld().GetSystem<EntityManager>();
        events = game.GetWorld().GetSystem<EventManager>();
        // The test aid of the numeric keypad: our units take no damage, so
        // that a stalemate cannot end with our warrior's death.
        PressKey(BoardSystem::kNoPlayerDamageKey);
        // The walk-in waits for a click.
        Run(5 * kStepsPerSecond);
        SetMouseButtons(1);
        Run(2);
        SetMouseButtons(0);
    }

    void TearDown() override
    {
        ReleaseKey(BoardSystem::kNoPlayerDamageKey);
        ReleaseKey(PauseMenuSystem::kSpaceKey);
        SetTimeScale(1.0);
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure())
            std::cout << output << Journal();
    }

    struct Unit {
        Entity entity;
        std::uint8_t fraction;
        std::uint8_t classType;
        GridData grid;
        bool alive;
    };
    std::vector<Unit> Units()
    {
        EntityQuery query{With<CharacterData>(), With<AIData>(), With<GridData>(), With<Stats>()};
        entities->RefreshQuery(query);
        std::vector<Unit> units;
        for (const Entity e : query.GetEntities()) {
            const CharacterData character = entities->GetComponent<CharacterData>(e);
            units.push_back({e, character.FractionType, character.ClassType, entities->GetComponent<GridData>(e),
                             entities->GetComponent<Stats>(e).CurrentHealth > 0.0f});
        }
        return units;
    }
    std::optional<Unit> Find(Entity e)
    {
        for (const Unit& unit : Units())
            if (unit.entity == e)
                return unit;
        return std::nullopt;
    }
    Entity OurWarrior()
    {
        for (const Unit& unit : Units())
            if (unit.fraction == 0 && unit.classType == ToByte(ClassType::Warrior))
                return unit.entity;
        return InvalidEntity;
    }
    static int Distance(const GridData& a, const GridData& b)
    {
        return std::abs(a.XPos - b.XPos) + std::abs(a.YPos - b.YPos);
    }

    // Steps one fixed step at a time and notes every blow of our warrior.
    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            game.Step(1);
            ++step;
            const Entity self = OurWarrior();
            if (self == InvalidEntity)
                continue;
            const AIData ai = entities->GetComponent<AIData>(self);
            const bool swinging = ai.CurrAction == kAttack || ai.CurrAction == kStrike;
            if (swinging && ai.HasAttacked && !(last.HasAttacked && last.CurrAction == ai.CurrAction)) {
                const std::optional<Unit> target = Find(ai.Target);
                const std::optional<Unit> own = Find(self);
                blows.push_back({step, ai.CurrAction, ai.Target,
                                 target && own ? Distance(own->grid, target->grid) : -1});
            }
            last = swinging ? ai : AIData{};
            // A walk begun this step from a tile beside a living enemy.
            const GridData here = entities->GetComponent<GridData>(self);
            if (ai.CurrAction == ToByte(ActionType::StrikeMove) && (here.XPos != before.XPos || here.YPos != before.YPos)) {
                for (const Unit& unit : previous)
                    if (unit.fraction == 1 && unit.alive && Distance(unit.grid, before) == 1)
                        walksAway.push_back(step);
            }
            before = here;
            previous = Units();
        }
    }

    // Steps until our warrior has swung `count` more times, or `limit` steps.
    // The step of the last of them, or nothing.
    std::optional<int> RunUntilBlows(std::size_t count, int limit)
    {
        const std::size_t wanted = blows.size() + count;
        for (int i = 0; i < limit && blows.size() < wanted; ++i)
            Run(1);
        if (blows.size() < wanted)
            return std::nullopt;
        return blows[wanted - 1].step;
    }

    // Waits for the first enemy warrior to come within three tiles of our
    // warrior, then names the enemy warrior farthest from it: the other two
    // walk between them.
    Entity MarkBehindTheOthers()
    {
        for (int i = 0; i < 30 * kStepsPerSecond; ++i) {
            const std::optional<Unit> own = Find(OurWarrior());
            if (!own)
                return InvalidEntity;
            std::vector<Unit> enemies;
            for (const Unit& unit : Units())
                if (unit.fraction == 1 && unit.alive && unit.classType == ToByte(ClassType::Warrior))
                    enemies.push_back(unit);
            int nearest = 1000;
            for (const Unit& enemy : enemies)
                nearest = std::min(nearest, Distance(own->grid, enemy.grid));
            if (enemies.size() == 3 && nearest <= 3) {
                const Unit* farthest = &enemies.front();
                for (const Unit& enemy : enemies)
                    if (Distance(own->grid, enemy.grid) > Distance(own->grid, farthest->grid))
                        farthest = &enemy;
                return farthest->entity;
            }
            Run(1);
        }
        return InvalidEntity;
    }

    bool HoldsTheStrikeList()
    {
        const Entity self = OurWarrior();
        return self != InvalidEntity &&
               entities->GetComponent<ActionList>(self).Actions[0].action == ToByte(ActionType::Strike);
    }

    void Space()
    {
        PressKey(PauseMenuSystem::kSpaceKey);
        Run(1);
        ReleaseKey(PauseMenuSystem::kSpaceKey);
        Run(1);
    }

    template <class E, class... Args>
    void Publish(Args&&... args)
    {
        events->Publish(EventManager::New<E>(std::forward<Args>(args)...));
    }

    std::string Journal()
    {
        std::ostringstream out;
        out << "blows of our warrior (step, action, target, distance):\n";
        for (const Blow& blow : blows)
            out << "  " << blow.step << " " << int(blow.action) << " " << blow.target.index << " " << blow.distance
                << "\n";
        out << "units at step " << step << ":";
        for (const Unit& unit : Units())
            out << " " << (unit.fraction ? 'e' : 'p') << "WHRCB"[unit.classType % 5] << unit.entity.index << "("
                << unit.grid.XPos << "," << unit.grid.YPos << ")" << (unit.alive ? "" : "dead");
        out << "\n";
        return out.str();
    }

    LevelGame game;
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
    int step = 0;
    AIData last;
    GridData before;
    std::vector<Unit> previous;
    std::vector<int> walksAway; // steps at which our warrior walked off a tile beside a living enemy
    std::vector<Blow> blows;
};

TEST_P(StrikeInALevel, OurWarriorFightsTheEnemiesBesideItUntilTheMarkedOneCanBeStruck)
{
    const Entity mark = MarkBehindTheOthers();
    ASSERT_NE(mark, InvalidEntity) << "three enemy warriors never came within reach";
    const std::size_t blowsBefore = blows.size();

    int from = 0; // the step from which our warrior's next blow is awaited
    switch (GetParam()) {
    case Play::HypnosisThenStrike:
        Publish<KV::EVENT::InflictStun>(mark, 5.0f);
        Run(1);
        Publish<KV::EVENT::ActivateSpecialAction>(kStrikeKind, mark.Value());
        break;
    case Play::ThreeCardsUnderThePause:
        Space();
        Publish<KV::EVENT::ActivateSpecialAction>(kStrikeKind, mark.Value());
        Run(20);
        Publish<KV::EVENT::ActivateSpecialAction>(kSnipeKind, mark.Value());
        Run(20);
        Publish<KV::EVENT::InflictStun>(mark, 5.0f);
        Run(20);
        Space();
        break;
    case Play::MarkKilledByOtherDamage:
        Publish<KV::EVENT::ActivateSpecialAction>(kStrikeKind, mark.Value());
        break;
    }
    for (int i = 0; i < 5 * kStepsPerSecond && !HoldsTheStrikeList(); ++i)
        Run(1);
    ASSERT_TRUE(HoldsTheStrikeList()) << "the Strike never reached our warrior";
    from = step;
    if (GetParam() == Play::MarkKilledByOtherDamage) {
        Run(kStepsPerSecond / 2);
        Publish<KV::EVENT::InflictDamage>(mark, 10000);
        Run(1);
        ASSERT_FALSE(Find(mark) && Find(mark)->alive) << "the mark outlived the blow";
        from = step;
    }
    EXPECT_EQ(blows.size(), blowsBefore) << "our warrior swung before the Strike";

    // The next blow comes within a few seconds.
    const std::optional<int> next = RunUntilBlows(1, 60 * kStepsPerSecond);
    ASSERT_TRUE(next.has_value()) << "our warrior never swung in a minute";
    EXPECT_LE(*next - from, 4 * kStepsPerSecond)
        << "our warrior's next blow came " << (*next - from) / double(kStepsPerSecond) << " s after";

    // It keeps fighting where it stands, and the strike lands on the marked
    // enemy once that one stands beside it.
    const auto struckTheMark = [&] {
        for (std::size_t i = blowsBefore; i < blows.size(); ++i)
            if (blows[i].action == kStrike && blows[i].target == mark && blows[i].distance == 1)
                return true;
        return false;
    };
    for (int i = 0; i < 30 * kStepsPerSecond && !struckTheMark(); ++i)
        Run(1);
    EXPECT_GE(blows.size(), blowsBefore + 3) << "our warrior stopped fighting";
    EXPECT_TRUE(walksAway.empty()) << "our warrior walked away from an enemy beside it " << walksAway.size()
                                   << " times, first at step " << walksAway.front();
    if (GetParam() == Play::MarkKilledByOtherDamage)
        return;
    ASSERT_TRUE(struckTheMark()) << "the strike never landed on the marked enemy";

    // The strike over, the basic list is back with its Attack cooling down.
    const Entity self = OurWarrior();
    for (int i = 0; i < 2 * kStepsPerSecond && entities->GetComponent<AIData>(self).CurrAction == kStrike; ++i)
        Run(1);
    const ActionList list = entities->GetComponent<ActionList>(self);
    EXPECT_EQ(list.Actions[0].action, kAttack);
    EXPECT_TRUE(list.Actions[0].delayed) << "the Attack after the strike is not on cooldown";
    EXPECT_EQ(list.Actions[1].action, ToByte(ActionType::MoveToTarget));
}

INSTANTIATE_TEST_SUITE_P(Plays, StrikeInALevel,
                         ::testing::Values(Play::HypnosisThenStrike, Play::ThreeCardsUnderThePause,
                                           Play::MarkKilledByOtherDamage),
                         [](const ::testing::TestParamInfo<Play>& info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

} // namespace
