/*
 * Loads two lists whose order carries meaning: the characters, and the model names. Characters
 * must state their own position, while names must not repeat. Both loaders keep going after a bad
 * entry and leave it to Finish to choose between data and errors.
 */
#include "content/RosterData.h"

#include <set>

#include "content/JsonReader.h"

namespace hideseek::content {

Result<RosterData> LoadRoster(const std::filesystem::path& file) {
    JsonReader reader(file);
    RosterData roster;
    const JsonNode root = reader.root();
    if (!reader.parsed()) return reader.Finish(std::move(roster));

    const std::vector<JsonNode> entries = root["characters"].Elements(CountRule::AtLeast(1), "characters");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const JsonNode& e = entries[i];
        CharacterData c;
        // Taken from the position, not from the file; the field read below only has to agree with
        // it.
        c.index = static_cast<int32_t>(i);
        if (e.Object("a character {index, name, body, bodyColor, height, ...}")) {
            const JsonNode index = e["index"];
            // An entry at position 2 that says 3 is refused with "(2)" in the message. If reading
            // the number already recorded a failure on this path, the reader drops this second
            // one.
            if (index.Int(NumberRange::AtLeast(0)) != static_cast<int32_t>(i))
                index.Fail("the entry's position in the list (" + std::to_string(i) + ")");
            c.name = e["name"].String();
            c.look = ReadModelLook(e, 0.5f, 3.0f);
        }
        roster.characters.push_back(std::move(c));
    }
    return reader.Finish(std::move(roster));
}

Result<std::vector<std::string>> LoadPlayerNames(const std::filesystem::path& file) {
    JsonReader reader(file);
    std::vector<std::string> names;
    // This file is a bare array, so it is read from the document itself rather than root().
    const JsonNode document = reader.document();
    if (!reader.parsed()) return reader.Finish(std::move(names));
    std::set<std::string> seen;
    for (const JsonNode& e : document.Elements(CountRule::AtLeast(1), "model names")) {
        std::string name = e.String();
        // Empty names skip the repeat check. The set stores its own copy, so name can still be
        // used in the message and moved afterwards.
        if (!name.empty() && !seen.insert(name).second) e.Fail("a name not used before (\"" + name + "\" repeats)");
        names.push_back(std::move(name));
    }
    return reader.Finish(std::move(names));
}

}  // namespace hideseek::content
