// A world-less entity store with a table of component kinds (saved, pooled only,
// tags, shared, editor selection) for the scene and prefab tests.
#pragma once

#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kv/audio/AudioComponents.h"
#include "kv/audio/AudioEvents.h"
#include "kv/ecs/Disabled.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityEvents.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/Selected.h"

namespace scenetest {

struct Place : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct scenetest::Place";
    Place() = default;
    // Deserialize leaves a member as it is when the JSON lacks it or holds a non-number there, so
    // reading {"x": 2, "y": "a"} into Place{5, 6} gives x 2 and y 6; a value that is not an object
    // changes nothing.
    Place(float px, float py) : x(px), y(py) {}
    float x = 0.0f;
    float y = 0.0f;

    // The floats are widened and written as doubles inside one object, the shape Deserialize reads
    // back.
    void Serialize(KV::PrettyWriter& writer) const override
    {
        writer.StartObject();
        writer.Key("x");
        writer.Double(x);
        writer.Key("y");
        writer.Double(y);
        writer.EndObject();
    }
    void Deserialize(const KV::JsonValue& value) override
    {
        if (!value.IsObject())
            return;
        if (value.HasMember("x") && value["x"].IsNumber())
            x = value["x"].GetFloat();
        if (value.HasMember("y") && value["y"].IsNumber())
            y = value["y"].GetFloat();
    }
};

struct Label : KV::IComponentData {
    static constexpr std::string_view TypeName = "class scenetest::Label";
    Label() = default;
    // strncpy copies at most 31 bytes, and the last byte keeps the zero from the member
    // initializer, so a 40-character value is cut to its first 31 and still ends in a terminator.
    explicit Label(const char* value) { std::strncpy(text, value, sizeof(text) - 1); }
    char text[32] = "unnamed";

    // The label is written as a bare JSON string rather than an object, so Deserialize accepts
    // only a string value.
    void Serialize(KV::PrettyWriter& writer) const override { writer.String(text); }
    void Deserialize(const KV::JsonValue& value) override
    {
        // strncpy fills the rest of the 31 bytes with zeros, so reading "ab" over "unnamed" leaves
        // exactly "ab" with no tail of the old text.
        if (value.IsString())
            std::strncpy(text, value.GetString(), sizeof(text) - 1);
    }
};

// Registered pooled only: listed in signatures, never given data in files.
struct Cache : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct scenetest::Cache";
    int value = 5;
};

// Reads without looking first, as careless component code does: a value of
// the wrong shape makes the JSON library throw in the middle of the read.
struct Brittle : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct scenetest::Brittle";
    int first = 11;
    int second = 22;

    void Serialize(KV::PrettyWriter& writer) const override
    {
        writer.StartObject();
        writer.Key("first");
        writer.Int(first);
        writer.Key("second");
        writer.Int(second);
        writer.EndObject();
    }
    void Deserialize(const KV::JsonValue& value) override
    {
        // The members are read in order, so when "first" reads but "second" has the wrong shape,
        // first already holds the new value when the read stops.
        first = value["first"].GetInt();
        second = value["second"].GetInt();
    }
};

// Every song request and store event, in order.
struct Recorder {
    void Watch(KV::EventManager& events)
    {
        events.Subscribe(this, &Recorder::OnSong);
        events.Subscribe(this, &Recorder::OnEntity);
        events.Subscribe(this, &Recorder::OnComponent);
    }
    void OnSong(KV::EVENT::SongPlayEvent* e) { log.push_back("Song:" + e->name); }
    void OnEntity(KV::EVENT::EntityCreateEvent* e) { log.push_back("Entity:" + std::to_string(e->entity.index)); }
    void OnComponent(KV::EVENT::ComponentCreateEvent* e)
    {
        // IndexOf maps the event's type_info to a registry index and NameAt gives that entry's
        // TypeName, so a Place added to entity 1 logs "Component:1:struct scenetest::Place".
        log.push_back("Component:" + std::to_string(e->entity.index) + ":" +
                      std::string(KV::ComponentRegistry::NameAt(KV::ComponentRegistry::IndexOf(e->type))));
    }
    std::vector<std::string> log;
};

struct SceneStore {
    // Each type is registered after Initialize; Selected and Cache take the NotSaved form and the
    // rest the default form, and the recorder subscribes last.
    explicit SceneStore(std::uint32_t poolCapacity = 1u << 12) : manager(&events, poolCapacity)
    {
        manager.Initialize(nullptr, 4096);
        manager.RegisterComponent<KV::COMPONENT::TAG::Disabled>();
        manager.RegisterComponent<KV::Selected>(KV::ComponentForm::NotSaved);
        manager.RegisterComponent<Place>();
        manager.RegisterComponent<Label>();
        manager.RegisterComponent<Cache>(KV::ComponentForm::NotSaved);
        manager.RegisterComponent<Brittle>();
        manager.RegisterComponent<KV::COMPONENT::SFXSource>();
        manager.RegisterComponent<KV::COMPONENT::SongSource>();
        manager.RegisterComponent<KV::COMPONENT::SFXSetting>();
        recorder.Watch(events);
    }

    std::string Save()
    {
        // Save builds a writer over a string stream with four-space indents, lets the manager
        // write the whole store, and returns the text.
        std::ostringstream text;
        KV::JsonOutputStream stream(text);
        KV::PrettyWriter writer(stream);
        writer.SetIndent(' ', 4);
        manager.Serialize(writer);
        return text.str();
    }

    // Loads the text (read from the file `source`, if named) and returns
    // what was printed.
    std::string Load(const std::string& text, std::string_view source = {})
    {
        KV::JsonDocument document;
        document.Parse(text.c_str());
        // Capture is started just before Deserialize and read straight after it, so the returned
        // text holds only what loading printed; each CaptureStdout must be paired with
        // GetCapturedStdout.
        testing::internal::CaptureStdout();
        manager.Deserialize(document, source);
        return testing::internal::GetCapturedStdout();
    }

    KV::EventManager events;
    KV::EntityManager manager;
    Recorder recorder;
};

} // namespace scenetest
