/*
 * Checks the process-wide ComponentRegistry directly: indices are given in registration order from
 * the current Count, name lookup matches TypeName exactly, and per-index queries report form,
 * size, type_info and prototypes. The registry is shared with every other test in the process, so
 * expected indices are taken relative to the Count read at the start, and out-of-range indices
 * give null or empty answers.
 */
#include "kv/ecs/ComponentRegistry.h"

#include <gtest/gtest.h>

#include "StoreFixture.h"

namespace {

using KV::ComponentForm;
using KV::ComponentRegistry;

// value 3 lets the stored prototype be told apart from zeroed memory.
struct First : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct registrytest::First";
    int value = 3;
};
struct Second : KV::IComponentData {
    static constexpr std::string_view TypeName = "class registrytest::Second";
};
struct Shared : KV::ISharedComponentData {
    static constexpr std::string_view TypeName = "struct registrytest::Shared";
    ISharedComponentData* Clone() const override { return new Shared(*this); }
};
struct Never : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct registrytest::Never";
};

TEST(ComponentRegistry, IndicesFollowRegistrationAndNamesMatchExactly)
{
    // Other tests may already have registered types, so the indices expected here are offsets from
    // this count.
    const std::int32_t count = ComponentRegistry::Count();
    EXPECT_EQ(ComponentRegistry::IndexOf<First>(), -1);
    EXPECT_EQ(ComponentRegistry::Register<First>(), count);
    EXPECT_EQ(ComponentRegistry::Register<Second>(ComponentForm::NotSaved), count + 1);
    EXPECT_EQ(ComponentRegistry::Register<Shared>(), count + 2);
    EXPECT_EQ(ComponentRegistry::IndexOf<First>(), count);
    EXPECT_EQ(ComponentRegistry::IndexOf<Shared>(), count + 2);
    EXPECT_EQ(ComponentRegistry::IndexOf<Never>(), -1);

    struct Case {
        std::string_view name;
        std::int32_t expected;
    };
    // A missing keyword, a cut name, a trailing space, the wrong keyword and the empty string all
    // miss, because the match is on the whole text.
    const Case cases[] = {
        {"struct registrytest::First", count},
        {"class registrytest::Second", count + 1},
        {"registrytest::First", -1},
        {"struct registrytest::Firs", -1},
        {"struct registrytest::First ", -1},
        {"class registrytest::First", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComponentRegistry::IndexOfName(c.name), c.expected) << c.name;

    // Only the NotSaved registration reports not serializable; the shared type in the default form
    // does.
    EXPECT_TRUE(ComponentRegistry::IsSerializable(count));
    EXPECT_FALSE(ComponentRegistry::IsSerializable(count + 1));
    EXPECT_TRUE(ComponentRegistry::IsSerializable(count + 2));
    EXPECT_TRUE(ComponentRegistry::IsShared(count + 2));
    EXPECT_TRUE(ComponentRegistry::IsPooled(count));
    EXPECT_EQ(ComponentRegistry::SizeAt(count), sizeof(First));
    EXPECT_EQ(*ComponentRegistry::TypeAt(count + 1), typeid(Second));
    EXPECT_EQ(static_cast<const First*>(ComponentRegistry::GetPrototype(count))->value, 3);
    EXPECT_NE(ComponentRegistry::GetSharedPrototype(count + 2), nullptr);
    // A shared type keeps only a shared prototype, so the plain prototype query returns null for
    // it.
    EXPECT_EQ(ComponentRegistry::GetPrototype(count + 2), nullptr);
    EXPECT_EQ(ComponentRegistry::TypeAt(-1), nullptr);
    EXPECT_EQ(ComponentRegistry::NameAt(ComponentRegistry::Count()), "");

    // A second registration adds an entry that no lookup reaches.
    const std::int32_t registrations = ComponentRegistry::RegistrationCount();
    // A repeat registration appends a new last entry and raises RegistrationCount, while IndexOf
    // and IndexOfName keep returning the first index.
    const std::int32_t second = ComponentRegistry::Register<First>();
    EXPECT_EQ(second, ComponentRegistry::Count() - 1);
    EXPECT_EQ(ComponentRegistry::RegistrationCount(), registrations + 1);
    EXPECT_EQ(ComponentRegistry::IndexOf<First>(), count);
    EXPECT_EQ(ComponentRegistry::IndexOfName("struct registrytest::First"), count);
}

} // namespace
