// The clip library and the component's JSON form, without a world.
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

using KV::SpriteClip;
using KV::SpriteClipLibrary;
using KV::SpriteFrame;
using KV::COMPONENT::SpriteSheetAnimation;

namespace {

// Frame i gets a delay of 0.1 × (i + 1) and an X of 0.25 × i. With three frames the delays are
// 0.1, 0.2 and 0.3 and the X values are 0, 0.25 and 0.5. Since no two frames are equal, a
// whole-list comparison notices a lost or reordered frame.
SpriteClip MakeClip(const std::string& name, bool loop, std::size_t frames) {
    SpriteClip clip;
    clip.SetName(name);
    clip.loop = loop;
    for (std::size_t i = 0; i < frames; ++i)
        clip.frames.push_back(SpriteFrame{0.1f * static_cast<float>(i + 1), 0.25f * static_cast<float>(i), 0.5f,
                                          0.25f, 0.5f});
    return clip;
}

// Keeps the clips' order, so one vector comparison checks both which clips remain and where they
// sit.
std::vector<std::string> Names(const std::vector<SpriteClip>& clips) {
    std::vector<std::string> names;
    for (const SpriteClip& clip : clips)
        names.emplace_back(clip.name);
    return names;
}

std::string Write(const SpriteSheetAnimation& animation) {
    std::ostringstream text;
    KV::JsonOutputStream stream(text);
    KV::PrettyWriter writer(stream);
    animation.Serialize(writer);
    return text.str();
}

// Reads the text into the component; returns what was printed.
std::string Read(SpriteSheetAnimation& animation, const std::string& text) {
    KV::JsonDocument document;
    document.Parse(text.c_str());
    // A broken test text is reported here together with the text itself, instead of showing up
    // later as a confusing mismatch.
    EXPECT_FALSE(document.HasParseError()) << text;
    // Deserialize reports problems on standard output. The capture lets tests count the printed
    // lines, and an empty capture means nothing was wrong.
    testing::internal::CaptureStdout();
    animation.Deserialize(document);
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(SpriteClipLibrary, IdsIncreaseAndAreNeverHandedOutTwice) {
    SpriteClipLibrary& library = SpriteClipLibrary::Instance();
    // Both overloads draw from one counter: one returns the new id and the other writes it into
    // its argument, so the second id is the first plus one.
    const std::uint64_t first = library.CreateSheet();
    std::uint64_t second = 0;
    library.CreateSheet(second);
    EXPECT_GT(first, 0u);
    EXPECT_EQ(second, first + 1);
    library.RemoveSheet(first);
    EXPECT_FALSE(library.HasSheet(first));
    // A removed id is not handed out again; the next id follows the highest one given so far, here
    // second + 1.
    EXPECT_EQ(library.CreateSheet(), second + 1);
    library.RemoveSheet(first); // already gone: nothing happens
    EXPECT_TRUE(library.HasSheet(second));
}

TEST(SpriteClipLibrary, StaleIdsReadAsOneEmptyScratchListAndNeverGrowTheTable) {
    SpriteClipLibrary& library = SpriteClipLibrary::Instance();
    const std::uint64_t stale = library.CreateSheet();
    library.RemoveSheet(stale);
    // Taken once the stale id is gone, so the last check shows that none of the calls below adds a
    // sheet.
    const std::size_t sheets = library.SheetCount();

    // A caller that writes into the list of a stale id leaves nothing behind.
    std::vector<SpriteClip>& scratch = library.GetClips(stale);
    EXPECT_TRUE(scratch.empty());
    scratch.push_back(MakeClip("Left behind", false, 1));
    const std::uint64_t none = 0;
    // What was pushed into the scratch list is gone by the next call, even for another unknown id
    // such as 0.
    EXPECT_TRUE(library.GetClips(none).empty());
    EXPECT_EQ(none, 0u);

    // Adding to an unknown id is dropped; it does not create the sheet.
    library.AddClip(stale, MakeClip("Invisible", true, 2));
    EXPECT_TRUE(library.GetClips(stale).empty());
    // Unlike GetClips, FindClips signals an unknown id by returning null.
    EXPECT_EQ(library.FindClips(stale), nullptr);
    EXPECT_EQ(library.SheetCount(), sheets);
}

TEST(SpriteClipLibrary, ClipsAreSharedByIdAndRemovedInPlace) {
    SpriteClipLibrary& library = SpriteClipLibrary::Instance();
    const std::uint64_t id = library.CreateSheet();
    for (const char* name : {"A", "B", "C", "D"})
        library.AddClip(id, MakeClip(name, false, std::string(name) == "C" ? 0 : 2));

    // Two holders of the id edit one list; an empty clip is kept like any other.
    const std::uint64_t alias = id;
    // GetClips hands back the library's own list, so an edit through one holder of the id shows
    // for every other holder.
    library.GetClips(id)[1].loop = true;
    EXPECT_TRUE(library.GetClips(alias)[1].loop);
    EXPECT_TRUE(library.GetClips(alias)[2].frames.empty());

    // Removing by index shifts the later clips down and keeps their order: removing index 1 from
    // A, B, C, D leaves A, C, D.
    library.RemoveClip(id, 1);
    EXPECT_EQ(Names(library.GetClips(id)), (std::vector<std::string>{"A", "C", "D"}));
    library.RemoveClip(id, 3); // past the end: nothing
    EXPECT_EQ(library.GetClips(id).size(), 3u);
    // The library instance outlives the test, so the sheet is removed here.
    library.RemoveSheet(id);
}

TEST(SpriteClip, NamesAreCutTo255Characters) {
    SpriteClip clip;
    clip.SetName(std::string(300, 'x'));
    EXPECT_EQ(std::string(clip.name), std::string(255, 'x'));
}

TEST(SpriteSheetAnimationJson, WritesTheSheetAndReadsItIntoAFreshSheet) {
    SpriteClipLibrary& library = SpriteClipLibrary::Instance();
    SpriteSheetAnimation original;
    original.spriteSheetId = library.CreateSheet();
    library.AddClip(original.spriteSheetId, MakeClip("Walk", true, 3));
    library.AddClip(original.spriteSheetId, MakeClip("Fall", false, 2));
    // A stopped clip partway through its second frame, so each field can be seen carried through
    // the text.
    original.SetCurrentClip("Fall");
    original.currentFrame = 1;
    original.elapsed = 0.1f;
    original.playing = false;
    const std::string text = Write(original);

    // Reading into a component that names a sheet drops that sheet.
    SpriteSheetAnimation first;
    first.spriteSheetId = library.CreateSheet();
    const std::uint64_t dropped = first.spriteSheetId;
    // A well-formed text prints nothing.
    EXPECT_EQ(Read(first, text), "");
    EXPECT_FALSE(library.HasSheet(dropped));
    SpriteSheetAnimation second;
    Read(second, text);

    for (const SpriteSheetAnimation* read : {&first, &second}) {
        // Each read makes a new sheet holding copies of the written clips; it never reuses the
        // written id.
        EXPECT_NE(read->spriteSheetId, 0u);
        EXPECT_NE(read->spriteSheetId, original.spriteSheetId);
        EXPECT_EQ(library.GetClips(read->spriteSheetId), library.GetClips(original.spriteSheetId));
        EXPECT_STREQ(read->currentClip, "Fall");
        EXPECT_EQ(read->currentFrame, 1u);
        EXPECT_EQ(read->elapsed, 0.1f);
        EXPECT_FALSE(read->playing);
    }
    EXPECT_NE(first.spriteSheetId, second.spriteSheetId);
    // The two read sheets are separate copies: changing one leaves the other as it was.
    library.GetClips(first.spriteSheetId)[0].loop = false;
    EXPECT_TRUE(library.GetClips(second.spriteSheetId)[0].loop);

    // No sheet at all writes an empty list and reads back to a new empty sheet.
    SpriteSheetAnimation empty;
    const std::string emptyText = Write(empty);
    EXPECT_NE(emptyText.find("\"Clips\": []"), std::string::npos) << emptyText;
    SpriteSheetAnimation back;
    Read(back, emptyText);
    // Even an empty list gives the component a fresh, registered sheet.
    EXPECT_NE(back.spriteSheetId, 0u);
    EXPECT_TRUE(library.HasSheet(back.spriteSheetId));
    EXPECT_TRUE(library.GetClips(back.spriteSheetId).empty());
}

TEST(SpriteSheetAnimationJson, BrokenPartsAreSkippedInOneLineAndTheRestIsRead) {
    const std::string longName(300, 'n');
    // Of the frames, only the first is whole; a string delay, a missing Height, a delay too large
    // for a float and a bare number make four broken frames. A numeric name, a missing frames list
    // and a bare string make three broken clips. The four top-level values are all of the wrong
    // type, and Elapsed is absent.
    const std::string text = R"({"Clips": [
        {"Name": ")" + longName + R"(", "Loop": true, "SpriteSheets": [
            {"Delay": 0.5, "X": 0, "Y": 0, "Width": 1, "Height": 1},
            {"Delay": "slow", "X": 0, "Y": 0, "Width": 1, "Height": 1},
            {"Delay": 0.5, "X": 0, "Y": 0, "Width": 1},
            {"Delay": 1e300, "X": 0, "Y": 0, "Width": 1, "Height": 1},
            7]},
        {"Name": 3, "Loop": true, "SpriteSheets": []},
        {"Name": "No frames list", "Loop": false},
        "clip",
        {"Name": "Kept", "Loop": false, "SpriteSheets": []}],
      "Current Clip": 12, "Current Frame": -1, "Playing": "yes"})";

    // What the reader does not find keeps the value the component had.
    SpriteSheetAnimation animation;
    animation.SetCurrentClip("Prototype");
    animation.currentFrame = 4;
    animation.elapsed = 0.25f;
    const std::string printed = Read(animation, text);

    // Every problem goes into a single printed line that names the broken counts and each field
    // that could not be read.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    for (const char* mention : {"3 broken clip", "4 broken frame", "Current Clip", "Current Frame", "Elapsed",
                                "Playing"})
        EXPECT_NE(printed.find(mention), std::string::npos) << mention << " in " << printed;
    const std::vector<SpriteClip>& clips = SpriteClipLibrary::Instance().GetClips(animation.spriteSheetId);
    ASSERT_EQ(clips.size(), 2u);
    // The long name is cut to 255 characters, and its clip keeps only its one whole frame.
    EXPECT_EQ(std::string(clips[0].name), std::string(255, 'n'));
    EXPECT_EQ(clips[0].frames.size(), 1u);
    EXPECT_STREQ(clips[1].name, "Kept");
    EXPECT_STREQ(animation.currentClip, "Prototype");
    EXPECT_EQ(animation.currentFrame, 4u);
    EXPECT_EQ(animation.elapsed, 0.25f);
    // Playing was never set here, so the unreadable "yes" leaves the starting value, which the
    // test expects to be true.
    EXPECT_TRUE(animation.playing);

    // Not even an object: one line, and still a sheet of its own.
    SpriteSheetAnimation other;
    KV::JsonDocument document;
    // An array instead of an object.
    document.Parse("[1, 2]");
    testing::internal::CaptureStdout();
    other.Deserialize(document);
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_TRUE(SpriteClipLibrary::Instance().HasSheet(other.spriteSheetId));
}
