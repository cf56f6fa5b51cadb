// The world's frame: cameras in priority order, each with its viewport, the
// tag CurrentCamera during its passes, both draw passes of every drawable
// system, and scene loading from files.
#include "kv/app/World.h"

#include "kv/ecs/Disabled.h"
#include "kv/core/TimeSource.h"
#include "kv/app/GLContext.h"
#include "kv/app/Window.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/SceneEvents.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

struct PassRecord
{
    std::string pass;
    std::int32_t priority = 0;
    Entity camera{};
    std::array<GLint, 4> viewport{};
    std::array<GLint, 4> scissor{};
};

// A drawable system that notes, in each pass, which camera is current and
// where GL draws.
class PassRecorder : public DrawableComponentSystem
{
public:
    explicit PassRecorder(std::vector<PassRecord>* out) : records(out) {}
    void OnCreate(std::uint32_t) override
    {
        queries.emplace_back(EntityQuery{MakeComponentType<Camera>(), MakeComponentType<TAG::CurrentCamera>()});
    }
    void OnUpdate() override {}
    void OnRender() override { Note("render"); }
    void OnPostRender() override { Note("post"); }

private:
    void Note(const char* pass)
    {
        PassRecord r;
        r.pass = pass;
        const auto& current = queries[0].GetEntities();
        if (current.size() == 1)
        {
            r.camera = current[0];
            r.priority = queries[0].GetComponents<Camera>()[0].Priority;
        }
        glGetIntegerv(GL_VIEWPORT, r.viewport.data());
        glGetIntegerv(GL_SCISSOR_BOX, r.scissor.data());
        records->push_back(r);
    }
    std::vector<PassRecord>* records;
};

class WorldDraw : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        window = std::make_unique<Window>();
        context = std::make_unique<GLContext>();
        context->SetHandle(window->GetHandle());
        ASSERT_TRUE(context->Create());
        window->Resize(640, 360);
    }
    static void TearDownTestSuite()
    {
        context.reset();
        window.reset();
    }

    void SetUp() override
    {
        world = std::make_unique<World>(context.get());
        entities = world->GetSystem<EntityManager>();
        entities->RegisterComponent<Transform>();
        entities->RegisterComponent<WorldTransform>(ComponentForm::NotSaved);
        entities->RegisterComponent<Camera>();
        entities->RegisterComponent<TAG::CurrentCamera>();
        recorder = world->AddSystem<PassRecorder>(&records);
    }
    void TearDown() override { world.reset(); }

    Entity AddCamera(std::int32_t priority, bool active = true, KMFLOAT4 viewport = {0, 0, 1, 1})
    {
        Camera camera;
        camera.Priority = priority;
        camera.Active = active;
        camera.Viewport = viewport;
        return entities->CreateEntity(WorldTransform(), camera);
    }

    static std::unique_ptr<Window> window;
    static std::unique_ptr<GLContext> context;
    std::unique_ptr<World> world;
    EntityManager* entities = nullptr;
    PassRecorder* recorder = nullptr;
    std::vector<PassRecord> records;
};

std::unique_ptr<Window> WorldDraw::window;
std::unique_ptr<GLContext> WorldDraw::context;

TEST_F(WorldDraw, CamerasDrawInAscendingPriorityWithBothPassesEach)
{
    const Entity a = AddCamera(2);
    const Entity b = AddCamera(-1);
    const Entity c = AddCamera(2);
    const Entity off = AddCamera(-5, false);
    world->Draw();

    ASSERT_EQ(records.size(), 6u);
    const std::array<Entity, 3> order{b, a, c};
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        EXPECT_EQ(records[2 * i].pass, "render");
        EXPECT_EQ(records[2 * i + 1].pass, "post");
        EXPECT_EQ(records[2 * i].camera, order[i]) << "camera " << i;
        EXPECT_EQ(records[2 * i + 1].camera, order[i]);
    }
    // The tag lives only during the camera's passes; the inactive camera never got it.
    for (Entity e : {a, b, c, off})
        EXPECT_FALSE(entities->HasComponent<TAG::CurrentCamera>(e));
}

