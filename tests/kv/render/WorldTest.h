// A GL test around a fresh World at time scale 1: the world is made before the
// test's own SetUp adds its systems, and the time scale is put back after it.
#pragma once

#include "kv/render/GLTestContext.h"

#include "kv/app/World.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"

#include <memory>

namespace KV::test {

class WorldTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        SetTimeScale(1.0);
        world = std::make_unique<World>();
        entities = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
    }

    void TearDown() override {
        world.reset();
        SetTimeScale(1.0);
        GLTest::TearDown();
    }

    std::unique_ptr<World> world;
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
};

} // namespace KV::test
