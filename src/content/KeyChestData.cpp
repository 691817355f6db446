/*
 * Turns the prize list into key-chest data, keeping file order and repeated entries. Any recorded
 * problem makes Finish return errors instead of the list.
 */
#include "content/KeyChestData.h"

#include "content/JsonReader.h"

namespace hideseek::content {

Result<KeyChestData> LoadKeyChest(const std::filesystem::path& file) {
    JsonReader reader(file);
    KeyChestData data;
    const JsonNode root = reader.root();
    if (!reader.parsed()) return reader.Finish(std::move(data));
    for (const JsonNode& e : root["prizes"].Elements(CountRule::AtLeast(1), "prizes")) {
        KeyPrizeData prize;
        if (e.Object("a prize {kind, amount}")) {
            prize.kind = e["kind"].Enum(KeyReward::coins);
            const JsonNode amount = e["amount"];
            // The kind is read first because it picks the rule: a player prize may omit amount or
            // give 0, others need at least 1.
            if (prize.kind == KeyReward::player) prize.amount = amount.IntOr(0, NumberRange::AtLeast(0));
            else prize.amount = amount.Int(NumberRange::AtLeast(1));
        }
        data.prizes.push_back(prize);
    }
    return reader.Finish(std::move(data));
}

}  // namespace hideseek::content
