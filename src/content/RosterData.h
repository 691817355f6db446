#pragma once
// The playable characters by character index (content/characters.json) and the list of model
// names they are built from (content/characters/player_names.json).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/ModelLook.h"
#include "content/Result.h"

namespace hideseek::content {

struct CharacterData {
    int32_t index = 0;  // the saved character index ("CurrentCharacter", "Character" + index)
    std::string name;   // model name, the entry of player_names.json at `index`
    ModelLook look;
};

struct RosterData {
    std::vector<CharacterData> characters;  // characters[i].index == i
};

// Entries must be in index order with "index" equal to the position, so a reordered file is
// refused instead of silently re-dressing every saved character.
Result<RosterData> LoadRoster(const std::filesystem::path& file);

// A JSON array of distinct, non-empty model names.
Result<std::vector<std::string>> LoadPlayerNames(const std::filesystem::path& file);

}  // namespace hideseek::content
