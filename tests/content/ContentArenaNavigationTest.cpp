// Spawns checked on the arena's own navmesh at load: a hider or a seeker walled in (a level that
// can never be won) and a spawn on a patch too small to carry the mesh are refused, each naming the
// spawn's field, on a small fixture arena and through the whole folder's load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "content/ArenaNavigation.h"
#include "content/ContentLibrary.h"
#include "content/ContentTestFiles.h"

namespace {

using namespace content_test;
using namespace hideseek::content;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Four walls round (x, z), `inner` metres of floor inside.
void WallIn(json& arena, double x, double z, double inner) {
    // The walls are 0.4 m thick, so their centres lie 0.2 m outside the inner space. For inner =
    // 3.6, c is 2.0 and len 4.4: the walls run from -2.2 to 2.2, exactly to the outer faces of
    // their neighbours, so the corners leave no gap.
    const double c = inner / 2 + 0.2, len = inner + 0.8;
    for (const json& box : {Box(x, z - c, len, 0.4), Box(x, z + c, len, 0.4), Box(x - c, z, 0.4, len), Box(x + c, z, 0.4, len)})
        arena["walls"].push_back(box);
}

// One change to a fixture arena of the given kind, with the complete list of problems it must
// cause.
struct NavCase {
    const char* name;
    std::function<void(json&)> change;
    ArenaKind kind;
    std::vector<std::string> expected;  // "<path>: expected ..." after the file name
};

TEST(ContentArenaNavigation, RefusesSpawnsOffTheMeshOrWalledIn) {
    // Reachability is measured from the seeker, but in a boss arena from the fifth boss hider
    // objective, so the messages name different origins.
    const std::string fromSeeker = "expected a point reachable over the navmesh from seekerPosition (walled in)";
    const std::string fromBoss = "expected a point reachable over the navmesh from bossHiderLevelObjectives[4] (walled in)";
    // The cases build their walls round (-6, -4), where the fixture's HiderPositions[3] stands. An
    // inner width of 3.6 m leaves room for a patch of navmesh, cut off from the rest; 1.8 m leaves
    // none.
    const NavCase cases[] = {
        {"the fixture as it is", [](json&) {}, ArenaKind::normal, {}},
        {"a hider walled in", [](json& a) { WallIn(a, -6, -4, 3.6); }, ArenaKind::normal,
         {"HiderPositions[3].position: " + fromSeeker}},
        {"the seeker walled in: nobody can be reached",
         [](json& a) {
             WallIn(a, -6, -4, 3.6);
             a["seekerPosition"] = Pose(-6, -4);
             // Hider 3 has to leave the enclosure when the seeker moves in. Left there it would be
             // reachable, and its error would be missing from the list.
             a["HiderPositions"][3] = Pose(0, -7);
         },
         ArenaKind::normal,
         {"grendlaPosition.position: " + fromSeeker, "HiderPositions[0].position: " + fromSeeker,
          "HiderPositions[1].position: " + fromSeeker, "HiderPositions[2].position: " + fromSeeker,
          "HiderPositions[3].position: " + fromSeeker, "HiderPositions[4].position: " + fromSeeker}},
        {"a hider on a patch too small for the mesh", [](json& a) { WallIn(a, -6, -4, 1.8); }, ArenaKind::normal,
         {"HiderPositions[3].position: expected a point on the navmesh (no walkable floor within 1 m)"}},
        {"the boss walled in",
         [](json& a) {
             WallIn(a, -6, -4, 3.6);
             // Hider 3 and objective 2 are set outside the walls, so they count among the points
             // cut off from objective 4, which is moved inside.
             a["HiderPositions"][3] = Pose(6, 6);
             a["bossHiderLevelObjectives"][2] = Pose(6, 6);
             a["bossHiderLevelObjectives"][4] = Pose(-6, -4);
         },
         ArenaKind::boss,
         {"seekerPosition.position: " + fromBoss, "grendlaPosition.position: " + fromBoss,
          "HiderPositions[0].position: " + fromBoss, "HiderPositions[1].position: " + fromBoss,
          "HiderPositions[2].position: " + fromBoss, "HiderPositions[3].position: " + fromBoss,
          "HiderPositions[4].position: " + fromBoss, "bossHiderLevelObjectives[0].position: " + fromBoss,
          "bossHiderLevelObjectives[1].position: " + fromBoss, "bossHiderLevelObjectives[2].position: " + fromBoss,
          "bossHiderLevelObjectives[3].position: " + fromBoss, "bossSeekerLevelObjective.position: " + fromBoss}},
        {"the bonus start on a patch too small for the mesh",
         [](json& a) {
             WallIn(a, -6, -4, 1.8);
             // With the start itself off the mesh, its own error is the one expected; no other
             // point is reported as unreachable from it.
             a["playerStart"] = Pose(-6, -4);
         },
         ArenaKind::bonus, {"playerStart.position: expected a point on the navmesh (no walkable floor within 1 m)"}},
    };
    for (const NavCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        json doc = c.kind == ArenaKind::boss ? BossFixture() : c.kind == ArenaKind::bonus ? BonusFixture() : ArenaFixture();
        c.change(doc);
        const auto loaded = LoadArena(dir.Write("a.json", doc), c.kind);
        // The file must load before the navmesh check can be tested. Even in the 1.8 m enclosure
        // the spawn is 0.9 m from the walls, which satisfies the 0.8 m placement rule.
        ASSERT_TRUE(loaded.ok()) << loaded.errors().front();
        std::vector<std::string> expected;
        for (const std::string& e : c.expected) expected.push_back("a.json: " + e);
        // Compares order as well as content, so the lists above must follow the order in which
        // Problems reports the fields.
        EXPECT_THAT(ArenaNavigation::Problems(loaded.value(), "a.json"), ElementsAreArray(expected));
    }
}

// The folder's load runs the check on every arena that loaded and refuses the content.
TEST(ContentArenaNavigation, AFolderWithAWalledInHiderIsRefusedAtLoad) {
    TempDir dir;
    // The other files are copied unchanged, so the level replaced below is the one source of
    // errors.
    fs::copy(ContentLibrary::DefaultRoot(), dir.path(), fs::copy_options::recursive);
    json doc = ArenaFixture();
    WallIn(doc, -6, -4, 3.6);
    const fs::path level = dir.Write("levels/level02.json", doc);

    const ContentLibrary lib = ContentLibrary::Load(dir.path());
    EXPECT_THAT(lib.errors(), ElementsAre(level.generic_string() + ": HiderPositions[3].position: expected a point "
                                                                   "reachable over the navmesh from seekerPosition (walled in)"));
    // The same folder loads without errors when the spawn check is off, which shows that the
    // refusal came from that check alone.
    EXPECT_THAT(ContentLibrary::Load(dir.path(), ContentLibrary::Spawns::unchecked).errors(), IsEmpty());
}

}  // namespace
