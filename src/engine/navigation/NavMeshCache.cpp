/*
 * Keeps navmesh tiles so that repeated input can skip the build. Build turns its input into a byte
 * key, looks in the in-memory store, then, if a folder is set, for a tile file, and only then runs
 * NavMeshBuilder; the result goes into the store. BuildAll fills the store from several threads
 * for later Build calls to find. One mutex guards the whole store and is not held while a tile is
 * read, built or written.
 */
#include "engine/navigation/NavMeshCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/core/CheckedFile.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace engine {

namespace {

struct Store {
    std::mutex mutex;
    std::deque<std::pair<std::string, NavMeshCache::Tile>> tiles;  // oldest first
    size_t builds = 0;
    size_t diskLoads = 0;
    std::filesystem::path folder;  // empty: no tiles on disk
};

Store& TheStore() {
    static Store store;
    return store;
}

template <class T>
void Append(std::string& key, const T& value) {
    // Copies the value's memory as it is, so T must be a plain type without pointers or padding.
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The exact bytes of every input, so equal keys mean a build would give the same tile.
std::string KeyOf(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& s) {
    std::string key;
    key.reserve(sources.size() * (sizeof(glm::mat4) + sizeof(Vector3) + 1) + 16 * sizeof(float));
    // A setting that affects the build must be listed here, or changing it would still find the
    // old tile. Values go in unresolved: cellSize 0 and an explicit agentRadius / 3 give two keys
    // for the same tile.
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

// A tile file: magic, format, the program's identity, the key, the tile, then FNV-1a over all that.
constexpr char kMagic[8] = {'H', 'S', 'N', 'A', 'V', 'T', 'I', 'L'};
constexpr uint32_t kFormat = 1;

// The game program's size and modification time: a rebuilt program may build other tiles.
std::string ProgramIdentity() {
    static const std::string identity = [] {
        struct stat st {};
        std::string id;
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec && stat(program.c_str(), &st) == 0) {
            Append(id, static_cast<int64_t>(st.st_size));
            Append(id, static_cast<int64_t>(st.st_mtim.tv_sec));
            Append(id, static_cast<int64_t>(st.st_mtim.tv_nsec));
        }
        return id;
    }();
    return identity;
}

// Everything a tile file starts with, up to the tile's own bytes.
std::string FileHead(const std::string& key) {
    std::string head(kMagic, sizeof kMagic);
    Append(head, kFormat);
    const std::string program = ProgramIdentity();
    // The lengths mark where program and key end, so different pairs cannot run together into the
    // same bytes; an identity that could not be read has length 0.
    Append(head, static_cast<uint64_t>(program.size()));
    head += program;
    Append(head, static_cast<uint64_t>(key.size()));
    head += key;
    return head;
}

std::filesystem::path FileFor(const std::filesystem::path& folder, const std::string& key) {
    char name[32];
    // 16 hex digits and ".tile" make 21 characters, within the 32. Keys with equal hashes share a
    // file name; the whole key in the head tells them apart.
    std::snprintf(name, sizeof name, "%016llx.tile",
                  static_cast<unsigned long long>(CheckedFile::Fnv1a(key.data(), key.size())));
    return folder / name;
}

void WriteTile(const std::filesystem::path& folder, const std::string& key, const std::vector<unsigned char>& tile) {
    const std::filesystem::path file = FileFor(folder, key);
    if (!CheckedFile::Write(file, FileHead(key), tile.data(), tile.size()))
        spdlog::debug("navmesh cache: cannot keep {}", file.string());
}

}  // namespace

NavMeshCache::Tile NavMeshCache::Build(const std::vector<NavMeshBuildSource>& sources,
                                       const NavMeshBuildSettings& settings) {
    std::string key = KeyOf(sources, settings);
    Store& store = TheStore();
    std::filesystem::path folder;
    {
        std::lock_guard<std::mutex> lock(store.mutex);
        for (const auto& [k, tile] : store.tiles)
            if (k == key) return tile;
        // Copied under the lock, since KeepOnDisk may change it while this build runs unlocked.
        folder = store.folder;
    }
    Tile tile;
    bool loaded = false;
    if (!folder.empty()) {
        if (auto bytes = CheckedFile::Read(FileFor(folder, key), FileHead(key))) {
            tile = std::make_shared<const std::vector<unsigned char>>(std::move(*bytes));
            loaded = true;
        }
    }
    if (!tile) {
        // An empty result is stored too, so input with nothing walkable is not tried again while
        // its entry lasts.
        tile = std::make_shared<const std::vector<unsigned char>>(NavMeshBuilder::Build(sources, settings));
        if (!folder.empty()) WriteTile(folder, key, *tile);
    }
    std::lock_guard<std::mutex> lock(store.mutex);
    ++(loaded ? store.diskLoads : store.builds);
    // Drops the tile added first; a lookup does not renew an entry. Callers holding the dropped
    // tile keep it alive through their shared pointer.
    if (store.tiles.size() >= kCapacity) store.tiles.pop_front();
    store.tiles.emplace_back(std::move(key), tile);
    return tile;
}

void NavMeshCache::BuildAll(const std::vector<std::vector<NavMeshBuildSource>>& inputs,
                            const NavMeshBuildSettings& settings) {
    // Recast and Detour keep no shared state between builds, and the store is locked; a key built
    // twice at once only costs the time.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // Ten inputs on eight cores give 4 workers, two inputs give 2; one input, or none, is handled
    // on the calling thread.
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
    // The threads use inputs, settings and next by reference, so they must end before this
    // returns.
    for (std::thread& t : threads) t.join();
}

size_t NavMeshCache::BuildCount() {
    std::lock_guard<std::mutex> lock(TheStore().mutex);
    return TheStore().builds;
}

size_t NavMeshCache::DiskLoadCount() {
    std::lock_guard<std::mutex> lock(TheStore().mutex);
    return TheStore().diskLoads;
}

void NavMeshCache::KeepOnDisk(const std::filesystem::path& folder) {
    std::lock_guard<std::mutex> lock(TheStore().mutex);
    TheStore().folder = folder;
}

// Empties memory only: counters, folder and tile files stay, so the next Build may be a disk load.
void NavMeshCache::Clear() {
    std::lock_guard<std::mutex> lock(TheStore().mutex);
    TheStore().tiles.clear();
}

}  // namespace engine
