#include "engine/navigation/NavMeshCache.h"

#include <cstring>
#include <deque>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <string>
#include <utility>

#include "engine/navigation/NavMeshBuilder.h"

namespace engine {

namespace {

struct Store {
    std::mutex mutex;
    std::deque<std::pair<std::string, NavMeshCache::Tile>> tiles;  // oldest first
    size_t builds = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

template <class T>
void Append(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The exact bytes of every input, so equal keys mean a build would give the same tile.
std::string KeyOf(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& s) {
    std::string key;
    key.reserve(sources.size() * (sizeof(glm::mat4) + sizeof(Vector3) + 1) + 16 * sizeof(float));
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea, s.mergeRegionArea, s.edgeMaxLength, s.edgeMaxError})
        Append(key, v);
    for (const NavMeshBuildSource& b : sources) {
        Append(key, b.transform);
        Append(key, b.size);
        key.push_back(b.walkable ? '\1' : '\0');
    }
    return key;
}

}  // namespace

NavMeshCache::Tile NavMeshCache::Build(const std::vector<NavMeshBuildSource>& sources,
                                       const NavMeshBuildSettings& settings) {
    std::string key = KeyOf(sources, settings);
    Store& store = TheStore();
    {
        std::lock_guard<std::mutex> lock(store.mutex);
        for (const auto& [k, tile] : store.tiles)
            if (k == key) return tile;
    }
    auto tile = std::make_shared<const std::vector<unsigned char>>(NavMeshBuilder::Build(sources, settings));
    std::lock_guard<std::mutex> lock(store.mutex);
    ++store.builds;
    if (store.tiles.size() >= kCapacity) store.tiles.pop_front();
    store.tiles.emplace_back(std::move(key), tile);
    return tile;
}

void NavMeshCache::BuildAll(const std::vector<std::vector<NavMeshBuildSource>>& inputs,
                            const NavMeshBuildSettings& settings) {
    // Recast and Detour keep no shared state between builds, and the store is locked; a key built
    // twice at once only costs the time.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = std::min<size_t>({inputs.size(), 4, hardware});
    if (workers <= 1) {
        for (const auto& sources : inputs) Build(sources, settings);
        return;
    }
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (size_t i = next++; i < inputs.size(); i = next++) Build(inputs[i], settings);
        });
    for (std::thread& t : threads) t.join();
}

size_t NavMeshCache::BuildCount() {
    std::lock_guard<std::mutex> lock(TheStore().mutex);
    return TheStore().builds;
}

void NavMeshCache::Clear() {
    std::lock_guard<std::mutex> lock(TheStore().mutex);
    TheStore().tiles.clear();
}

}  // namespace engine
