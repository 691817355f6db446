/*
 * Keeps the character names in code equal to the content file and checks the lookup of a name by
 * index, including indices just outside the table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shared/PlayerNames.h"

namespace hideseek {
namespace {

TEST(SharedPlayerNames, CodeTableEqualsContentFile) {
    std::ifstream file(std::string(HIDESEEK_CONTENT_DIR) + "/characters/player_names.json");
    ASSERT_TRUE(file) << "content/characters/player_names.json missing";
    const auto fromFile = nlohmann::json::parse(file).get<std::vector<std::string>>();

    std::vector<std::string> fromCode;
    for (PlayerNames name : AllValues<PlayerNames>()) fromCode.emplace_back(NameOf(name));
    // Compares order as well as spelling, since a name's place is its character index.
    EXPECT_EQ(fromCode, fromFile);
    EXPECT_EQ(fromCode.size(), 61u);
}

TEST(SharedPlayerNames, ModelNameIsEmptyForAnIndexWithoutCharacter) {
    EXPECT_EQ(PlayerModelName(0), NameOf(PlayerNames::Pipkin));
    EXPECT_EQ(PlayerModelName(60), NameOf(AllValues<PlayerNames>().back()));
    // Valid indices run from 0 to 60, so -1 and 61 are the nearest misses.
    EXPECT_EQ(PlayerModelName(-1), "");
    EXPECT_EQ(PlayerModelName(61), "");
}

}  // namespace
}  // namespace hideseek
