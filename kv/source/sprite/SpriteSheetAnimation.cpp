/*
 * Saves and loads a sprite sheet animation component as JSON. Serialize writes the clips held for
 * the component's sheet in SpriteClipLibrary, each with its frames, followed by the current clip,
 * frame, elapsed time and playing flag. Deserialize always replaces the sheet with a new one and
 * reads each field on its own. Any field that is missing or of the wrong type keeps its previous
 * value. Clips and frames that fail their checks are skipped, and a Problems object gathers every
 * issue into one message printed when Deserialize returns.
 */
#include "kv/sprite/SpriteSheetAnimation.h"

#include "kv/sprite/SpriteClipLibrary.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <string>

namespace KV::COMPONENT {

namespace {

// The writer takes doubles, so each float is widened before writing.
void WriteFloat(PrettyWriter& writer, const char* key, float value) {
    writer.Key(key);
    writer.Double(static_cast<double>(value));
}

// A number that narrows to a finite float; anything larger could not be
// written back.
bool IsFloat(const JsonValue& value) {
    // Infinity and NaN fail this comparison, so they are rejected as well.
    return value.IsNumber() && std::fabs(value.GetDouble()) <= std::numeric_limits<float>::max();
}

// Returns nullptr for a missing key; every caller has checked that object is an object first.
const JsonValue* Find(const JsonValue& object, const char* key) {
    const auto member = object.FindMember(key);
    return member == object.MemberEnd() ? nullptr : &member->value;
}

// Collects what was wrong with one component so that it is reported in one line.
class Problems {
public:
    void Add(const std::string& what) {
        if (!text.empty())
            text += ", ";
        text += what;
    }
    // Printing happens when the object goes out of scope, so in Deserialize the line comes after
    // every field has been read. Nothing prints if no problem was added.
    ~Problems() {
        if (!text.empty())
            std::cout << "Component \"" << SpriteSheetAnimation::TypeName << "\": " << text
                      << "; the rest was read, and what was missing keeps its previous value\n";
    }

private:
    std::string text;
};

bool ReadFrame(const JsonValue& value, SpriteFrame& frame) {
    if (!value.IsObject())
        return false;
    // fields and keys are parallel: entry i of one belongs to entry i of the other.
    float* fields[] = {&frame.Delay, &frame.X, &frame.Y, &frame.Width, &frame.Height};
    const char* keys[] = {"Delay", "X", "Y", "Width", "Height"};
    for (std::size_t i = 0; i < 5; ++i) {
        const JsonValue* member = Find(value, keys[i]);
        // All five values are required. On the first failure, the fields already copied stay in
        // frame, but the caller does not keep that frame.
        if (member == nullptr || !IsFloat(*member))
            return false;
        *fields[i] = static_cast<float>(member->GetDouble());
    }
    return true;
}

// A clip with its name, loop flag and frame list all present and of the right
// type; broken frames are left out and counted.
bool ReadClip(const JsonValue& value, SpriteClip& clip, std::size_t& brokenFrames) {
    if (!value.IsObject())
        return false;
    const JsonValue* name = Find(value, "Name");
    const JsonValue* loop = Find(value, "Loop");
    const JsonValue* frames = Find(value, "SpriteSheets");
    if (name == nullptr || !name->IsString() || loop == nullptr || !loop->IsBool() || frames == nullptr ||
        !frames->IsArray())
        return false;
    // The explicit length keeps any embedded null characters in the name.
    clip.SetName(std::string_view(name->GetString(), name->GetStringLength()));
    clip.loop = loop->GetBool();
    // A clip whose frames are all broken is still kept, with an empty frame list. brokenFrames is
    // only added to, so it counts across every clip read in one Deserialize.
    for (const JsonValue& element : frames->GetArray()) {
        SpriteFrame frame;
        if (ReadFrame(element, frame))
            clip.frames.push_back(frame);
        else
            ++brokenFrames;
    }
    return true;
}

} // namespace

void SpriteSheetAnimation::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    writer.Key("Clips");
    writer.StartArray();
    // If the sheet is not in the library, the Clips array is written empty and the rest of the
    // state is still written.
    if (const std::vector<SpriteClip>* clips = SpriteClipLibrary::Instance().FindClips(spriteSheetId)) {
        for (const SpriteClip& clip : *clips) {
            writer.StartObject();
            writer.Key("Name");
            // Frames go under the key SpriteSheets, the same key ReadClip reads back.
            writer.String(clip.name);
            writer.Key("Loop");
            writer.Bool(clip.loop);
            writer.Key("SpriteSheets");
            writer.StartArray();
            for (const SpriteFrame& frame : clip.frames) {
                writer.StartObject();
                WriteFloat(writer, "Delay", frame.Delay);
                WriteFloat(writer, "X", frame.X);
                WriteFloat(writer, "Y", frame.Y);
                WriteFloat(writer, "Width", frame.Width);
                WriteFloat(writer, "Height", frame.Height);
                writer.EndObject();
            }
            writer.EndArray();
            writer.EndObject();
        }
    }
    writer.EndArray();
    writer.Key("Current Clip");
    writer.String(currentClip);
    writer.Key("Current Frame");
    writer.Uint(currentFrame);
    WriteFloat(writer, "Elapsed", elapsed);
    writer.Key("Playing");
    writer.Bool(playing);
    writer.EndObject();
}

