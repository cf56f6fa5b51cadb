#include "kv/ecs/WorldCore.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "kv/ecs/Disabled.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/PrefabManager.h"

#include "platform/Files.h"

namespace KV {
namespace {
WorldCore* currentWorld = nullptr;
}

WorldCore::WorldCore(GLContext* context)
    : eventManager(std::make_unique<EventManager>()),
      entityManager(std::make_unique<EntityManager>(eventManager.get())),
      prefabManager(std::make_unique<PrefabManager>()),
      glContext(context)
{
    entityManager->Initialize(this, capacity);
    entityManager->OnCreate(capacity);
    prefabManager->Initialize(this, capacity);
    prefabManager->OnCreate(capacity);

    currentWorld = this;
    SetCurrentEntityManager(entityManager.get());

    entityManager->RegisterComponent<COMPONENT::TAG::Disabled>(ComponentForm::Saved);
}

WorldCore::~WorldCore()
{
    Shutdown();
}

WorldCore* WorldCore::Current()
{
    return currentWorld;
}

void WorldCore::SortByPriority(std::vector<ComponentSystemBase*>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const ComponentSystemBase* a, const ComponentSystemBase* b) {
        return a->GetPriority() > b->GetPriority();
    });
}

void WorldCore::SortByPriority(std::vector<DrawableComponentSystem*>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const DrawableComponentSystem* a, const DrawableComponentSystem* b) {
        return a->GetPriority() > b->GetPriority();
    });
}

void WorldCore::File(ComponentSystemBase* system, DrawableComponentSystem* drawable)
{
    // The group is read after the creation hook, which may have changed it; any
    // value outside 0..4 leaves the system unfiled (found, never run).
    const std::int32_t group = system->GetGroup();
    if (group < 0 || group >= kGroupCount)
        return;
    groups[static_cast<std::size_t>(group)].push_back(system);
    SortByPriority(groups[static_cast<std::size_t>(group)]);
    if (group == 3 && drawable) {
        drawables.push_back(drawable);
        SortByPriority(drawables);
    }
}

const std::vector<ComponentSystemBase*>& WorldCore::GetGroup(std::int32_t group) const
{
    static const std::vector<ComponentSystemBase*> none;
    return group < 0 || group >= kGroupCount ? none : groups[static_cast<std::size_t>(group)];
}

void WorldCore::Update()
{
    // The count is read before every step, as a system may have changed the clock.
    for (std::int32_t step = 0; step < GetStepCount() && !torndown; ++step)
        UpdateStep();
}

void WorldCore::UpdateStep()
{
    ++passDepth;
    for (const auto& group : groups) {
        // A system added during this walk takes part from the next one.
        const std::vector<ComponentSystemBase*> walk = group;
        for (ComponentSystemBase* system : walk) {
            // A system may shut the world down (the quit path): nothing runs after it.
            if (torndown)
                break;
            system->Update();
        }
    }
    --passDepth;
}

void WorldCore::Clear()
{
    for (std::size_t i = 0; i < systems.size(); ++i)
        systems[i]->ResetQueries();
    entityManager->Clear();
    ++clears;
}

void WorldCore::StartSystems()
{
    if (running)
        return;
    running = true;
    for (ComponentSystemBase* system : groups[0])
        system->Enable();
}

void WorldCore::StopSystems()
{
    if (!running)
        return;
    running = false;
    for (ComponentSystemBase* system : groups[0])
        system->Disable();
}

void WorldCore::RecreateSystems()
{
    for (std::size_t i = 0; i < systems.size(); ++i)
        systems[i]->OnCreate(capacity);
}

void WorldCore::Shutdown()
{
    RunTeardownHooks();
    if (passDepth == 0)
        Release();
}

void WorldCore::RunTeardownHooks()
{
    if (torndown)
        return;
    torndown = true;

    // Destroy hooks may still publish, query and change entities.
    for (std::size_t i = 0; i < systems.size(); ++i)
        systems[i]->OnDestroy();
    for (std::size_t i = 0; i < systems.size(); ++i)
        systems[i]->Shutdown();
    groups = {};
    drawables.clear();

    ScriptBehaviourManager* managers[] = {entityManager.get(), prefabManager.get(), eventManager.get()};
    for (ScriptBehaviourManager* manager : managers)
        manager->OnDestroy();
    for (ScriptBehaviourManager* manager : managers)
        manager->Shutdown();
}

void WorldCore::Release()
{
    if (released)
        return;
    released = true;

    systemTypes.clear();
    // Later systems may lean on earlier ones: delete them in reverse.
    while (!systems.empty())
        systems.pop_back();

    if (CurrentEntityManager() == entityManager.get())
        SetCurrentEntityManager(nullptr);
    if (currentWorld == this)
        currentWorld = nullptr;
    entityManager.reset();
    prefabManager.reset();
    eventManager.reset();
}

bool WorldCore::LoadScene(const std::string& path)
{
    JsonDocument document;
    const std::string fault = ReadScene(path, document);
    if (!fault.empty())
    {
        std::cout << "Scene \"" << path << "\" " << fault << "; nothing was loaded\n";
        return false;
    }
    entityManager->Deserialize(document, path);
    return true;
}

std::string WorldCore::ReadScene(const std::string& path, JsonDocument& document) const
{
    std::string text;
    const platform::FileRead read = platform::ReadFileText(path, text);
    if (read != platform::FileRead::Read)
        return platform::DescribeFileRead(read);

    ParseJson(document, text);
    if (document.HasParseError())
        return std::string("is not valid JSON (") + rapidjson::GetParseError_En(document.GetParseError()) +
               " at offset " + std::to_string(document.GetErrorOffset()) + ")";
    // A document without its "Archetypes" array is no scene, whatever else it
    // holds: the reader would take no entity from it, and a caller that went
    // on would be left with an empty world it takes for the one it asked for.
    if (!EntityManager::IsScene(document))
        return "holds no scene";
    return {};
}

} // namespace KV
