/*
 * Holds the settings that decide which board tiles are drawn and with which texture paths, and
 * moves them to and from JSON. Deserialize reads each flag and path with its own fallback. It
 * collects the names of members of the wrong JSON kind in a BrokenMembers, whose destructor prints
 * them as one line once the read returns. A value that is not an object leaves every setting as it
 * was. Serialize writes the same eight keys that Deserialize reads.
 */
#include "kv/board/GridTileDrawer.h"

#include "kv/core/BoundedCopy.h"

#include <iostream>
#include <string>

namespace KV::COMPONENT {

namespace {

// Names the members of the wrong kind on one line when the read ends.
class BrokenMembers {
public:
    BrokenMembers() = default;
    BrokenMembers(const BrokenMembers&) = delete;
    BrokenMembers& operator=(const BrokenMembers&) = delete;
    // Runs when Deserialize returns, after every member was read, so all wrong-kind names come out
    // in one message; nothing is printed when no member was reported.
    ~BrokenMembers() {
        if (!names.empty())
            std::cout << "Component \"" << GridTileDrawer::TypeName << "\": member(s) " << names
                      << " of the wrong kind; using their defaults\n";
    }
    // Quotes each name and separates names with a comma: adding drawAllTiles and then enemyTile
    // gives "drawAllTiles", "enemyTile".
    void Add(std::string_view name) {
        if (!names.empty())
            names += ", ";
        names += '"';
        names += name;
        names += '"';
    }

private:
    std::string names;
};

// Sets out to the fallback first, so a missing member and a non-boolean one both end with the
// fallback; only the non-boolean one is reported.
void ReadFlag(const JsonValue& object, const char* key, bool fallback, bool& out, BrokenMembers& broken) {
    out = fallback;
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd())
        return;
    if (member->value.IsBool())
        out = member->value.GetBool();
    else
        broken.Add(key);
}

// A missing path is empty; one of the wrong kind takes the default path.
void ReadPath(const JsonValue& object, const char* key, const char* fallback,
              char (&out)[GridTileDrawer::PathSize], BrokenMembers& broken) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd()) {
        CopyBounded(out, "");
    } else if (member->value.IsString()) {
        // The string is taken with its stored length and copied by CopyBounded into the PathSize
        // buffer.
        CopyBounded(out, std::string_view(member->value.GetString(), member->value.GetStringLength()));
    } else {
        CopyBounded(out, fallback);
        broken.Add(key);
    }
}

} // namespace

// Only the two flags passed in are set here; the four texture paths start as the same defaults
// that Deserialize falls back on for wrong-kind members.
GridTileDrawer::GridTileDrawer(bool drawAll, bool drawCharacters)
    : drawAllTiles(drawAll), drawCharacterTiles(drawCharacters) {
    CopyBounded(passibleTile, DefaultPassibleTile);
    CopyBounded(unpassibleTile, DefaultUnpassibleTile);
    CopyBounded(enemyTile, DefaultEnemyTile);
    CopyBounded(friendTile, DefaultFriendTile);
}

void GridTileDrawer::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    writer.Key("drawAllTiles");
    writer.Bool(drawAllTiles);
    writer.Key("drawPassibleTiles");
    writer.Bool(drawPassibleTiles);
    writer.Key("drawUnpassibleTiles");
    writer.Bool(drawUnpassibleTiles);
    writer.Key("drawCharacterTiles");
    writer.Bool(drawCharacterTiles);
    writer.Key("passibleTile");
    writer.String(passibleTile);
    writer.Key("unpassibleTile");
    writer.String(unpassibleTile);
    writer.Key("enemyTile");
    writer.String(enemyTile);
    writer.Key("friendTile");
    writer.String(friendTile);
    writer.EndObject();
}

void GridTileDrawer::Deserialize(const JsonValue& value) {
    // Returns before any member is touched, so no default replaces a previous value and nothing is
    // reported as broken.
    if (!value.IsObject()) {
        std::cout << "Component \"" << TypeName << "\": not a JSON object; keeping its previous values\n";
        return;
    }
    BrokenMembers broken;
    ReadFlag(value, "drawAllTiles", true, drawAllTiles, broken);
    ReadFlag(value, "drawPassibleTiles", true, drawPassibleTiles, broken);
    ReadFlag(value, "drawUnpassibleTiles", true, drawUnpassibleTiles, broken);
    // Character tiles are off unless the member says otherwise, while the other three flags
    // default to true.
    ReadFlag(value, "drawCharacterTiles", false, drawCharacterTiles, broken);
    ReadPath(value, "passibleTile", DefaultPassibleTile, passibleTile, broken);
    ReadPath(value, "unpassibleTile", DefaultUnpassibleTile, unpassibleTile, broken);
    ReadPath(value, "enemyTile", DefaultEnemyTile, enemyTile, broken);
    ReadPath(value, "friendTile", DefaultFriendTile, friendTile, broken);
}

} // namespace KV::COMPONENT
