// Event records and the handlers that receive them.
#pragma once

namespace KV {

// Base of every event record. Records carry their payload by value and are
// destroyed through this base once delivered.
class Event
{
public:
    virtual ~Event() = default;
};

class HandlerFunctionBase
{
public:
    virtual ~HandlerFunctionBase() = default;
    virtual void Call(Event* event) = 0;
};

// Calls a member function of Owner with the event seen as its exact type E.
template <class Owner, class E>
class MemberFunctionHandler final : public HandlerFunctionBase
{
public:
    using MemberFunction = void (Owner::*)(E*);

    MemberFunctionHandler(Owner* owner, MemberFunction memberFunction)
        : owner(owner)
        , memberFunction(memberFunction)
    {
    }

    void Call(Event* event) override { (owner->*memberFunction)(static_cast<E*>(event)); }

private:
    Owner* owner;
    MemberFunction memberFunction;
};

} // namespace KV