void SpriteSheetAnimation::Deserialize(const JsonValue& value) {
    SpriteClipLibrary& library = SpriteClipLibrary::Instance();
    // Whatever the file holds, the component ends up with a sheet of its own.
    if (spriteSheetId != 0)
        library.RemoveSheet(spriteSheetId);
    // The old sheet is removed first, so its clips are gone even when the file holds none.
    spriteSheetId = library.CreateSheet();

    // For a non-object value, only the new empty sheet is set up. The Problems object below does
    // not exist yet, so only this message prints.
    if (!value.IsObject()) {
        std::cout << "Component \"" << TypeName
                  << "\": its value is not an object; it keeps its previous values, with an empty sheet\n";
        return;
    }
    Problems problems;

    const JsonValue* clips = Find(value, "Clips");
    if (clips == nullptr || !clips->IsArray()) {
        problems.Add("\"Clips\" missing or not an array");
    } else {
        std::size_t brokenClips = 0;
        std::size_t brokenFrames = 0;
        for (const JsonValue& element : clips->GetArray()) {
            SpriteClip clip;
            // Frames count as broken only in clips that pass ReadClip's checks, because it rejects
            // a clip before looking at its frames.
            if (ReadClip(element, clip, brokenFrames))
                library.AddClip(spriteSheetId, clip);
            else
                ++brokenClips;
        }
        if (brokenClips != 0)
            problems.Add(std::to_string(brokenClips) + " broken clip(s) skipped");
        if (brokenFrames != 0)
            problems.Add(std::to_string(brokenFrames) + " broken frame(s) skipped");
    }

    const JsonValue* current = Find(value, "Current Clip");
    // The clips were added above, so the current clip is selected only once the new sheet holds
    // them.
    if (current != nullptr && current->IsString())
        SetCurrentClip(std::string_view(current->GetString(), current->GetStringLength()));
    else
        problems.Add("\"Current Clip\" missing or not a string");

    const JsonValue* frame = Find(value, "Current Frame");
    if (frame != nullptr && frame->IsUint())
        currentFrame = frame->GetUint();
    else
        problems.Add("\"Current Frame\" missing or not an unsigned integer");

    const JsonValue* time = Find(value, "Elapsed");
    // Elapsed uses the same finite-float check as the frame fields.
    if (time != nullptr && IsFloat(*time))
        elapsed = static_cast<float>(time->GetDouble());
    else
        problems.Add("\"Elapsed\" missing or not a number");

    const JsonValue* play = Find(value, "Playing");
    if (play != nullptr && play->IsBool())
        playing = play->GetBool();
    else
        problems.Add("\"Playing\" missing or not true/false");
}

} // namespace KV::COMPONENT
