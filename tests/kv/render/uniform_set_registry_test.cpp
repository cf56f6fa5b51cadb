/*
 * Tests shader values and the UniformSetRegistry singleton, which maps numeric ids to UniformSets,
 * maps from uniform name to a shared value handle. Values are made by MakeDefaultShaderValue or
 * MakeShaderValue, read only through As of their own type, and copied between handles by
 * CopyShaderValue. The registry instance is shared by every test, so each test compares only ids
 * it created itself.
 */
#include "kv/render/UniformSetRegistry.h"

#include <gtest/gtest.h>

using namespace KV;

namespace {

// Builds a set of default values, one per listed name and type, all at location -1.
UniformSet SetWith(std::initializer_list<std::pair<const char*, UniformType>> uniforms) {
    UniformSet set;
    for (const auto& [name, type] : uniforms)
        set[name] = MakeDefaultShaderValue(type, -1);
    return set;
}

} // namespace

TEST(ShaderValue, DefaultsByType) {
    // The defaults are Bool true, numbers and vectors zero except Vec4 with a last component of 1,
    // and Mat4 the identity, checked as m[c][r] equal to 1 only where c == r.
    EXPECT_TRUE(*MakeDefaultShaderValue(UniformType::Bool, -1)->As<bool>());
    EXPECT_EQ(*MakeDefaultShaderValue(UniformType::Int, -1)->As<std::int32_t>(), 0);
    EXPECT_EQ(*MakeDefaultShaderValue(UniformType::Double, -1)->As<double>(), 0.0);
    EXPECT_EQ(*MakeDefaultShaderValue(UniformType::Vec3, -1)->As<KMFLOAT3>(), (KMFLOAT3{0, 0, 0}));
    EXPECT_EQ(*MakeDefaultShaderValue(UniformType::Vec4, -1)->As<KMFLOAT4>(), (KMFLOAT4{0, 0, 0, 1}));
    const KMFLOAT4X4 m = *MakeDefaultShaderValue(UniformType::Mat4, -1)->As<KMFLOAT4X4>();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(m.m[c][r], c == r ? 1.0f : 0.0f);
    // A value is only reachable as its own type.
    EXPECT_EQ(MakeDefaultShaderValue(UniformType::Float, -1)->As<KMFLOAT4>(), nullptr);
}

TEST(ShaderValue, CopyNeverCrossesTypes) {
    // CopyShaderValue writes only between handles of the same type. The Vec4 handle receives 1, 2,
    // 3, 4 and keeps location 5, while the Float handle stays 0.
    auto from = MakeShaderValue(3, KMFLOAT4{1, 2, 3, 4});
    auto same = MakeDefaultShaderValue(UniformType::Vec4, 5);
    auto smaller = MakeDefaultShaderValue(UniformType::Float, 6);
    CopyShaderValue(*from, *same);
    CopyShaderValue(*from, *smaller);
    EXPECT_EQ(*same->As<KMFLOAT4>(), (KMFLOAT4{1, 2, 3, 4}));
    EXPECT_EQ(same->location, 5); // only the value moves
    EXPECT_EQ(*smaller->As<float>(), 0.0f);
}

TEST(UniformSetRegistry, IdsGrowAndAreNeverReused) {
    auto& registry = UniformSetRegistry::Instance();
    const std::uint64_t a = registry.Create();
    const std::uint64_t b = registry.Create();
    EXPECT_EQ(b, a + 1);
    registry.Remove(b);
    // If a were 7, then b is 8, and after removing 8 the next Create gives 9.
    EXPECT_EQ(registry.Create(), b + 1);
    EXPECT_FALSE(registry.Contains(b));
}

TEST(UniformSetRegistry, GetRegistersAnEmptySetButSetDoesNot) {
    auto& registry = UniformSetRegistry::Instance();
    const std::uint64_t id = registry.Create();
    registry.Remove(id);
    // Set on an id not in the registry adds nothing. Get on that id inserts an empty set, after
    // which GetValue finds no src.
    registry.Set(id, SetWith({{"src", UniformType::Vec4}}));
    EXPECT_FALSE(registry.Contains(id));
    EXPECT_TRUE(registry.Get(id).empty());
    EXPECT_TRUE(registry.Contains(id)); // Get left an empty set behind
    EXPECT_EQ(registry.GetValue(id, "src"), nullptr);
    registry.Remove(id);
}

TEST(UniformSetRegistry, CopiesShareValuesButNotEntries) {
    auto& registry = UniformSetRegistry::Instance();
    const std::uint64_t id = registry.Create();
    registry.Set(id, SetWith({{"src", UniformType::Vec4}, {"flip", UniformType::Bool}}));

    // The copied map holds the same value handles as the registry's set, so writing through
    // copy.at("src") is seen through GetValue.
    UniformSet copy = registry.Get(id);
    *copy.at("src")->As<KMFLOAT4>() = {0.25f, 0, 0.25f, 1};
    EXPECT_EQ(*registry.GetValue(id, "src")->As<KMFLOAT4>(), (KMFLOAT4{0.25f, 0, 0.25f, 1}));

    copy["src"] = MakeShaderValue(-1, KMFLOAT4{9, 9, 9, 9}); // replaces only the copy's handle
    EXPECT_EQ(*registry.GetValue(id, "src")->As<KMFLOAT4>(), (KMFLOAT4{0.25f, 0, 0.25f, 1}));
    registry.Remove(id);
}

TEST(UniformSetRegistry, SetValueStoresOnlyDeclaredNamesOfItsType) {
    auto& registry = UniformSetRegistry::Instance();
    const std::uint64_t id = registry.Create();
    registry.Set(id, SetWith({{"src", UniformType::Vec4}, {"alpha", UniformType::Float}}));

    registry.SetValue(id, "src", KMFLOAT4{1, 2, 3, 4});
    registry.SetValue(id, "color", KMFLOAT4{1, 1, 1, 1});    // not declared: nothing added
    registry.SetValue(id, "alpha", KMFLOAT4{5, 5, 5, 5});    // another type: refused
    // SetValue writes only to a name already in the set with a matching type, and an unknown id
    // gets no set.
    registry.SetValue(id + 1000, "src", KMFLOAT4{7, 7, 7, 7}); // no set: none made

    const UniformSet set = registry.Get(id);
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(*set.at("src")->As<KMFLOAT4>(), (KMFLOAT4{1, 2, 3, 4}));
    EXPECT_EQ(*set.at("alpha")->As<float>(), 0.0f);
    EXPECT_FALSE(registry.Contains(id + 1000));
    registry.Remove(id);
}
