// libFuzzer target: the content readers on any bytes. The first byte picks the kind of file, the
// rest is its text; it is read from a memory file through the path, as the game reads a content
// folder. An arena that loads is also checked on its navmesh, as the game's load does.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <spdlog/spdlog.h>

#include "content/AdsData.h"
#include "content/AnalyticsData.h"
#include "content/ArenaData.h"
#include "content/ArenaNavigation.h"
#include "content/BossesData.h"
#include "content/KeyChestData.h"
#include "content/MissionsData.h"
#include "content/PetsData.h"
#include "content/PoolData.h"
#include "content/RosterData.h"
#include "content/ShopData.h"
#include "content/ThrowablesData.h"

namespace {

using namespace hideseek::content;

int MemoryFile() {
    static const int fd = memfd_create("content.json", MFD_CLOEXEC);
    return fd;
}

template <class T>
void Read(const Result<T>& result) {
    // Touch what a caller would: every message.
    std::size_t chars = 0;
    for (const std::string& e : result.errors()) chars += e.size();
    for (const std::string& w : result.warnings()) chars += w.size();
    (void)chars;
}

void Arena(const std::string& path, ArenaKind kind) {
    const Result<ArenaData> arena = LoadArena(path, kind);
    Read(arena);
    if (arena.ok()) (void)ArenaNavigation::Problems(arena.value(), path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int fd = MemoryFile();
    if (fd < 0 || ftruncate(fd, 0) != 0) return 0;
    if (size > 1 && pwrite(fd, data + 1, size - 1, 0) != static_cast<ssize_t>(size - 1)) return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    switch (data[0] % 15) {
        case 0: Arena(path, ArenaKind::normal); break;
        case 1: Arena(path, ArenaKind::bonus); break;
        case 2: Arena(path, ArenaKind::boss); break;
        case 3: Read(LoadRoster(path)); break;
        case 4: Read(LoadPlayerNames(path)); break;
        case 5: Read(LoadPets(path)); break;
        case 6: Read(LoadThrowables(path)); break;
        case 7: Read(LoadBosses(path)); break;
        case 8: Read(LoadPool(path)); break;
        case 9: Read(LoadShop(path)); break;
        case 10: Read(LoadMissions(path)); break;
        case 11: Read(LoadKeyChest(path)); break;
        case 12: Read(LoadAds(path)); break;
        case 13: Read(LoadAnalytics(path)); break;
        default: Arena(path, ArenaKind::normal); break;
    }
    return 0;
}
