/*
 * Turns the store JSON into one StoreData: the top-level settings and product ids, then the
 * product list, then the optional validation and simulation sections. A section that is absent is
 * skipped whole, so the defaults declared in StoreData stand. One reader serves all the steps, and
 * its Finish hands back the outcome.
 */
#include "content/StoreData.h"

#include <set>

#include "content/JsonReader.h"

namespace hideseek::content {

namespace {

std::vector<std::string> Skus(const JsonNode& node) {
    std::vector<std::string> out;
    for (const JsonNode& e : node.ElementsOr(CountRule::Any(), "product ids")) out.push_back(e.String());
    return out;
}

}  // namespace

Result<StoreData> LoadStore(const std::filesystem::path& file) {
    JsonReader reader(file);
    StoreData data;
    const JsonNode root = reader.root();
    if (!reader.parsed()) return reader.Finish(std::move(data));

    data.environment = root["environment"].StringOr("production", false);
    data.consumaleIapSkus = Skus(root["consumaleIapSkus"]);
    data.nonConsumaleIapSkus = Skus(root["nonConsumaleIapSkus"]);
    std::set<std::string> ids;
    for (const JsonNode& p : root["products"].Elements(CountRule::AtLeast(1), "products")) {
        StoreProduct product;
        // An entry that is not an object is left out of the list, so products can end up shorter
        // than the JSON array.
        if (!p.Object("a product {id, localizedPrice, price, currency}")) continue;
        product.id = p["id"].String();
        // An empty id stays out of the duplicate test, so two products without an id are not also
        // reported as clashing. A repeated id fails at its second use.
        if (!product.id.empty() && !ids.insert(product.id).second) p["id"].Fail("an id not used by another product");
        product.localizedPrice = p["localizedPrice"].String();
        product.price = p["price"].Number(NumberRange::AtLeast(0));
        product.currency = p["currency"].StringOr("USD", false);
        data.products.push_back(std::move(product));
    }

    const JsonNode v = root["validation"];
    if (v.present() && v.Object("validation settings {activeURL, studioName, bundleId, ...}")) {
        data.activeURL = v["activeURL"].StringOr("");
        // rfind with position 0 can match only at the very start, which makes it a prefix test. It
        // is case-sensitive, and an empty address passes because it means no validation server.
        if (!data.activeURL.empty() && data.activeURL.rfind("http://", 0) != 0 && data.activeURL.rfind("https://", 0) != 0)
            v["activeURL"].Fail("an http:// or https:// address");
        data.studioName = v["studioName"].StringOr("");
        data.bundleId = v["bundleId"].StringOr("");
        data.secretEnv = v["secretEnv"].StringOr("HIDESEEK_RECEIPT_SECRET", false);
        data.secretFile = v["secretFile"].StringOr("");
        data.timeoutSeconds = v["timeoutSeconds"].FloatOr(5.0f, NumberRange::Between(0.1, 60));
        data.maxAnswerBytes = v["maxAnswerBytes"].IntOr(64 << 10, NumberRange::Between(256, 16 << 20));
        data.validateOnPurchase = v["validateOnPurchase"].BoolOr(false);
    }

    const JsonNode sim = root["simulation"];
    if (sim.present() && sim.Object("a simulation {seed, latency, failureRate, cancelRate, ...}")) {
        const NumberRange chance = NumberRange::Between(0, 1);
        // The lower bound matters for the cast: -1 would otherwise become the seed 4294967295.
        data.seed = static_cast<uint32_t>(sim["seed"].IntOr(0, NumberRange::AtLeast(0)));
        data.latency = sim["latency"].FloatOr(0.5f, NumberRange::AtLeast(0));
        data.failureRate = sim["failureRate"].FloatOr(0.0f, chance);
        data.cancelRate = sim["cancelRate"].FloatOr(0.0f, chance);
        data.gamingServicesFail = sim["gamingServicesFail"].BoolOr(false);
        data.billingUnavailable = sim["billingUnavailable"].BoolOr(false);
    }
    return reader.Finish(std::move(data));
}

}  // namespace hideseek::content
