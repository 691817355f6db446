/*
 * Reads the shop JSON into price lists and the lists of items tied to adverts, checking the lists
 * against one another. The prices are read first because their lengths bound the index lists and
 * set how many advert counts must follow. A problem is raised on the node that holds it, and the
 * result leaves through the reader's Finish.
 */
#include "content/ShopData.h"

#include <set>
#include <string>

#include "content/JsonReader.h"

namespace hideseek::content {

namespace {

std::vector<int32_t> ReadInts(const JsonNode& node, CountRule count, NumberRange range, std::string_view what) {
    std::vector<int32_t> out;
    for (const JsonNode& e : node.Elements(count, what)) out.push_back(e.Int(range));
    return out;
}

// Distinct indices into a list of `size` items.
std::vector<int32_t> ReadIndexList(const JsonNode& node, std::size_t size, std::string_view family) {
    std::vector<int32_t> out;
    std::set<int32_t> seen;
    const std::string range = "an index of a " + std::string(family) + " (below " + std::to_string(size) + ")";
    for (const JsonNode& e : node.Elements(CountRule::Any(), "indices")) {
        const int32_t v = e.Int(NumberRange::AtLeast(0));
        // With size 3, the list 0, 2, 2, 3 fails at the second 2 as a repeat and at the 3 as out
        // of range. A size of 0 leaves no index that passes.
        if (v >= static_cast<int32_t>(size)) e.Fail(range);
        else if (!seen.insert(v).second) e.Fail("an index not listed before");
        out.push_back(v);
    }
    return out;
}

}  // namespace

Result<ShopData> LoadShop(const std::filesystem::path& file) {
    JsonReader reader(file);
    ShopData shop;
    const JsonNode root = reader.root();
    if (!reader.parsed()) return reader.Finish(std::move(shop));

    const NumberRange price = NumberRange::AtLeast(0);
    shop.characterPrices = ReadInts(root["characterPrices"], CountRule::AtLeast(1), price, "prices");
    shop.petsPrices = ReadInts(root["petsPrices"], CountRule::AtLeast(1), price, "prices");
    shop.throwablePrices = ReadInts(root["throwablePrices"], CountRule::AtLeast(1), price, "prices");
    shop.rewardedAdCharacters = ReadIndexList(root["rewardedAdCharacters"], shop.characterPrices.size(), "character");
    shop.rewardedAdPets = ReadIndexList(root["rewardedAdPets"], shop.petsPrices.size(), "pet");
    shop.rewardedAdThrowable = ReadIndexList(root["rewardedAdThrowable"], shop.throwablePrices.size(), "throwable");

    const JsonNode ads = root["charactersRewardedAds"];
    // Without character prices there is no length to compare with, so the count is left open
    // instead of demanding exactly zero entries.
    const CountRule onePerCharacter =
        shop.characterPrices.empty() ? CountRule::Any() : CountRule::Exactly(shop.characterPrices.size());
    shop.charactersRewardedAds = ReadInts(ads, onePerCharacter, NumberRange::Between(0, 100),
                                          "advert counts (one per character price)");
    // An advert-only character with no adverts to watch could never be unlocked.
    if (shop.charactersRewardedAds.size() == shop.characterPrices.size()) {
        const std::vector<JsonNode> counts = ads.ElementsOr();
        // ReadIndexList keeps an index even after failing it, so the bounds are tested again
        // before it serves as a subscript. With advert counts 5, 0 and advert-only character 1,
        // the second count fails.
        for (int32_t c : shop.rewardedAdCharacters)
            if (c >= 0 && c < static_cast<int32_t>(counts.size()) && shop.charactersRewardedAds[static_cast<std::size_t>(c)] <= 0)
                counts[static_cast<std::size_t>(c)].Fail("an advert count > 0 for advert-only character " + std::to_string(c));
    }
    return reader.Finish(std::move(shop));
}

}  // namespace hideseek::content
