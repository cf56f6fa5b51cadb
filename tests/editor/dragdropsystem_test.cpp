// The drag-and-drop holder in a world: one payload at a time, kept across
// updates until a setter replaces it.
#include "editor/DragDropSystem.h"

#include "kv/app/World.h"

#include <gtest/gtest.h>

namespace {

TEST(DragDropSystem, HoldsOnePayloadUntilASetterReplacesIt)
{
    KV::World world;
    KV::DragDropSystem* holder = world.AddSystem<KV::DragDropSystem>();
    EXPECT_FALSE(holder->IsDragging());

    std::string extra = "Resources\\Textures\\Cursor.png";
    holder->SetPayloadExtra(std::move(extra));
    EXPECT_FALSE(holder->IsDragging()); // the extra text alone starts no drag

    holder->SetPayload("Wall");
    world.UpdateStep();
    world.UpdateStep();
    EXPECT_TRUE(holder->IsDragging());
    EXPECT_EQ(holder->GetPayload(), "Wall");
    EXPECT_EQ(holder->GetPayloadExtra(), "Resources\\Textures\\Cursor.png");

    holder->SetPayload("Tree"); // no queue: the new drag replaces the old
    EXPECT_EQ(holder->GetPayload(), "Tree");

    holder->SetPayload("");
    world.UpdateStep();
    EXPECT_FALSE(holder->IsDragging());
}

} // namespace