TEST_F(WorldDraw, ViewportAndScissorFollowTheCamerasFractions)
{
    AddCamera(0, true, {0.5f, 0.0f, 0.5f, 1.0f});
    world->Draw();
    const GLint w = context->GetClientWidth();
    const GLint h = context->GetClientHeight();
    ASSERT_FALSE(records.empty());
    const std::array<GLint, 4> expected{static_cast<GLint>(0.5f * w), 0, static_cast<GLint>(0.5f * w), h};
    EXPECT_EQ(records[0].viewport, expected);
    EXPECT_EQ(records[0].scissor, expected);

    // Afterwards the whole window is the viewport again and the scissor test is off.
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, w, h}));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

// Fractions whose pixels overflow an int are clamped, not cast out of range.
TEST_F(WorldDraw, ViewportFractionsBeyondAnIntAreClamped)
{
    const float inf = std::numeric_limits<float>::infinity();
    AddCamera(0, true, {1e30f, -1e30f, inf, std::numeric_limits<float>::quiet_NaN()});
    world->Draw();
    ASSERT_EQ(records.size(), 2u);
    // A cast out of range gives INT_MIN on this machine: clamped it is the
    // largest int (GL may clamp the viewport further, the scissor keeps it).
    EXPECT_EQ(records[0].scissor[0], std::numeric_limits<GLint>::max());
    EXPECT_EQ(records[0].scissor[3], 0);
}

TEST_F(WorldDraw, ClearingCameraFillsOnlyItsRectangle)
{
    Camera camera;
    camera.Clear = true;
    camera.Color = {0.0f, 1.0f, 0.0f};
    camera.Viewport = {0.0f, 0.0f, 0.5f, 1.0f};
    entities->CreateEntity(WorldTransform(), camera);
    world->Draw();

    // The back buffer was swapped; draw again and read before the swap through
    // a pass that reads pixels.
    const GLint w = context->GetClientWidth();
    const GLint h = context->GetClientHeight();
    std::array<unsigned char, 4> left{};
    std::array<unsigned char, 4> right{};
    struct Reader : DrawableComponentSystem
    {
        std::array<unsigned char, 4>* l;
        std::array<unsigned char, 4>* r;
        GLint w, h;
        Reader(std::array<unsigned char, 4>* a, std::array<unsigned char, 4>* b, GLint ww, GLint hh)
            : l(a), r(b), w(ww), h(hh)
        {
        }
        void OnUpdate() override {}
        void OnRender() override {}
        void OnPostRender() override
        {
            glReadPixels(w / 4, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, l->data());
            glDisable(GL_SCISSOR_TEST);
            glReadPixels(3 * w / 4, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, r->data());
            glEnable(GL_SCISSOR_TEST);
        }
    };
    world->AddSystem<Reader>(&left, &right, w, h);
    world->Draw();
    EXPECT_EQ(left, (std::array<unsigned char, 4>{0, 255, 0, 255}));
    EXPECT_EQ(right, (std::array<unsigned char, 4>{0, 0, 0, 255}));
}

TEST_F(WorldDraw, DisabledCamerasAndNoCamerasDrawNothing)
{
    const Entity camera = AddCamera(0);
    entities->AddComponent<TAG::Disabled>(camera);
    world->Draw();
    EXPECT_TRUE(records.empty());
}

// Clears the world in the second pass of the first camera it sees and puts a
// camera of the new scene in its place, as a button changing the scene does.
class SceneSwitcher : public DrawableComponentSystem
{
public:
    void OnCreate(std::uint32_t) override { priority = 1; } // before the recorder
    void OnUpdate() override {}
    void OnRender() override {}
    void OnPostRender() override
    {
        if (switched)
            return;
        switched = true;
        world->Clear();
        Camera camera;
        camera.Priority = 7;
        newCamera = entityManager->CreateEntity(WorldTransform(), camera);
    }
    bool switched = false;
    Entity newCamera{};
};

TEST_F(WorldDraw, AClearInACamerasPassEndsTheFrameUnpresentedAndTheNextDrawsTheNewScene)
{
    auto* switcher = world->AddSystem<SceneSwitcher>();
    const Entity first = AddCamera(0);
    AddCamera(1);
    const std::uint64_t presented = world->GetPresentedFrameCount();
    world->Draw();

    // Nothing runs on after the clear: no later system's pass in the old
    // camera's frame, no pass of the old world's other camera, and the frame
    // of the old world, drawn before the clear, is not put on the screen.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].pass, "render");
    EXPECT_EQ(records[0].camera, first);
    EXPECT_EQ(world->GetPresentedFrameCount(), presented);
    EXPECT_FALSE(entities->HasComponent<TAG::CurrentCamera>(switcher->newCamera));

    records.clear();
    world->Draw();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].camera, switcher->newCamera);
    EXPECT_EQ(records[1].camera, switcher->newCamera);
    EXPECT_EQ(world->GetPresentedFrameCount(), presented + 1);
}

