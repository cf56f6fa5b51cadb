/*
 * Tests PrefabManager. It loads prefab documents from a folder or from text, keeps them in load
 * order under a name, and turns a name into an index; the entity manager then instantiates a
 * prefab into live entities. PlacePrefab builds a valid document whose entities each hold a Place
 * and a Label. The PrefabFiles fixture gives each test a temporary folder, a SceneStore whose
 * manager instantiates prefabs, and a PrefabManager. Load and IndexOf capture what is printed, so
 * tests can check or silence it. One test goes through World, so the managers involved are the
 * world's own systems.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "kv/app/World.h"
#include "kv/ecs/PrefabManager.h"

namespace {

using namespace scenetest;
using KV::Entity;
using KV::PrefabManager;

// A prefab of `count` entities holding a Place and a Label, whose values carry `x`.
std::string PlacePrefab(float x, unsigned count = 1)
{
    std::string entities;
    // The i ? test puts a comma before every entity except the first, and x + i makes x rise per
    // entity: PlacePrefab(10, 3) gives 10, 11 and 12.
    for (unsigned i = 0; i < count; ++i) {
        entities += std::string(i ? "," : "") + R"({"Archetype Signature": ["class scenetest::Label",
            "struct scenetest::Place"], "Component Data": [
            {"Type": "struct scenetest::Place", "Data": [{"x": )" + std::to_string(x + static_cast<float>(i)) +
                    R"(, "y": 2}]},
            {"Type": "class scenetest::Label", "Data": ["prefab"]}]})";
    }
    // EntityCount is set to count so the declared and stored entity numbers agree.
    return R"({"Prefab": {"EntityCount": )" + std::to_string(count) + R"(, "Entity Data": [)" + entities + "]}}";
}

class PrefabFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("kv_prefabs_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    // Loads the folder and returns what was printed.
    std::string Load()
    {
        testing::internal::CaptureStdout();
        prefabs.LoadPrefabsFrom(folder.string());
        return testing::internal::GetCapturedStdout();
    }

    // Unknown names print a line; it is captured here to keep the tests quiet.
    std::int32_t IndexOf(const char* name)
    {
        testing::internal::CaptureStdout();
        const std::int32_t index = prefabs.GetPrefabIndex(name);
        testing::internal::GetCapturedStdout();
        return index;
    }

    SceneStore store;
    PrefabManager prefabs;
    std::filesystem::path folder;
};

TEST_F(PrefabFiles, OnlyFilesEndingInDotPrefabLoadUnderTheirStem)
{
    Write("Soldier.prefab", PlacePrefab(1));
    Write("Notes.txt", PlacePrefab(2));
    // The extension match is case-sensitive, so .PREFAB is not loaded.
    Write("Shout.PREFAB", PlacePrefab(3));
    // A folder carrying the extension is not loaded either.
    std::filesystem::create_directory(folder / "Folder.prefab");
    Load();
    EXPECT_EQ(prefabs.PrefabCount(), 1u);
    EXPECT_EQ(IndexOf("Soldier"), 0);
    EXPECT_EQ(IndexOf("Shout"), -1);
    EXPECT_EQ(IndexOf("Notes"), -1);
    // Lookup is by exact, case-sensitive stem.
    EXPECT_EQ(IndexOf("soldier"), -1);
}

TEST_F(PrefabFiles, BrokenFilesLeaveNoTraceAndIndicesStayConsecutive)
{
    Write("A.prefab", PlacePrefab(1));
    Write("B.prefab", "{ not json");
    Write("C.prefab", R"({"Prefab": {"EntityCount": "one", "Entity Data": []}})");
    Write("D.prefab", PlacePrefab(4));
    // The symlink points at a target that does not exist, so the name is listed but cannot be
    // opened.
    std::filesystem::create_symlink(folder / "nowhere", folder / "BB.prefab"); // cannot be opened
    Write("E.prefab", PlacePrefab(5));
    const std::string printed = Load();
    // Only A, D and E load. Their indices are 0, 1 and 2 with no gaps, because a failed file takes
    // no index.
    EXPECT_EQ(prefabs.PrefabCount(), 3u);
    EXPECT_EQ(IndexOf("A"), 0);
    EXPECT_EQ(IndexOf("D"), 1);
    EXPECT_EQ(IndexOf("E"), 2);
    EXPECT_EQ(IndexOf("B"), -1);
    EXPECT_EQ(IndexOf("BB"), -1);
    EXPECT_EQ(IndexOf("C"), -1);
    // Each failure line quotes the prefab's name.
    for (const char* name : {"\"B\"", "\"BB\"", "\"C\""})
        EXPECT_NE(printed.find(name), std::string::npos) << name;
}

// A prefab that opens but fails every read (an I/O error), and a folder named
// like a prefab, are each passed over with a line naming them; the files
// after them still load.
TEST_F(PrefabFiles, AnUnreadablePrefabOrAFolderIsSkippedWithALineNamingIt)
{
    Write("A.prefab", PlacePrefab(1));
    std::filesystem::create_symlink("/proc/self/mem", folder / "B.prefab");
    Write("C.prefab", PlacePrefab(3));
    std::filesystem::create_directory(folder / "D.prefab");
    std::filesystem::create_directory(folder / "Inner");
    Write("E.prefab", PlacePrefab(5));
    const std::string printed = Load();
    EXPECT_EQ(prefabs.PrefabCount(), 3u);
    EXPECT_EQ(IndexOf("A"), 0);
    EXPECT_EQ(IndexOf("C"), 1);
    EXPECT_EQ(IndexOf("E"), 2);
    EXPECT_EQ(IndexOf("B"), -1);
    EXPECT_EQ(IndexOf("D"), -1);
    // A folder whose name is no prefab's is none of the loader's business.
    const std::string lines =
        "Prefab \"B\" skipped: \"" + (folder / "B.prefab").string() + "\" cannot be read\n" +
        "Prefab \"D\" skipped: \"" + (folder / "D.prefab").string() + "\" is a folder, not a file\n";
    // The whole output is compared, so A, C, E and the Inner folder print nothing at all.
    EXPECT_EQ(printed, lines);
}

TEST_F(PrefabFiles, FirstFileOfANameWins)
{
    Write("Unit.prefab", PlacePrefab(1));
    Load();
    // LoadPrefab with a taken name still appends, giving a count of 2, but lookup returns the
    // first index.
    prefabs.LoadPrefab("Unit", PlacePrefab(9));
    EXPECT_EQ(prefabs.PrefabCount(), 2u);
    EXPECT_EQ(IndexOf("Unit"), 0);
}

TEST_F(PrefabFiles, UnknownNameGivesMinusOneWithALine)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(prefabs.GetPrefabIndex("Missing"), -1);
    // A null name is treated like an unknown one.
    EXPECT_EQ(prefabs.GetPrefabIndex(nullptr), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Prefab not found"), std::string::npos);
    EXPECT_EQ(prefabs.GetPrefab(-1), nullptr);
    // With nothing loaded, 0 is out of range just as -1 is.
    EXPECT_EQ(prefabs.GetPrefab(0), nullptr);
}

TEST_F(PrefabFiles, MissingFolderLoadsNothing)
{
    std::filesystem::remove_all(folder);
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(prefabs.PrefabCount(), 0u);
}

TEST_F(PrefabFiles, SignatureOrderDoesNotMatterAndValuesAreReadOnce)
{
    ASSERT_TRUE(prefabs.LoadPrefab("Forward", PlacePrefab(1)));
    ASSERT_TRUE(prefabs.LoadPrefab("Backward", R"({"Prefab": {"EntityCount": 1, "Entity Data": [
        {"Archetype Signature": ["struct scenetest::Place", "class scenetest::Label"], "Component Data": [
            {"Type": "struct scenetest::Place", "Data": [{"x": 7}, {"x": 8}]}]}]}})"));
    const KV::Prefab* forward = prefabs.GetPrefab(0);
    const KV::Prefab* backward = prefabs.GetPrefab(1);
    ASSERT_TRUE(forward && backward);
    // Signatures compare as sets, so the reversed type list yields an equal signature.
    EXPECT_EQ(forward->signatures[0], backward->signatures[0]);

    // Backward has data for Place only, and its Place "Data" holds two values for a single entity.
    const Entity entity = store.manager.InstantiatePrefab(*backward);
    EXPECT_EQ(store.manager.GetComponent<Place>(entity).x, 7.0f); // only the first "Data" element
    EXPECT_STREQ(store.manager.GetComponent<Label>(entity).text, "unnamed"); // no data: the default
}

TEST_F(PrefabFiles, UnusableComponentEntriesAreSkippedAndTheRestStored)
{
    testing::internal::CaptureStdout();
    const bool loaded = prefabs.LoadPrefab("Mixed", R"({"Prefab": {"EntityCount": 1, "Entity Data": [
        {"Archetype Signature": ["struct scenetest::Place", "class scenetest::Label", "struct Nothing"],
         "Component Data": [
            {"Type": "struct Nothing", "Data": [{}]},
            {"Type": "struct KV::COMPONENT::SFXSource", "Data": [{}]},
            {"Type": "struct scenetest::Brittle", "Data": [{"first": 1}]},
            {"Type": "struct scenetest::Place", "Data": [{"x": 3}]},
            {"Type": "struct scenetest::Place", "Data": [{"x": 4}]},
            {"Type": 5},
            7,
            {"Type": "class scenetest::Label", "Data": ["kept"]}]}]}})");
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded);
    EXPECT_NE(printed.find("struct Nothing"), std::string::npos);
    // Place is listed twice; the second entry is reported and dropped, so x stays 3.
    EXPECT_NE(printed.find("listed twice"), std::string::npos);

    const KV::Prefab& prefab = *prefabs.GetPrefab(0);
    // The unknown signature name stays in the stored signature as -1, while the component type
    // list leaves it out.
    EXPECT_TRUE(prefab.signatures[0].contains(-1));
    const KV::PrefabEntityData& data = prefab.entityData[0];
    // Only Place and Label survive among the component entries; every other entry is skipped.
    EXPECT_EQ(data.types, (std::vector<std::int32_t>{KV::ComponentRegistry::IndexOf<Place>(),
                                                      KV::ComponentRegistry::IndexOf<Label>()}));
    // Values are packed back to back in the order of types: one Place and then one Label, with
    // nothing in between.
    EXPECT_EQ(data.values.size(), sizeof(Place) + sizeof(Label));

    const Entity entity = store.manager.InstantiatePrefab(prefab);
    EXPECT_EQ(store.manager.GetComponent<Place>(entity).x, 3.0f);
    EXPECT_STREQ(store.manager.GetComponent<Label>(entity).text, "kept");
}

TEST_F(PrefabFiles, ValueTheComponentCannotReadKeepsItsWholeDefault)
{
    testing::internal::CaptureStdout();
    ASSERT_TRUE(prefabs.LoadPrefab("Brittle", R"({"Prefab": {"EntityCount": 1, "Entity Data": [
        {"Archetype Signature": ["struct scenetest::Brittle"], "Component Data": [
            {"Type": "struct scenetest::Brittle", "Data": [{"first": 1, "second": "two"}]}]}]}})"));
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    const Entity entity = store.manager.InstantiatePrefab(*prefabs.GetPrefab(0));
    // "first" could be read but "second" could not, so both fields keep their defaults of 11 and
    // 22 rather than a half-read 1.
    EXPECT_EQ(store.manager.GetComponent<Brittle>(entity).first, 11);
    EXPECT_EQ(store.manager.GetComponent<Brittle>(entity).second, 22);
}

TEST_F(PrefabFiles, CountBeyondTheStoredEntitiesIsCut)
{
    testing::internal::CaptureStdout();
    ASSERT_TRUE(prefabs.LoadPrefab("Short", R"({"Prefab": {"EntityCount": 5, "Entity Data": [
        {"Archetype Signature": ["struct scenetest::Place"], "Component Data": []},
        {"Archetype Signature": [], "Component Data": []}]}})"));
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    // EntityCount 5 with only two stored entities is cut to 2, and a line is printed.
    EXPECT_EQ(prefabs.GetPrefab(0)->entityCount, 2u);
    const Entity first = store.manager.InstantiatePrefab(*prefabs.GetPrefab(0));
    // Instantiation returns the first entity it made, which in a fresh store is Entity{1, 0}.
    EXPECT_EQ(first, (Entity{1, 0}));
    // The second stored entity has an empty signature but is still created.
    EXPECT_EQ(store.manager.GetAllEntities().size(), 2u);
}

TEST_F(PrefabFiles, MalformedDocumentsAreRejectedWithALine)
{
    // Each case trips a different check: root not an object, Prefab missing or not an object,
    // EntityCount missing or negative, Entity Data not an array or holding a non-object, signature
    // missing or holding a non-string, and Component Data not an array.
    const char* cases[] = {
        "null",
        "[]",
        R"({})",
        R"({"Prefab": []})",
        R"({"Prefab": {"Entity Data": []}})",
        R"({"Prefab": {"EntityCount": -1, "Entity Data": []}})",
        R"({"Prefab": {"EntityCount": 1, "Entity Data": {}}})",
        R"({"Prefab": {"EntityCount": 1, "Entity Data": [3]}})",
        R"({"Prefab": {"EntityCount": 1, "Entity Data": [{"Component Data": []}]}})",
        R"({"Prefab": {"EntityCount": 1, "Entity Data": [{"Archetype Signature": [1], "Component Data": []}]}})",
        R"({"Prefab": {"EntityCount": 1, "Entity Data": [{"Archetype Signature": [], "Component Data": {}}]}})",
    };
    for (const char* text : cases) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(prefabs.LoadPrefab("Broken", text)) << text;
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("Prefab \"Broken\" skipped"), std::string::npos) << text;
        // A rejected document prints exactly one line, however it fails.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << text;
    }
    // Rejected documents are never appended, so the name is not found either.
    EXPECT_EQ(prefabs.PrefabCount(), 0u);
    EXPECT_EQ(IndexOf("Broken"), -1);
}

// No nesting depth runs the parser out of stack, from a file or from text.
TEST_F(PrefabFiles, DeeplyNestedFilesAreRejectedWithALine)
{
    // 200 Ki opening brackets make up the whole file. deepValue nests 100 Ki arrays under an
    // otherwise valid Prefab key.
    const std::string nested(200 * 1024, '[');
    const std::string deepValue = R"({"Prefab": )" + std::string(100 * 1024, '[') + std::string(100 * 1024, ']') + "}";
    Write("Nested.prefab", nested);
    Write("Deep.prefab", deepValue);
    const std::string printed = Load();
    EXPECT_NE(printed.find("Prefab \"Nested\" skipped"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Prefab \"Deep\" skipped"), std::string::npos) << printed;
    // The same texts passed to LoadPrefab also fail, with exactly one line each.
    for (const std::string& text : {nested, deepValue}) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(prefabs.LoadPrefab("Text", text));
        const std::string line = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
    EXPECT_EQ(prefabs.PrefabCount(), 0u);
}

TEST_F(PrefabFiles, InstantiationCopiesEveryEntityWithItsValues)
{
    ASSERT_TRUE(prefabs.LoadPrefab("Squad", PlacePrefab(10, 3)));
    const Entity first = store.manager.InstantiatePrefab(*prefabs.GetPrefab(0));
    const std::vector<Entity> all = store.manager.GetAllEntities();
    ASSERT_EQ(all.size(), 3u);
    // The returned entity is the first of the three that were made.
    EXPECT_EQ(first, all[0]);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Each entity gets its own stored values, so x runs 10, 11, 12.
        EXPECT_EQ(store.manager.GetComponent<Place>(all[i]).x, 10.0f + static_cast<float>(i));
        EXPECT_STREQ(store.manager.GetComponent<Label>(all[i]).text, "prefab");
    }
}

} // namespace

namespace {

// Through the world, as the editor's entity inspector does: name, index, entities.
TEST(PrefabInstantiation, ByIndexThroughTheWorldsPrefabManager)
{
    KV::World world;
    // This world is separate from the fixture's store, so the test components are registered on
    // its manager here.
    auto& manager = *world.GetSystem<KV::EntityManager>();
    manager.RegisterComponent<Place>();
    manager.RegisterComponent<Label>();
    auto& prefabs = *world.GetSystem<KV::PrefabManager>();
    ASSERT_TRUE(prefabs.LoadPrefab("Pair", PlacePrefab(4, 2)));

    testing::internal::CaptureStdout();
    // The index overload gives InvalidEntity both for -1 from an unknown name and for 7, past the
    // end. Both print and create nothing.
    EXPECT_EQ(manager.InstantiatePrefab(prefabs.GetPrefabIndex("Nobody")), KV::InvalidEntity);
    EXPECT_EQ(manager.InstantiatePrefab(7), KV::InvalidEntity);
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(manager.GetAllEntities().empty());

    // PlacePrefab(4, 2) yields two entities, the first with x 4.
    const Entity first = manager.InstantiatePrefab(prefabs.GetPrefabIndex("Pair"));
    EXPECT_EQ(first, manager.GetAllEntities().front());
    EXPECT_EQ(manager.GetAllEntities().size(), 2u);
    EXPECT_EQ(manager.GetComponent<Place>(first).x, 4.0f);
}


// Tags are written with an empty "Data" array; the reader keeps their default
// without a word, as the scene reader does.
TEST_F(PrefabFiles, TagWithEmptyDataLoadsSilently)
{
    testing::internal::CaptureStdout();
    ASSERT_TRUE(prefabs.LoadPrefab("Tagged", R"({"Prefab": {"EntityCount": 1, "Entity Data": [
        {"Archetype Signature": ["struct KV::COMPONENT::TAG::Disabled", "struct scenetest::Place"], "Component Data": [
            {"Type": "struct KV::COMPONENT::TAG::Disabled", "Data": []},
            {"Type": "struct scenetest::Place", "Data": [{"x": 3}]}]}]}})"));
    // No output at all: an empty "Data" array for a tag is not reported.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const Entity entity = store.manager.InstantiatePrefab(*prefabs.GetPrefab(0));
    EXPECT_TRUE(store.manager.HasComponent<KV::COMPONENT::TAG::Disabled>(entity));
    EXPECT_EQ(store.manager.GetComponent<Place>(entity).x, 3);
}

// Has a type name but is never registered, so HasComponent can be asked about a type the loader
// cannot resolve.
struct NeverRegistered : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct scenetest::PrefabNeverRegistered";
};

// An unknown type in a prefab's signature is left out of the entities it makes.
TEST_F(PrefabFiles, UnknownSignatureTypesAreLeftOut)
{
    testing::internal::CaptureStdout();
    ASSERT_TRUE(prefabs.LoadPrefab("Odd", R"({"Prefab": {"EntityCount": 1, "Entity Data": [
        {"Archetype Signature": ["struct scenetest::Place", "struct Nothing"], "Component Data": [
            {"Type": "struct scenetest::Place", "Data": [{"x": 4}]}]}]}})"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("struct Nothing"), std::string::npos);
    const Entity entity = store.manager.InstantiatePrefab(*prefabs.GetPrefab(0));
    // The instantiated signature holds only Place; the unknown name kept in the prefab does not
    // carry over.
    EXPECT_EQ(*store.manager.GetSignature(entity), KV::Signature{KV::ComponentRegistry::IndexOf<Place>()});
    EXPECT_FALSE(store.manager.HasComponent<NeverRegistered>(entity));
    EXPECT_EQ(store.manager.GetComponent<Place>(entity).x, 4);
}

} // namespace
