// A list of requirements of one kind. Entries are separate values, never
// combined as bits; an empty list requires nothing. Every list reserves room
// for 128 entries when it is made.
#pragma once

#include <cstddef>
#include <vector>

namespace Editor::Card {

template <class T>
class IPredicate
{
public:
    static constexpr std::size_t kReserved = 128;

    IPredicate() { requirements.reserve(kReserved); }
    explicit IPredicate(T requirement)
        : IPredicate()
    {
        requirements.push_back(requirement);
    }
    virtual ~IPredicate() = default;

    // A copy reserves its room too, whatever the size of the source's buffer.
    IPredicate(const IPredicate& other)
        : IPredicate()
    {
        requirements = other.requirements;
    }
    IPredicate& operator=(const IPredicate&) = default;
    IPredicate(IPredicate&&) = default;
    IPredicate& operator=(IPredicate&&) = default;

    std::vector<T> requirements;
};

} // namespace Editor::Card