class SceneFiles : public WorldDraw
{
protected:
    // In the system's temporary folder, named for this process: two test
    // runs side by side never share a file.
    static std::filesystem::path TempPath(const std::string& name)
    {
        return std::filesystem::temp_directory_path() / ("tessaril_world_" + std::to_string(::getpid()) + "_" + name);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text)
    {
        const auto path = TempPath(name);
        std::ofstream(path, std::ios::binary) << text;
        written.push_back(path);
        return path;
    }
    void TearDown() override
    {
        for (const auto& p : written)
            std::filesystem::remove(p);
        WorldDraw::TearDown();
    }
    std::vector<std::filesystem::path> written;
};

TEST_F(SceneFiles, LoadAddsTheFilesEntitiesWithoutClearing)
{
    const Entity before = entities->CreateEntity(Transform());
    const auto path = Write("two.scene", R"({"Background Music": "NULL", "Entities Alive": 2, "SharedComponent": [],
        "Archetypes": [{"Archetype Signature": ["struct KV::COMPONENT::Transform"], "EntityCount": 2,
        "Component Data": [{"Type": "struct KV::COMPONENT::Transform", "Data": [
            {"position": [1, 2, 3], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
            {"position": [4, 5, 6], "rotation": [0, 0, 0], "scale": [2, 2, 2]}]}]}]})");
    world->LoadScene(path.string());
    const std::vector<Entity> all = entities->GetAllEntities();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(entities->IsAlive(before));
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(all[2]).position.x, 4.0f);
}

TEST_F(SceneFiles, MissingOrBrokenFilesChangeNothing)
{
    entities->CreateEntity(Transform());
    world->LoadScene("Resources\\Scenes\\NoSuchScene.scene");
    world->LoadScene(Write("broken.scene", "{\"Archetypes\": [").string());
    world->LoadScene(Write("null.scene", "null").string());
    EXPECT_EQ(entities->GetAllEntities().size(), 1u);
}

// A scene is a JSON object with an "Archetypes" array, empty or not. JSON that
// holds none loads nothing (not its song either) and gives false with one
// line, as a file that cannot be read does, so that no caller takes an empty
// world for the scene it asked for.
TEST_F(SceneFiles, LoadSaysWhetherTheFileHeldAScene)
{
    struct Songs {
        void OnSong(EVENT::SongPlayEvent* e) { names.push_back(e->name); }
        std::vector<std::string> names;
    } songs;
    world->GetSystem<EventManager>()->Subscribe(&songs, &Songs::OnSong);
    struct Case {
        const char* what;
        const char* text;
        std::size_t entities; // loaded; none for a file that is no scene
        bool loads;
    };
    const Case cases[] = {
        {"an empty scene", R"({"Background Music": "Song", "SharedComponent": [], "Archetypes": []})", 0, true},
        {"a scene of one entity", R"({"Background Music": "Song", "SharedComponent": [], "Archetypes": [
            {"Archetype Signature": ["struct KV::COMPONENT::Transform"], "EntityCount": 1, "Component Data": []}]})",
         1, true},
        {"null", "null", 0, false},
        {"an array", "[1, 2]", 0, false},
        {"an empty object", "{}", 0, false},
        {"no \"Archetypes\"", R"({"Background Music": "Song", "SharedComponent": []})", 0, false},
        {"\"Archetypes\" that is no array",
         R"({"Background Music": "Song", "SharedComponent": [], "Archetypes": {"EntityCount": 1}})", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        entities->Clear();
        songs.names.clear();
        const auto path = Write("held.scene", c.text);
        testing::internal::CaptureStdout();
        const bool loaded = world->LoadScene(path.string());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(loaded, c.loads);
        EXPECT_EQ(entities->GetAllEntities().size(), c.entities);
        if (c.loads) {
            EXPECT_EQ(songs.names, std::vector<std::string>{"Song"});
        } else {
            EXPECT_TRUE(songs.names.empty());
            EXPECT_EQ(out, "Scene \"" + path.string() + "\" holds no scene; nothing was loaded\n");
        }
    }
    world.reset(); // before the handler it holds
}

