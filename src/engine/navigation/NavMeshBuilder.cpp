#include "engine/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

// Recast reports through its context; route its warnings and errors to our log.
class RecastLog : public rcContext {
public:
    RecastLog() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        spdlog::warn("NavMeshBuilder: Recast: {}", std::string_view(msg, static_cast<size_t>(len)));
    }
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Detour area and flag of every polygon we emit: area 0 ("Walkable"), flag bit 0, so an area mask
// of bit 0 (or AllAreas) includes it.
constexpr unsigned char kWalkableArea = 0;
constexpr unsigned short kWalkableFlag = 1;

struct BoxMesh {
    std::array<float, 8 * 3> verts;
    std::array<int, 12 * 3> tris;
};

// Eight corners and twelve triangles wound so that cross(v1 - v0, v2 - v0) points out of the box,
// which is the winding rcMarkWalkableTriangles reads as "facing up" on the top face. A mirrored
// transform would flip them, so each face is checked against the box centre.
BoxMesh Triangulate(const NavMeshBuildSource& source) {
    BoxMesh mesh{};
    std::array<glm::vec3, 8> corners{};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corners[static_cast<size_t>(i)] = glm::vec3(source.transform * glm::vec4(local * source.size, 1.0f));
        for (int k = 0; k < 3; ++k) mesh.verts[static_cast<size_t>(i * 3 + k)] = corners[static_cast<size_t>(i)][k];
    }
    const glm::vec3 centre(source.transform * glm::vec4(0, 0, 0, 1));
    // Corner indices of each face, going round it.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    size_t t = 0;
    for (const auto& f : kFaces) {
        const glm::vec3& a = corners[static_cast<size_t>(f[0])];
        const glm::vec3& b = corners[static_cast<size_t>(f[1])];
        const glm::vec3& c = corners[static_cast<size_t>(f[2])];
        const glm::vec3& d = corners[static_cast<size_t>(f[3])];
        const glm::vec3 faceCentre = (a + b + c + d) * 0.25f;
        const bool outward = glm::dot(glm::cross(b - a, c - a), faceCentre - centre) >= 0.0f;
        const int order[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
        for (const auto& tri : order) {
            mesh.tris[t++] = tri[0];
            mesh.tris[t++] = outward ? tri[1] : tri[2];
            mesh.tris[t++] = outward ? tri[2] : tri[1];
        }
    }
    return mesh;
}

// Recast rasterises surfaces, not volumes: under the top of a box its bottom face leaves a thin
// span that merges into the floor, and with a tall enough box the floor inside it stays walkable,
// an island enclosed by the box. So each box also gets one solid span per cell whose centre it
// covers, from where a vertical line through that centre enters it to where it leaves. The span is
// walkable when the face it leaves through is (upward and within the slope); the triangles still
// cover the cells the box only grazes.
bool FillColumns(rcContext& ctx, const NavMeshBuildSource& source, const rcConfig& cfg, float shift, bool walkable,
                 float minWalkableNormalY, rcHeightfield& solid) {
    const glm::mat4 toLocal = glm::inverse(source.transform);
    const glm::vec3 half = glm::abs(source.size) * 0.5f;
    const glm::vec3 dir(toLocal * glm::vec4(0, 1, 0, 0));
    const glm::mat3 normalToWorld = glm::transpose(glm::inverse(glm::mat3(source.transform)));
    glm::vec3 lo(Mathf::Infinity), hi(-Mathf::Infinity);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        const glm::vec3 p(source.transform * glm::vec4(local, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - cfg.bmin[0]) / cfg.cs)));
    const int x1 = std::min(cfg.width - 1, static_cast<int>(std::floor((hi.x - cfg.bmin[0]) / cfg.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - cfg.bmin[2]) / cfg.cs)));
    const int z1 = std::min(cfg.height - 1, static_cast<int>(std::floor((hi.z - cfg.bmin[2]) / cfg.cs)));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const float cx = cfg.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs;
            const float cz = cfg.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs;
            const glm::vec3 origin(toLocal * glm::vec4(cx, 0.0f, cz, 1.0f));
            // Slab test of the line origin + t * dir (t = world height) against the box.
            float enter = -Mathf::Infinity, leave = Mathf::Infinity;
            glm::vec3 leaveNormal(0.0f);
            bool inside = true;
            for (int k = 0; k < 3 && inside; ++k) {
                if (std::abs(dir[k]) < 1e-8f) {
                    inside = std::abs(origin[k]) <= half[k];
                    continue;
                }
                float t0 = (-half[k] - origin[k]) / dir[k];
                float t1 = (half[k] - origin[k]) / dir[k];
                glm::vec3 n1(0.0f);
                n1[k] = dir[k] > 0.0f ? 1.0f : -1.0f;
                if (t0 > t1) std::swap(t0, t1);
                enter = std::max(enter, t0);
                if (t1 < leave) {
                    leave = t1;
                    leaveNormal = n1;
                }
                inside = enter <= leave;
            }
            if (!inside) continue;
            const glm::vec3 up = glm::normalize(normalToWorld * leaveNormal);
            const unsigned char area = walkable && up.y >= minWalkableNormalY ? RC_WALKABLE_AREA : RC_NULL_AREA;
            const int smin = std::clamp(static_cast<int>(std::floor((enter + shift - cfg.bmin[1]) / cfg.ch)), 0,
                                        RC_SPAN_MAX_HEIGHT - 1);
            const int smax = std::clamp(static_cast<int>(std::ceil((leave + shift - cfg.bmin[1]) / cfg.ch)), smin + 1,
                                        RC_SPAN_MAX_HEIGHT);
            if (!rcAddSpan(&ctx, solid, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                           cfg.walkableClimb))
                return false;
        }
    }
    return true;
}

