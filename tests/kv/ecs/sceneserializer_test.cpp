/*
 * Tests scene saving and loading through SceneStore. Save writes the world held by its entity
 * manager as JSON text. Load reads such text back into that world and returns what it printed. A
 * recorder logs the song request and each entity and pooled component announced during loading.
 * The writer tests compare exact bytes. SceneRoundTrip builds one varied world and checks that a
 * reload reproduces both the file and the values. The reader tests feed broken or odd documents
 * and check that each problem prints a line naming the file while everything sound still loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kv/ecs/EntityQuery.h"
#include "SceneFixture.h"

namespace {

using namespace scenetest;
using KV::Entity;
using KV::COMPONENT::SFXSetting;
using KV::COMPONENT::SFXSource;
using KV::COMPONENT::TAG::Disabled;

// Names are sorted so the comparison does not depend on the order in which the signature yields
// its type indices.
std::vector<std::string> SignatureNames(KV::EntityManager& manager, Entity entity)
{
    std::vector<std::string> names;
    for (std::int32_t type : *manager.GetSignature(entity))
        names.emplace_back(KV::ComponentRegistry::NameAt(type));
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// An empty world still writes every section: music as "NULL", a count of 0 and two empty arrays,
// indented by four.
TEST(SceneWriter, EmptyWorldIsWrittenByteForByte)
{
    SceneStore store;
    EXPECT_EQ(store.Save(), "{\n"
                            "    \"Background Music\": \"NULL\",\n"
                            "    \"Entities Alive\": 0,\n"
                            "    \"SharedComponent\": [],\n"
                            "    \"Archetypes\": []\n"
                            "}");
}

TEST(SceneWriter, WritesSignaturesCountsAndSavedDataOnly)
{
    SceneStore store;
    auto& manager = store.manager;
    // The editor's Selected component is not written, so this archetype lists only Place and
    // Cache.
    const Entity kept = manager.CreateEntity(Place{1.0f, 2.0f}, Cache{}, KV::Selected{});
    const Entity gone = manager.CreateEntity(Label{"gone"});
    manager.CreateEntity(Disabled{});
    // Removing gone drops the Label archetype entirely, and Entities Alive becomes 2.
    manager.RemoveEntity(gone);
    (void)kept;

    // Cache is in the signature but gets no Component Data entry, while the Disabled tag is
    // written with an empty "Data" array.
    EXPECT_EQ(store.Save(), "{\n"
                            "    \"Background Music\": \"NULL\",\n"
                            "    \"Entities Alive\": 2,\n"
                            "    \"SharedComponent\": [],\n"
                            "    \"Archetypes\": [\n"
                            "        {\n"
                            "            \"Archetype Signature\": [\n"
                            "                \"struct scenetest::Place\",\n"
                            "                \"struct scenetest::Cache\"\n"
                            "            ],\n"
                            "            \"EntityCount\": 1,\n"
                            "            \"Component Data\": [\n"
                            "                {\n"
                            "                    \"Type\": \"struct scenetest::Place\",\n"
                            "                    \"Data\": [\n"
                            "                        {\n"
                            "                            \"x\": 1.0,\n"
                            "                            \"y\": 2.0\n"
                            "                        }\n"
                            "                    ]\n"
                            "                }\n"
                            "            ]\n"
                            "        },\n"
                            "        {\n"
                            "            \"Archetype Signature\": [\n"
                            "                \"struct KV::COMPONENT::TAG::Disabled\"\n"
                            "            ],\n"
                            "            \"EntityCount\": 1,\n"
                            "            \"Component Data\": [\n"
                            "                {\n"
                            "                    \"Type\": \"struct KV::COMPONENT::TAG::Disabled\",\n"
                            "                    \"Data\": []\n"
                            "                }\n"
                            "            ]\n"
                            "        }\n"
                            "    ]\n"
                            "}");
}

// One world with every kind of component: saved values, text, pooled-only
// types, a saved tag, shared instances used by several entities, and the
// editor's selection, which is not part of the scene.
class SceneRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& manager = source.manager;
        manager.CreateEntity(Place{1.5f, -2.0f}, Label{"first"});
        manager.CreateEntity(Place{3.0f, 4.25f}, Label{"second"});
        manager.CreateEntity(Place{5.0f, 6.0f}, Cache{});
        manager.CreateEntity(Disabled{}, Place{7.0f, 8.0f});
        manager.CreateEntity(Label{"picked"}, KV::Selected{});

        auto& shared = manager.GetSharedComponentStore();
        const std::int32_t sfx = KV::ComponentRegistry::IndexOf<SFXSource>();
        auto hit = std::make_unique<SFXSource>();
        hit->sources = {"Hit", "Hit2"};
        auto miss = std::make_unique<SFXSource>();
        miss->sources = {"Miss"};
        miss->is3d = true;
        // Two shared SFXSource instances: index 0 with Hit and Hit2, and index 1 with Miss set to
        // 3D.
        shared.AddInstance(sfx, std::move(hit));
        shared.AddInstance(sfx, std::move(miss));
        // The three entities use instances 0, 0 and 1, so two of them share one instance.
        const std::int32_t instanceOf[] = {0, 0, 1};
        for (std::int32_t instance : instanceOf) {
            SFXSetting setting;
            // Volumes of 0.5, 0.5 and 1.5 let the reload check which setting belongs with which
            // instance.
            setting.maxVolume = 0.5f + static_cast<float>(instance);
            const Entity entity = manager.CreateEntity(setting);
            // The shared component is added with null data and then pointed at an instance index
            // in the shared store.
            manager.AddComponent(entity, KV::MakeComponentType<SFXSource>(), nullptr);
            shared.SetInstanceIndex(entity, sfx, instance);
        }
        // Saved once in SetUp so every test compares against the same text.
        saved = source.Save();
    }

    SceneStore source;
    std::string saved;
};

TEST_F(SceneRoundTrip, LoadingTheFileAndSavingAgainGivesTheSameFile)
{
    SceneStore target;
    // A clean reload prints nothing, and saving again gives byte-identical text.
    EXPECT_EQ(target.Load(saved), "");
    EXPECT_EQ(target.Save(), saved);
}

TEST_F(SceneRoundTrip, EntitiesComeBackInFileOrderWithTheirValues)
{
    SceneStore target;
    target.Load(saved);
    auto& manager = target.manager;
    const std::vector<Entity> all = manager.GetAllEntities();
    ASSERT_EQ(all.size(), 8u);
    for (std::uint32_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], (Entity{i + 1, 0}));

    EXPECT_EQ(manager.GetComponent<Place>(all[0]).x, 1.5f);
    EXPECT_STREQ(manager.GetComponent<Label>(all[1]).text, "second");
    EXPECT_EQ(SignatureNames(manager, all[2]),
              Sorted({"struct scenetest::Place", "struct scenetest::Cache"}));
    EXPECT_EQ(manager.GetComponent<Cache>(all[2]).value, 5); // pooled only: the default
    EXPECT_TRUE(manager.HasComponent<Disabled>(all[3]));
    EXPECT_EQ(manager.GetComponent<Place>(all[3]).y, 8.0f);
    EXPECT_EQ(SignatureNames(manager, all[4]), Sorted({"class scenetest::Label"})); // no selection
    EXPECT_STREQ(manager.GetComponent<Label>(all[4]).text, "picked");

    const auto* first = manager.GetSharedComponent<SFXSource>(all[5]);
    const auto* second = manager.GetSharedComponent<SFXSource>(all[6]);
    const auto* third = manager.GetSharedComponent<SFXSource>(all[7]);
    ASSERT_TRUE(first && second && third);
    // Entities 6 and 7 point at the same instance object, and entity 8 points at another.
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    EXPECT_EQ(first->sources, (std::vector<std::string>{"Hit", "Hit2"}));
    EXPECT_TRUE(third->is3d);
    // 1.5 is the setting of the entity that uses instance 1.
    EXPECT_EQ(manager.GetComponent<SFXSetting>(all[7]).maxVolume, 1.5f);
    // The saved "Data Index" lists each entity's instance: 0, 0, 1.
    EXPECT_NE(saved.find("\"Data Index\": [\n                        0,\n                        0,\n"
                         "                        1\n"),
              std::string::npos);
}

TEST_F(SceneRoundTrip, LoadAnnouncesEachEntityThenItsPooledComponents)
{
    SceneStore target;
    target.Load(saved);
    const std::vector<std::string>& log = target.recorder.log;
    ASSERT_GE(log.size(), 3u);
    // Each entity is announced before its pooled components, and every line carries the entity's
    // index.
    EXPECT_EQ(log[0], "Entity:1");
    EXPECT_EQ(log[1], "Component:1:struct scenetest::Place");
    EXPECT_EQ(log[2], "Component:1:class scenetest::Label");
    // Shared types announce nothing; the last entity has only its setting.
    EXPECT_EQ(log.back(), "Component:8:struct KV::COMPONENT::SFXSetting");
    // Entity 3 gets no announcement for Cache, unlike Place and Label.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Component:3:struct scenetest::Cache"), 0);
}

TEST(SceneReader, BackgroundMusicOtherThanNULLIsRequestedFirst)
{
    struct Case {
        const char* music;
        std::vector<std::string> songs;
    };
    // Only the exact string NULL means no music; NUL, NULLS and Menu are each requested as
    // written.
    const Case cases[] = {{"NULL", {}}, {"NUL", {"Song:NUL"}}, {"NULLS", {"Song:NULLS"}}, {"Menu", {"Song:Menu"}}};
    for (const Case& c : cases) {
        SceneStore store;
        store.Load(std::string(R"({"Background Music": ")") + c.music +
                   R"(", "SharedComponent": [], "Archetypes": [{"Archetype Signature": [], "EntityCount": 1,
                        "Component Data": []}]})");
        std::vector<std::string> songs;
        for (const std::string& entry : store.recorder.log) {
            if (entry.starts_with("Song:"))
                songs.push_back(entry);
        }
        EXPECT_EQ(songs, c.songs) << c.music;
        if (!c.songs.empty()) {
            // The song request is logged before any entity announcement.
            EXPECT_EQ(store.recorder.log.front(), c.songs.front());
        }
    }
}

// Every broken document prints at least one line and loads what is sound:
// `entities` living afterwards, each whole.
TEST(SceneReader, BrokenDocumentsLoadWhatIsSound)
{
    // A sound archetype of two Place entities, placed after each broken part to show that loading
    // continues past it.
    const std::string place = R"({"Archetype Signature": ["struct scenetest::Place"], "EntityCount": 2,
        "Component Data": [{"Type": "struct scenetest::Place", "Data": [{"x": 1}, {"x": 2}]}]})";
    struct Case {
        const char* name;
        std::string text;
        std::size_t entities;
    };
    // The expected counts show what survives. A broken archetype is skipped whole, even one with
    // an oversized count, and "place" still adds its 2. The unknown type leaves a single entity
    // without it. Three entities are made when only one value is given.
    const std::vector<Case> cases = {
        {"not an object", "[1, 2]", 0},
        {"not JSON at all", "garbage", 0},
        {"music not a string", R"({"Background Music": 3, "SharedComponent": [], "Archetypes": [)" + place + "]}", 2},
        {"shared not an array", R"({"Background Music": "NULL", "SharedComponent": 5, "Archetypes": [)" + place + "]}",
         2},
        {"archetypes not an array", R"({"Background Music": "NULL", "SharedComponent": [], "Archetypes": {}})", 0},
        {"archetype not an object", R"({"SharedComponent": [], "Archetypes": [7, )" + place + "]}", 2},
        {"count missing", R"({"SharedComponent": [], "Archetypes": [{"Archetype Signature": [],
            "Component Data": []}, )" + place + "]}", 2},
        {"count negative", R"({"SharedComponent": [], "Archetypes": [{"Archetype Signature": [],
            "EntityCount": -1, "Component Data": []}, )" + place + "]}", 2},
        {"count far too large", R"({"SharedComponent": [], "Archetypes": [{"Archetype Signature":
            ["struct scenetest::Place"], "EntityCount": 4000000000, "Component Data": []}, )" + place + "]}", 2},
        {"count beyond the pool", R"({"SharedComponent": [], "Archetypes": [{"Archetype Signature":
            ["struct scenetest::Place"], "EntityCount": 5000, "Component Data": []}, )" + place + "]}", 2},
        {"signature entry not a string", R"({"SharedComponent": [], "Archetypes": [{"Archetype Signature": [1],
            "EntityCount": 1, "Component Data": []}, )" + place + "]}", 2},
        {"data not an array", R"({"SharedComponent": [], "Archetypes": [{"Archetype Signature":
            ["struct scenetest::Place"], "EntityCount": 1, "Component Data": [{"Type": "struct scenetest::Place",
            "Data": {}}]}, )" + place + "]}", 2},
        {"component entry without a type", R"({"SharedComponent": [], "Archetypes": [{"Archetype Signature":
            ["struct scenetest::Place"], "EntityCount": 1, "Component Data": [{"Data": []}]}, )" + place + "]}", 2},
        {"unknown types", R"({"SharedComponent": [{"Type": "struct Nothing", "Data": [{}]}], "Archetypes":
            [{"Archetype Signature": ["struct Nothing"], "EntityCount": 1, "Component Data": [{"Type":
            "struct Nothing", "Data": [{}]}]}]})", 1},
        {"shared data for a pooled type", R"({"SharedComponent": [{"Type": "struct scenetest::Place",
            "Data": [{}]}], "Archetypes": [)" + place + "]}", 2},
        {"data for a type outside the signature", R"({"SharedComponent": [], "Archetypes": [{"Archetype Signature":
            [], "EntityCount": 1, "Component Data": [{"Type": "struct scenetest::Place", "Data": [{}]}]}]})", 1},
        {"fewer values than entities", R"({"SharedComponent": [], "Archetypes": [{"Archetype Signature":
            ["struct scenetest::Place"], "EntityCount": 3, "Component Data": [{"Type": "struct scenetest::Place",
            "Data": [{"x": 1}]}]}]})", 3},
    };
    for (const Case& c : cases) {
        SceneStore store;
        const std::string printed = store.Load(c.text);
        // Every case prints at least one line.
        EXPECT_FALSE(printed.empty()) << c.name;
        EXPECT_EQ(store.manager.GetAllEntities().size(), c.entities) << c.name;
        for (const Entity entity : store.manager.GetAllEntities()) {
            // Whole entities only: every pooled type of the signature has its slot.
            for (std::int32_t type : *store.manager.GetSignature(entity)) {
                if (KV::ComponentRegistry::IsPooled(type)) {
                    // Each pooled type in the signature must have component data, even when the
                    // file gave no value for it.
                    EXPECT_NE(store.manager.GetComponentStore().GetComponentData(entity, type), nullptr) << c.name;
                }
            }
        }
    }
}

// Every line about a broken scene file names the file, so that a player's
// log says which of the scenes to mend.
TEST(SceneReader, LinesAboutABrokenFileNameIt)
{
    const std::string texts[] = {
        "[1, 2]",
        R"({"Background Music": 3, "SharedComponent": 5, "Archetypes": [7, {"Archetype Signature": [1],
            "EntityCount": 1, "Component Data": []}, {"Archetype Signature": ["struct Nothing"], "EntityCount": 1,
            "Component Data": [{"Data": []}]}]})",
    };
    // The path's backslashes appear in the prefix exactly as passed.
    const std::string prefix = "Scene \"Resources\\Scenes\\Level1.scene\": ";
    for (const std::string& text : texts) {
        SceneStore store;
        std::istringstream lines(store.Load(text, "Resources\\Scenes\\Level1.scene"));
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count)
            EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        EXPECT_GE(count, 1) << text;
    }
    // Without a file (a document made in memory) the lines say only "Scene".
    SceneStore store;
    // The whole output is compared: one line, prefixed only with "Scene".
    EXPECT_EQ(store.Load("[1, 2]"), "Scene: the document is not a JSON object; nothing loaded\n");
}

TEST(SceneReader, UnreadableValueKeepsTheWholeDefault)
{
    SceneStore store;
    const std::string printed = store.Load(R"({"Background Music": "NULL", "SharedComponent": [], "Archetypes": [
        {"Archetype Signature": ["struct scenetest::Brittle"], "EntityCount": 2, "Component Data": [
            {"Type": "struct scenetest::Brittle", "Data": [{"first": 1, "second": "two"}, {"first": 3, "second": 4}]}]}]})");
    EXPECT_NE(printed.find("Brittle"), std::string::npos);
    const std::vector<Entity> all = store.manager.GetAllEntities();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(store.manager.GetComponent<Brittle>(all[0]).first, 11); // not half read
    EXPECT_EQ(store.manager.GetComponent<Brittle>(all[0]).second, 22);
    // The second element reads normally, so one bad value does not spoil the others.
    EXPECT_EQ(store.manager.GetComponent<Brittle>(all[1]).second, 4);
    // Its creation is still announced.
    EXPECT_EQ(std::count(store.recorder.log.begin(), store.recorder.log.end(),
                         "Component:1:struct scenetest::Brittle"),
              1);
}

TEST(SceneReader, DataIndexNamingNoInstanceLeavesThatEntityWithout)
{
    SceneStore store;
    const std::string printed = store.Load(R"({"Background Music": "NULL",
        "SharedComponent": [{"Type": "struct KV::COMPONENT::SFXSource", "Data": [{"sources": ["A"]}]}],
        "Archetypes": [{"Archetype Signature": ["struct KV::COMPONENT::SFXSource"], "EntityCount": 3,
            "Component Data": [{"Type": "struct KV::COMPONENT::SFXSource", "Data Index": [0, 1, -1]}]}]})");
    EXPECT_FALSE(printed.empty());
    const std::vector<Entity> all = store.manager.GetAllEntities();
    ASSERT_EQ(all.size(), 3u);
    ASSERT_NE(store.manager.GetSharedComponent<SFXSource>(all[0]), nullptr);
    EXPECT_EQ(store.manager.GetSharedComponent<SFXSource>(all[0])->sources, (std::vector<std::string>{"A"}));
    // Index 1 names no instance, since only 0 exists, and -1 names none either, so those entities
    // have no shared component.
    EXPECT_EQ(store.manager.GetSharedComponent<SFXSource>(all[1]), nullptr);
    EXPECT_EQ(store.manager.GetSharedComponent<SFXSource>(all[2]), nullptr);
}

TEST(SceneReader, LoadingAddsToWhatTheWorldHolds)
{
    SceneStore store;
    const Entity existing = store.manager.CreateEntity(Place{9.0f, 9.0f});
    // The Entities Alive figure of 99 does not set how many entities are made: the file's single
    // entity joins the one already there.
    store.Load(R"({"Background Music": "NULL", "Entities Alive": 99, "SharedComponent": [], "Archetypes": [
        {"Archetype Signature": ["struct scenetest::Place"], "EntityCount": 1, "Component Data": [
            {"Type": "struct scenetest::Place", "Data": [{"x": 1, "y": 2}]}]}]})");
    const std::vector<Entity> all = store.manager.GetAllEntities();
    ASSERT_EQ(all.size(), 2u);
    // Loading adds to the world, and the existing entity keeps its value.
    EXPECT_EQ(store.manager.GetComponent<Place>(existing).x, 9.0f);
    EXPECT_EQ(store.manager.GetComponent<Place>(all[1]).y, 2.0f);
}


struct NeverRegistered : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct scenetest::NeverRegistered";
};

// A type this program does not know is left out of the loaded signature: it is
// not held, and a query excluding an unregistered type still finds the entity.
TEST(SceneReader, UnknownSignatureTypesAreLeftOut)
{
    SceneStore store;
    const std::string printed = store.Load(R"({"Background Music": "NULL", "SharedComponent": [], "Archetypes": [
        {"Archetype Signature": ["struct scenetest::Place", "struct Nothing"], "EntityCount": 1, "Component Data": [
            {"Type": "struct scenetest::Place", "Data": [{"x": 5}]}]}]})");
    EXPECT_NE(printed.find("struct Nothing"), std::string::npos) << printed;
    const std::vector<KV::Entity> entities = store.manager.GetAllEntities();
    ASSERT_EQ(entities.size(), 1u);
    // The loaded signature holds Place alone, without the unknown name.
    EXPECT_EQ(*store.manager.GetSignature(entities[0]), KV::Signature{KV::ComponentRegistry::IndexOf<Place>()});
    EXPECT_EQ(store.manager.GetComponent<Place>(entities[0]).x, 5);
    EXPECT_FALSE(store.manager.HasComponent<NeverRegistered>(entities[0]));
    // A Without clause on an unregistered type excludes nothing, so the query still finds the
    // loaded entity.
    KV::EntityQuery query{KV::With<Place>(), KV::Without<NeverRegistered>()};
    store.manager.RefreshQuery(query);
    EXPECT_EQ(query.entities, entities);
}

} // namespace
