#pragma once
// Every shipped arena by name (level01..., bonus, boss), for tests run once per arena. The
// content is read when the tests are listed, in every test process, so without the spawn check
// (which builds every arena's navmesh).
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"

namespace ai_test {

struct Arena {
    std::string name;
    const hideseek::content::ArenaData* data;
};
inline void PrintTo(const Arena& a, std::ostream* os) { *os << a.name; }

inline const hideseek::content::ContentLibrary& Library() {
    static const auto lib = hideseek::content::ContentLibrary::Load(
        hideseek::content::ContentLibrary::DefaultRoot(), hideseek::content::ContentLibrary::Spawns::unchecked);
    return lib;
}

inline std::vector<Arena> Arenas() {
    std::vector<Arena> out;
    const auto& levels = Library().levels();
    for (size_t i = 0; i < levels.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "level%02zu", i + 1);
        out.push_back({name, &levels[i]});
    }
    out.push_back({"bonus", &Library().bonus()});
    out.push_back({"boss", &Library().boss()});
    return out;
}

}  // namespace ai_test
