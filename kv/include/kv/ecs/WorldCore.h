// The part of the world that systems see: the three managers and every system.
// Systems are filed into five update groups, each kept in descending priority
// (equal priorities in registration order); drawable systems of group 3 also form
// the draw list. Systems and managers find each other here by exact class.
// The application's World (kv/app) adds the frame drawing on top.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <rapidjson/fwd.h>

#include "kv/ecs/ComponentSystem.h"

namespace KV {

class EntityManager;
class EventManager;
class GLContext; // the application's; opaque here, handed through to the drawing
class PrefabManager;

class WorldCore {
public:
    static constexpr std::int32_t kGroupCount = 5;
    static constexpr std::uint32_t kDefaultCapacity = 4096;

    // Creates and initialises the managers, publishes this world and its entity
    // manager as the process-wide ones and registers the Disabled tag.
    explicit WorldCore(GLContext* glContext = nullptr);
    // Tears down whatever Shutdown has not.
    virtual ~WorldCore();
    WorldCore(const WorldCore&) = delete;
    WorldCore& operator=(const WorldCore&) = delete;

    // The system of class T, created, initialised and filed on first request.
    // Later requests return it and ignore their arguments.
    template <class T, class... Args>
    T* AddSystem(Args&&... args);
    // The manager or system of exactly class T, or null.
    template <class T>
    T* GetSystem() const;
    template <class T>
    T* GetOrAddSystem();

    // Runs every whole step the game clock counted in this pass: per step, groups
    // 0 to 4, each enabled system framed (refresh, update, play back).
    void Update();
    // One step over the groups.
    void UpdateStep();
    // Adds the entities of a scene file (a path relative to the working
    // directory). A file that cannot be opened or parsed, or that holds no
    // scene (a JSON object with an "Archetypes" array), changes nothing (its
    // line says why) and gives false.
    bool LoadScene(const std::string& path);
    // The reading half of LoadScene: the file read and parsed into `document`,
    // nothing loaded. Empty when it holds a scene; otherwise what stood in the
    // way, for the caller's line ("cannot be read", "is not valid JSON (...)",
    // "holds no scene", ...).
    std::string ReadScene(const std::string& path, rapidjson::Document& document) const;
    // Empties every system's queries, then the entity store.
    void Clear();
    // Enable / disable every system of group 0 (play and pause).
    void StartSystems();
    void StopSystems();
    // Calls every system's creation hook again, in registration order.
    void RecreateSystems();
    // Tears everything down: every system's destroy hook runs while the managers
    // still work, then the systems' shutdown hooks, then the systems are deleted,
    // then the managers (destroy hook, shutdown, deletion). Later calls do nothing.
    // Called from inside an update or draw pass (the quit confirmation), the
    // hooks run at once but nothing is deleted until the world itself goes, so no
    // system is deleted while one of its methods runs.
    void Shutdown();

    bool IsRunning() const { return running; }
    // True once Shutdown has run: no update or draw pass does anything more.
    bool IsShutDown() const { return torndown; }
    GLContext* GetGLContext() const { return glContext; }
    std::uint32_t GetCapacity() const { return capacity; }
    const std::string& GetName() const { return name; }
    // Systems of one update group, in update order (empty for a group outside 0..4).
    const std::vector<ComponentSystemBase*>& GetGroup(std::int32_t group) const;
    const std::vector<DrawableComponentSystem*>& GetDrawables() const { return drawables; }
    // Every system in registration order.
    const std::vector<std::unique_ptr<ComponentSystemBase>>& GetSystems() const { return systems; }

    // The world constructed last and still alive, or null.
    static WorldCore* Current();

protected:
    template <class T>
    T* FindSystem() const;
    void File(ComponentSystemBase* system, DrawableComponentSystem* drawable);
    void RunTeardownHooks();
    void Release();
    static void SortByPriority(std::vector<ComponentSystemBase*>& list);
    static void SortByPriority(std::vector<DrawableComponentSystem*>& list);

    std::string name = "World";
    std::unique_ptr<EventManager> eventManager;
    std::unique_ptr<EntityManager> entityManager;
    std::unique_ptr<PrefabManager> prefabManager;
    std::vector<std::unique_ptr<ComponentSystemBase>> systems;
    std::vector<const std::type_info*> systemTypes;
    std::array<std::vector<ComponentSystemBase*>, kGroupCount> groups;
    std::vector<DrawableComponentSystem*> drawables;
    bool running = true;
    std::uint32_t capacity = kDefaultCapacity;
    GLContext* glContext = nullptr;
    bool torndown = false;
    bool released = false;
    // Depth of update and draw passes in progress (a scene load may nest one).
    std::int32_t passDepth = 0;
    // Clears so far: a pass that sees it change knows the entities it read are gone.
    std::uint64_t clears = 0;
};

template <class T>
T* WorldCore::FindSystem() const
{
    for (std::size_t i = 0; i < systemTypes.size(); ++i)
        if (*systemTypes[i] == typeid(T))
            return static_cast<T*>(systems[i].get());
    return nullptr;
}

template <class T>
T* WorldCore::GetSystem() const
{
    if constexpr (std::is_same_v<T, EntityManager>)
        return entityManager.get();
    else if constexpr (std::is_same_v<T, PrefabManager>)
        return prefabManager.get();
    else if constexpr (std::is_same_v<T, EventManager>)
        return eventManager.get();
    else
        return FindSystem<T>();
}

template <class T, class... Args>
T* WorldCore::AddSystem(Args&&... args)
{
    static_assert(std::is_base_of_v<ComponentSystemBase, T>, "systems derive from KV::ComponentSystemBase");
    if (T* existing = FindSystem<T>())
        return existing;
    auto created = std::make_unique<T>(std::forward<Args>(args)...);
    T* system = created.get();
    // Not listed while its hooks run: systems its creation hook adds come first.
    system->Initialize(this, capacity);
    system->OnCreate(capacity);
    systems.push_back(std::move(created));
    systemTypes.push_back(&typeid(T));
    DrawableComponentSystem* drawable = nullptr;
    if constexpr (std::is_base_of_v<DrawableComponentSystem, T>)
        drawable = system;
    File(system, drawable);
    return system;
}

template <class T>
T* WorldCore::GetOrAddSystem()
{
    if (T* system = GetSystem<T>())
        return system;
    return AddSystem<T>();
}

} // namespace KV