bool Fail(const char* step) {
    spdlog::error("NavMeshBuilder: {} failed; no navmesh built", step);
    return false;
}

}  // namespace

std::vector<unsigned char> NavMeshBuilder::Build(const std::vector<NavMeshBuildSource>& sources,
                                                 const NavMeshBuildSettings& settings) {
    const float cs = settings.ResolvedCellSize();
    const float ch = settings.cellHeight;
    if (!(cs > 0.0f) || !(ch > 0.0f) || !(settings.agentHeight > 0.0f) || settings.agentRadius < 0.0f) {
        spdlog::error("NavMeshBuilder: cell size {} / cell height {} / agent height {} / radius {} out of range",
                      cs, ch, settings.agentHeight, settings.agentRadius);
        return {};
    }

    std::vector<BoxMesh> meshes;
    meshes.reserve(sources.size());
    bool anyWalkable = false;
    glm::vec3 lo(Mathf::Infinity), hi(-Mathf::Infinity);
    for (const NavMeshBuildSource& s : sources) {
        meshes.push_back(Triangulate(s));
        for (size_t i = 0; i < 8; ++i) {
            const glm::vec3 v(meshes.back().verts[i * 3], meshes.back().verts[i * 3 + 1], meshes.back().verts[i * 3 + 2]);
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        anyWalkable = anyWalkable || s.walkable;
    }
    if (!anyWalkable) {
        spdlog::warn("NavMeshBuilder: none of the {} sources is walkable; no navmesh built", sources.size());
        return {};
    }

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / cs);
    cfg.maxSimplificationError = settings.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cs * cs));
    cfg.mergeRegionArea = static_cast<int>(settings.mergeRegionArea / (cs * cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cs * 6.0f;
    cfg.detailSampleMaxError = ch;
    // A couple of spare cells round the geometry so the outermost walls are voxelised whole. The
    // floor of the grid sits on a multiple of ch (see the shift below).
    const float pad = 2.0f * cs;
    cfg.bmin[0] = lo.x - pad;
    cfg.bmin[1] = std::floor(lo.y / ch) * ch - ch;
    cfg.bmin[2] = lo.z - pad;
    cfg.bmax[0] = hi.x + pad;
    cfg.bmax[1] = hi.y + settings.agentHeight + ch;
    cfg.bmax[2] = hi.z + pad;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastLog ctx;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Fail("rcCreateHeightfield");
        return {};
    }

    // Recast snaps a span's top up to the next cell boundary, which would float the mesh one cell
    // above every floor. Rasterising the geometry half a cell lower puts a surface that lies on the
    // ch grid exactly on it, and any other surface within half a cell of its height.
    //
    // Walkable boxes go first: when two spans merge and the new one ends lower, Recast keeps the
    // larger area id, so a floor rasterised after the wall standing on it would make the wall's top
    // walkable. Obstacles after floors keep their RC_NULL_AREA on top.
    const float shift = -0.5f * ch;
    const float minWalkableNormalY = std::cos(cfg.walkableSlopeAngle * Mathf::Deg2Rad);
    for (const bool walkablePass : {true, false}) {
        for (size_t i = 0; i < sources.size(); ++i) {
            if (sources[i].walkable != walkablePass) continue;
            BoxMesh& mesh = meshes[i];
            std::array<float, 8 * 3> verts = mesh.verts;
            for (size_t v = 0; v < 8; ++v) verts[v * 3 + 1] += shift;
            std::array<unsigned char, 12> areas{};
            if (walkablePass) rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), 8, mesh.tris.data(), 12, areas.data());
            if (!rcRasterizeTriangles(&ctx, verts.data(), 8, mesh.tris.data(), areas.data(), 12, *solid, cfg.walkableClimb)) {
                Fail("rcRasterizeTriangles");
                return {};
            }
            if (!FillColumns(ctx, sources[i], cfg, shift, walkablePass, minWalkableNormalY, *solid)) {
                Fail("rcAddSpan");
                return {};
            }
        }
    }

    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        Fail("rcBuildCompactHeightfield");
        return {};
    }
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        Fail("rcErodeWalkableArea");
        return {};
    }
    // Watershed regions: slower than monotone partitioning but gives few, well-shaped polygons,
    // and a level is built once per load.
    if (!rcBuildDistanceField(&ctx, *chf)) {
        Fail("rcBuildDistanceField");
        return {};
    }
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Fail("rcBuildRegions");
        return {};
    }

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        Fail("rcBuildContours");
        return {};
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        Fail("rcBuildPolyMesh");
        return {};
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        Fail("rcBuildPolyMeshDetail");
        return {};
    }
    // The detail pass lifts the vertices it adds by one cell height, while Detour keeps the
    // polygons' own corners where they are; without this the surface would bulge a cell up
    // wherever detail vertices were added (next to steps, on slopes).
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch;
    if (pmesh->npolys == 0) {
        spdlog::warn("NavMeshBuilder: no walkable area is left after clearance and region filtering; no navmesh built");
        return {};
    }
    if (pmesh->nverts >= 0xffff) {
        spdlog::error("NavMeshBuilder: {} vertices exceed one Detour tile; no navmesh built", pmesh->nverts);
        return {};
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = kWalkableArea;
        pmesh->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    std::memcpy(params.bmin, pmesh->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, pmesh->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
        Fail("dtCreateNavMeshData");
        return {};
    }
    std::vector<unsigned char> out(navData, navData + navDataSize);
    dtFree(navData);
    return out;
}

}  // namespace engine
