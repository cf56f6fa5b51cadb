// Action tables that record every call the board makes through them, for the
// board's tests: start, update and end of the actions 0 to 3, 9 to 13, 16 and
// 18 for classes 0 to 3, the boss (class 4) without a Death action; conditions
// for all but Death, true unless a test says otherwise. A start runs its action
// for `length` seconds (Death too, and marks the unit dead), an end finishes it.
#pragma once

#include "kv/board/ActionTables.h"
#include "kv/board/UnitArrays.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace recording {

struct Call {
    char phase; // 'S'tart, 'U'pdate, 'E'nd, 'C'ondition
    std::uint8_t action;
    std::uint8_t classType;
    std::uint64_t unit;
    friend bool operator==(const Call&, const Call&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Call& call) {
    return out << call.phase << int(call.action) << "/" << int(call.classType) << "#" << call.unit;
}

struct Recorder {
    std::vector<Call> calls;
    float length = 2.5f / 60.0f; // two updates, then the end
    std::map<KV::ActionKey, bool> conditions;
    // Runs inside every start, after the recording.
    std::function<void(std::uint64_t, KV::UnitArrays*, KV::EntityManager&, KV::EventManager&)> onStart;

    void Clear() { *this = Recorder{}; }
    std::vector<Call> Phase(char phase) const {
        std::vector<Call> out;
        for (const Call& call : calls)
            if (call.phase == phase)
                out.push_back(call);
        return out;
    }
};

inline Recorder& Recorded() {
    static Recorder recorder;
    return recorder;
}

template <std::uint8_t A>
void Start(std::uint64_t unit, KV::UnitArrays* arrays, KV::BoardGraph&, KV::EntityManager& entities,
           KV::CommandBuffer&, KV::EventManager& events) {
    Recorder& r = Recorded();
    r.calls.push_back({'S', A, (*arrays->characterData)[unit].ClassType, unit});
    KV::COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    ai.IsInAction = true;
    ai.CurrAction = A;
    ai.TotalTimer = r.length;
    ai.ElapsedTime = 0.0f;
    ai.IsDead = A == KV::ToByte(KV::ActionType::Death);
    if (r.onStart)
        r.onStart(unit, arrays, entities, events);
}

template <std::uint8_t A>
void Update(std::uint64_t unit, KV::UnitArrays* arrays, KV::BoardGraph&, KV::EntityManager&, KV::CommandBuffer&,
            KV::EventManager&) {
    Recorded().calls.push_back({'U', A, (*arrays->characterData)[unit].ClassType, unit});
}

template <std::uint8_t A>
void End(std::uint64_t unit, KV::UnitArrays* arrays, KV::BoardGraph&, KV::EntityManager&, KV::CommandBuffer&,
         KV::EventManager&) {
    Recorded().calls.push_back({'E', A, (*arrays->characterData)[unit].ClassType, unit});
    KV::COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    ai.IsInAction = false;
    ai.TotalTimer = 0.0f;
    ai.ElapsedTime = 0.0f;
    ai.PrevAction = A;
    ai.CurrAction = KV::ToByte(KV::ActionType::Invalid);
}

template <std::uint8_t A>
bool Condition(std::uint64_t unit, KV::UnitArrays* arrays, KV::BoardGraph&) {
    Recorder& r = Recorded();
    const std::uint8_t classType = (*arrays->characterData)[unit].ClassType;
    r.calls.push_back({'C', A, classType, unit});
    const auto found = r.conditions.find(KV::ActionKey(A, classType));
    return found == r.conditions.end() || found->second;
}

struct Tables {
    KV::ActionCallbackTable start, update, end;
    KV::ActionConditionTable condition;

    template <std::uint8_t... As>
    void Add(std::uint8_t classType) {
        ((start[KV::ActionKey(As, classType)] = &Start<As>), ...);
        ((update[KV::ActionKey(As, classType)] = &Update<As>), ...);
        ((end[KV::ActionKey(As, classType)] = &End<As>), ...);
        ((As == 3 ? void() : void(condition[KV::ActionKey(As, classType)] = &Condition<As>)), ...);
    }

    Tables() {
        for (std::uint8_t classType = 0; classType < 4; ++classType)
            Add<0, 1, 2, 3, 9, 10, 11, 12, 13, 16, 18>(classType);
        Add<0, 1, 2>(4);
    }

    KV::ActionTableSet Set() const { return {&start, &update, &end, &condition}; }
};

} // namespace recording
