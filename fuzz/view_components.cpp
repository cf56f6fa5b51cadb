// Feeds arbitrary JSON to the readers of the sprite animation, the widgets and
// the cutscene records: each must read what is well formed, keep its previous
// value for everything else, keep its texts terminated within their arrays,
// write back what reads back the same, and never throw or read out of bounds.
// The animation's clips live in the clip library: every sheet a read makes is
// dropped again, so the library ends each input as it began.
#include "FuzzSetup.h"

#include "ComponentRoundTrip.h"
#include "game/cutscenes/CameraControlData.h"
#include "game/cutscenes/CameraPanner.h"
#include "game/cutscenes/CutsceneData.h"
#include "kv/gui/GuiCheckBox.h"
#include "kv/gui/GuiWidget.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

bool Terminated(const char* text, std::size_t size)
{
    return ::strnlen(text, size) < size;
}

void ReadAnimation(const KV::JsonValue& value)
{
    using KV::COMPONENT::SpriteSheetAnimation;
    KV::SpriteClipLibrary& library = KV::SpriteClipLibrary::Instance();
    const std::size_t sheets = library.SheetCount();
    SpriteSheetAnimation animation;
    animation.Deserialize(value);
    if (value.IsObject()) {
        for (const auto& member : value.GetObject())
            animation.Deserialize(member.value);
    }
    if (library.SheetCount() != sheets + 1 || !Terminated(animation.currentClip, SpriteSheetAnimation::NameSize))
        __builtin_trap(); // each read replaces the component's one sheet
    const std::string written = fuzzing::Write(animation);
    KV::JsonDocument saved;
    KV::ParseJson(saved, written);
    if (saved.HasParseError())
        __builtin_trap();
    SpriteSheetAnimation again;
    again.Deserialize(saved);
    const bool same = fuzzing::Write(again) == written;
    library.RemoveSheet(again.spriteSheetId);
    library.RemoveSheet(animation.spriteSheetId);
    if (!same || library.SheetCount() != sheets)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    KV::JsonDocument document;
    KV::ParseJson(document, std::string_view(reinterpret_cast<const char*>(data), size));
    if (document.HasParseError())
        return 0;
    using namespace KV::COMPONENT;
    ReadAnimation(document);

    GuiWidget widget("Button", "Resources\\Normal.png", "Resources\\Active.png", "Resources\\Hover.png", 0.5f);
    fuzzing::ReadWriteRead(document, widget);
    constexpr std::size_t n = GuiWidget::TextSize;
    if (!Terminated(widget.name, n) || !Terminated(widget.normal, n) || !Terminated(widget.active, n) ||
        !Terminated(widget.hover, n))
        __builtin_trap();

    fuzzing::ReadWriteRead<GuiCheckBox>(document);
    fuzzing::ReadWriteRead<CutsceneData>(document);
    fuzzing::ReadWriteRead<CameraControlData>(document);
    fuzzing::ReadWriteRead<CameraPanner>(document);
    return 0;
}