// A value no JSON can hold (set in the editor, grown in the physics) is saved
// as the prototype's, with a line naming entity, type and member: the scene
// loads back.
TEST_F(SceneFiles, NonFiniteValuesSaveAsThePrototypesAndLoadBack)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Entity held = entities->CreateEntity(Transform({inf, 2.0f, -inf}, {0.0f, nan, 0.0f}, {3.0f, nan, 1.0f}));

    std::ostringstream text;
    testing::internal::CaptureStdout();
    {
        JsonOutputStream stream(text);
        PrettyWriter writer(stream);
        entities->Serialize(writer);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("entity " + std::to_string(held.index) + "." + std::to_string(held.generation) +
                       ", \"struct KV::COMPONENT::Transform\": member \"position\" is not a finite number"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("member \"rotation\""), std::string::npos) << out;
    EXPECT_NE(out.find("member \"scale\""), std::string::npos) << out;

    JsonDocument check;
    ParseJson(check, text.str());
    ASSERT_FALSE(check.HasParseError()) << text.str();

    entities->Clear();
    world->LoadScene(Write("nonfinite.scene", text.str()).string());
    const std::vector<Entity> all = entities->GetAllEntities();
    ASSERT_EQ(all.size(), 1u);
    const Transform& loaded = entities->GetComponent<Transform>(all[0]);
    EXPECT_EQ(loaded.position, (KMFLOAT3{0.0f, 2.0f, 0.0f}));
    EXPECT_EQ(loaded.rotation, (KMFLOAT3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(loaded.scale, (KMFLOAT3{3.0f, 1.0f, 1.0f}));
}

// Each failure names the file and what is wrong with it; no nesting depth
// runs the parser out of stack.
TEST_F(SceneFiles, FaultsAreReportedByFileName)
{
    const auto folder = TempPath("folder.scene");
    std::filesystem::create_directories(folder);
    const auto nested = Write("nested.scene", std::string(200 * 1024, '['));
    const auto deepValue = Write("deep.scene", R"({"Background Music": "NULL", "SharedComponent": [], "Archetypes": )" +
                                                   std::string(100 * 1024, '[') + std::string(100 * 1024, ']') + "}");
    // Opens, but every read fails with an I/O error.
    const auto unreadable = TempPath("unreadable.scene");
    std::filesystem::remove(unreadable);
    std::filesystem::create_symlink("/proc/self/mem", unreadable);
    testing::internal::CaptureStdout();
    world->LoadScene(folder.string());
    world->LoadScene(nested.string());
    world->LoadScene(deepValue.string());
    world->LoadScene(unreadable.string());
    const std::string out = testing::internal::GetCapturedStdout();
    std::filesystem::remove(folder);
    std::filesystem::remove(unreadable);
    EXPECT_NE(out.find("Scene \"" + unreadable.string() + "\" cannot be read; nothing was loaded\n"), std::string::npos)
        << out;
    // The reader's own lines about the document name the file too.
    EXPECT_NE(out.find("Scene \"" + deepValue.string() + "\": archetype 0 is not an object; skipped\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Scene \"" + folder.string() + "\" is a folder, not a file; nothing was loaded\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Scene \"" + nested.string() + "\" is not valid JSON"), std::string::npos) << out;
    EXPECT_EQ(entities->GetAllEntities().size(), 0u);
}

} // namespace

namespace {

// The quit confirmation shuts the world down from inside its own update.
class Quitter : public KV::ComponentSystem
{
public:
    explicit Quitter(int* destroyed) : destroyedCount(destroyed) {}
    void OnUpdate() override
    {
        world->Shutdown();
        // Still alive: its memory must not have been released under it.
        stillHere = true;
    }
    void OnDestroy() override { ++*destroyedCount; }
    bool stillHere = false;
    int* destroyedCount;
};

class Bystander : public KV::ComponentSystem
{
public:
    void OnUpdate() override { ++updates; }
    int updates = 0;
};

TEST(WorldTeardown, ShutdownFromInsideAnUpdateDefersDeletionAndStopsTheWalk)
{
    int destroyed = 0;
    {
        KV::World world;
        auto* quitter = world.AddSystem<Quitter>(&destroyed);
        auto* bystander = world.AddSystem<Bystander>();
        world.UpdateStep();
        EXPECT_TRUE(quitter->stillHere);
        EXPECT_EQ(destroyed, 1);
        // Systems after the quitter do not run once the world is torn down.
        EXPECT_EQ(bystander->updates, 0);
        world.Shutdown();
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 1);
}

} // namespace
