// The records of the sound system that entities carry: play settings, the
// shared lists of sound names, and the run-time play request and tags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kv/ecs/ComponentData.h"
#include "kv/ecs/Json.h"

namespace KV::COMPONENT {

// Volume range (0 to 1) and pitch raise range (semitones) of an entity's effects.
struct SFXSetting : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::SFXSetting";

    float minVolume = 0.0f;
    float maxVolume = 0.0f;
    float minPitch = 0.0f;
    float maxPitch = 0.0f;

    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;
};

struct SongSetting : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::SongSetting";

    float volume = 0.0f;

    void Serialize(PrettyWriter& writer) const override;
    // A file that leaves the volume out plays at full volume.
    void Deserialize(const JsonValue& value) override;
};

// The sound names an entity can play, shared between entities.
struct SoundSourceData : public ISharedComponentData {
    std::vector<std::string> sources;
    bool is3d = false;
    bool isLoaded = false;

    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

protected:
    SoundSourceData() = default;
    SoundSourceData(const SoundSourceData&) = default;
    SoundSourceData& operator=(const SoundSourceData&) = default;
};

struct SFXSource final : public SoundSourceData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::SFXSource";

    SFXSource() = default;
    SFXSource(const SFXSource&) = default;
    ISharedComponentData* Clone() const override;
};

struct SongSource final : public SoundSourceData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::SongSource";

    SongSource() = default;
    SongSource(const SongSource&) = default;
    ISharedComponentData* Clone() const override;
};

// One-shot request: play entry `index` of the entity's SFXSource once.
struct AudioPlay : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::AudioPlay";

    std::uint64_t index = 0;
};

struct AudioCurrentPlaying : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::AudioCurrentPlaying";
};

struct AudioLoaded : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::AudioLoaded";
};

} // namespace KV::COMPONENT
