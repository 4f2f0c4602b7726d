/*
 * Turns a list of triangles into a tiled Detour navigation mesh and answers path, nearest-point
 * and surface-walk queries on it. build() checks the input, drops the old mesh and hands over to
 * Impl::buildTiles, which runs the Recast stages tile by tile and stores the mesh and its query
 * object only once every tile is in. An area travels as a number, which sets its cost, and as one
 * flag bit, which the area mask selects on. Each query builds its filter from that mask and the
 * current costs, and reports false while no mesh is built.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::nav {

namespace {

// Longest polygon chain a search can return. A longer route is cut here, so its last polygon is
// not the target's and calculatePath reports it as partial.
constexpr int kMaxPathPolys = 2048;
// Corner limit of one path. When string pulling fills it, calculatePath marks the path partial.
constexpr int kMaxCorners = 256;
// Node pool of the query. A search that runs out of nodes may stop short of the target, which then
// shows as a partial path.
constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxVisited = 16;
// Detour's 32-bit polygon references hold tile and polygon indices in 22 bits.
constexpr int kRefBits = 22;

// Puts the method's name in front of the reason, as in "NavMeshData::build: cell size must be a
// finite number > 0".
[[noreturn]] void fail(const char* what, const std::string& why) {
    throw std::invalid_argument(std::string("NavMeshData::") + what + ": " + why);
}

// Recast and Detour objects must go back through the free function that matches their allocator.
// These deleters let unique_ptr do that, also when a later build step throws.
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
struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// NaN makes ordering comparisons false, so range checks written as "reject if below" would let it
// through; hence this separate test.
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Runs before build() changes anything, so a rejected setting leaves the earlier mesh in use. Cell
// sizes become divisors in buildTiles, so zero is refused there but accepted for radius and climb.
void checkSettings(const NavBuildSettings& s) {
    const auto positive = [](const char* name, float v) {
        if (!std::isfinite(v) || v <= 0.0f) fail("build", std::string(name) + " must be a finite number > 0");
    };
    const auto nonNegative = [](const char* name, float v) {
        if (!std::isfinite(v) || v < 0.0f) fail("build", std::string(name) + " must be a finite number >= 0");
    };
    positive("cell size", s.cellSize);
    positive("cell height", s.cellHeight);
    positive("agent height", s.agentHeight);
    nonNegative("agent radius", s.agentRadius);
    nonNegative("agent max climb", s.agentMaxClimb);
    // The limit stays below 90 because makeSoup compares against its cosine: 45 gives about 0.71,
    // while 90 would give about 0 and let almost vertical faces count as floor.
    if (!std::isfinite(s.agentMaxSlope) || s.agentMaxSlope < 0.0f || s.agentMaxSlope >= 90.0f) {
        fail("build", "agent max slope must be within 0..90 degrees");
    }
    // Counted in cells, not world units: 64 cells of 0.25 make a tile 16 units wide.
    if (s.tileSize < 16 || s.tileSize > 1024) fail("build", "tile size must be within 16..1024 cells");
    nonNegative("min region area", s.minRegionArea);
    nonNegative("merge region area", s.mergeRegionArea);
    nonNegative("max edge length", s.maxEdgeLength);
    nonNegative("max simplification error", s.maxSimplificationError);
    nonNegative("detail sample distance", s.detailSampleDistance);
    nonNegative("detail sample max error", s.detailSampleMaxError);
}

// Hands a Vec3 to the C-style interfaces as float[3]. This relies on x, y and z being adjacent
// floats in that order.
const float* xyz(const Vec3& v) { return &v.x; }

} // namespace

// The state behind the header's pointer, which keeps Recast and Detour types out of the header.
// mesh and query are either both set or both null between calls.
struct NavMeshData::Impl {
    NavBuildSettings settings;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    // Works through a raw pointer to mesh. Being declared after it, the query is destroyed first.
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    int polygons = 0;
    // Indexed by area. filter() reads it for each query, so a changed cost counts from the next
    // query without a rebuild.
    std::array<float, NavArea::Count> costs{};
    // Half sizes of the box locate() searches. Each build derives new ones from the agent unless
    // customExtents is set.
    Vec3 extents{1.0f, 2.0f, 1.0f};
    bool customExtents = false;

    // Working buffers of the queries.
    mutable std::array<dtPolyRef, kMaxPathPolys> pathPolys{};
    // Three floats per corner: corner 2 starts at index 6.
    mutable std::array<float, kMaxCorners * 3> corners{};
    mutable std::array<unsigned char, kMaxCorners> cornerFlags{};
    mutable std::array<dtPolyRef, kMaxCorners> cornerPolys{};

    Impl() { costs.fill(1.0f); }

    // Bit a of the mask admits area a, because buildTiles gives polygons of area a the flag 1 <<
    // a. A mask of 0x5 admits areas 0 and 2; bits above 15 are dropped, as Detour's flags are 16
    // bits wide.
    dtQueryFilter filter(std::uint32_t areaMask) const {
        dtQueryFilter f;
        f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
        f.setExcludeFlags(0);
        for (int a = 0; a < NavArea::Count; ++a) f.setAreaCost(a, costs[static_cast<std::size_t>(a)]);
        return f;
    }

    // The polygon nearest to p within the query extents, and the point on it.
    dtPolyRef locate(const Vec3& p, const dtQueryFilter& f, Vec3& onMesh) const {
        if (!query) return 0;
        dtPolyRef ref = 0;
        // Detour also reports success when the box holds no matching polygon and leaves ref at 0.
        // Callers therefore test only for 0, which covers no mesh, failure and nothing near.
        const dtStatus s = query->findNearestPoly(xyz(p), xyz(extents), &f, &ref, &onMesh.x);
        return dtStatusSucceed(s) ? ref : 0;
    }

    void buildTiles(const NavBuildInput& input, const float* bmin, const float* bmax);
};

namespace {

// The triangles of the input, flattened for Recast, with each one's area and xz bounds.
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;     // Recast area per triangle: 0 not walkable, else area + 1
    std::vector<float> bounds;            // minx, minz, maxx, maxz per triangle
};

// Expects indices and areas already checked by build(), since it uses them to address memory
// directly. Triangles too steep or marked NotWalkable are kept with the null area: they still
// rasterize as obstacles.
Soup makeSoup(const NavBuildInput& input, float maxSlope) {
    Soup soup;
    soup.verts.reserve(input.vertices.size() * 3);
    for (const auto& v : input.vertices) soup.verts.insert(soup.verts.end(), {v.x, v.y, v.z});
    soup.tris = input.indices;
    const std::size_t n = input.triangleCount();
    soup.areas.resize(n);
    soup.bounds.resize(n * 4);
    // The y part of a unit normal equals the cosine of the face's slope. With a limit of 45 the
    // threshold is about 0.707, so a 30 degree ramp (0.866) passes and a wall (0) does not.
    const float walkable = std::cos(maxSlope / 180.0f * 3.14159265f);
    for (std::size_t t = 0; t < n; ++t) {
        const float* a = &soup.verts[static_cast<std::size_t>(soup.tris[t * 3]) * 3];
        const float* b = &soup.verts[static_cast<std::size_t>(soup.tris[t * 3 + 1]) * 3];
        const float* c = &soup.verts[static_cast<std::size_t>(soup.tris[t * 3 + 2]) * 3];
        float e0[3];
        float e1[3];
        float normal[3];
        rcVsub(e0, b, a);
        rcVsub(e1, c, a);
        rcVcross(normal, e0, e1);
        const float len = std::sqrt(rcVdot(normal, normal));
        // With an empty area list every triangle counts as Walkable.
        const int area = t < input.areas.size() ? input.areas[t] : NavArea::Walkable;
        // The length test comes first to avoid dividing by zero on a degenerate triangle. The sign
        // of normal[1] matters: a face wound downward is never walkable.
        const bool flatEnough = len > 0.0f && normal[1] / len > walkable;
        soup.areas[t] = flatEnough && area != NavArea::NotWalkable ? static_cast<unsigned char>(area + 1)
                                                                   : RC_NULL_AREA;
        soup.bounds[t * 4 + 0] = std::min({a[0], b[0], c[0]});
        soup.bounds[t * 4 + 1] = std::min({a[2], b[2], c[2]});
        soup.bounds[t * 4 + 2] = std::max({a[0], b[0], c[0]});
        soup.bounds[t * 4 + 3] = std::max({a[2], b[2], c[2]});
    }
    return soup;
}

} // namespace

// Builds into locals and assigns the members at the very end, so a throw from any stage frees the
// partial work and leaves this Impl without a mesh. Expects settings to be stored and the old mesh
// dropped already.
void NavMeshData::Impl::buildTiles(const NavBuildInput& input, const float* bmin, const float* bmax) {
    const NavBuildSettings& s = settings;
    // Logging and timers are off; failures are noticed through the return values tested below.
    rcContext ctx(false);
    const Soup soup = makeSoup(input, s.agentMaxSlope);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // World sizes become whole cells, rounded against the agent so the mesh never promises more
    // than it can do. With cells 0.25 high, a height of 1.8 is 7.2 and becomes 8, while a climb of
    // 0.4 is 1.6 and becomes 1.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Region areas are given in square world units and Recast counts cells: 2 units at cell size
    // 0.25 are 2 / 0.0625 = 32 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // Each tile is voxelized with a margin of its neighbours' geometry, so erosion and regions
    // come out right at the seam. A radius of 3 cells gives a border of 6, and a 64-cell tile then
    // uses a 76-cell grid.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // A distance of 0 turns off the extra height samples inside polygons.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

    int gridW = 0;
    int gridH = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gridW, &gridH);
    // Rounds up so a remainder gets its own tile: 130 cells with 64-cell tiles give 193 / 64 = 3.
    // Tiles are not trimmed, so the last one may reach past the bounds.
    const int tilesX = (gridW + s.tileSize - 1) / s.tileSize;
    const int tilesZ = (gridH + s.tileSize - 1) / s.tileSize;
    // Empty bounds give no tiles, but Detour still needs room for one to start a mesh.
    const unsigned int tileCount = static_cast<unsigned int>(std::max(1, tilesX * tilesZ));
    // Tiles and polygons share the index bits of a reference. Nine tiles round up to 16, taking 4
    // bits and leaving 18 for polygons; the limit of 14 leaves 8 bits, or 256 polygons per tile.
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(tileCount)));
    if (tileBits > 14) fail("build", "the bounds need too many tiles; use a larger tile size or cell size");
    const int polyBits = kRefBits - tileBits;

    dtNavMeshParams params{};
    // Tile coordinates count from this corner, so the tile boxes in the loop must be measured from
    // bmin too.
    rcVcopy(params.orig, bmin);
    params.tileWidth = static_cast<float>(s.tileSize) * cfg.cs;
    params.tileHeight = static_cast<float>(s.tileSize) * cfg.cs;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> built(dtAllocNavMesh());
    if (!built || dtStatusFailed(built->init(&params))) throw std::runtime_error("NavMeshData::build: Detour could not start a mesh");

    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    int total = 0;
    const float tileWorld = params.tileWidth;
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            rcVcopy(cfg.bmin, bmin);
            rcVcopy(cfg.bmax, bmax);
            // The box grows by the border on both sides in x and z only; y keeps the full range of
            // the bounds.
            cfg.bmin[0] = bmin[0] + static_cast<float>(tx) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
            cfg.bmin[2] = bmin[2] + static_cast<float>(tz) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
            cfg.bmax[0] = bmin[0] + static_cast<float>(tx + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;
            cfg.bmax[2] = bmin[2] + static_cast<float>(tz + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;

            tileTris.clear();
            tileAreas.clear();
            for (std::size_t t = 0; t < soup.areas.size(); ++t) {
                const float* tb = &soup.bounds[t * 4];
                // Compares against the box with its border, so a triangle near a seam goes into
                // several tiles. Touching counts as overlap.
                if (tb[2] < cfg.bmin[0] || tb[0] > cfg.bmax[0] || tb[3] < cfg.bmin[2] || tb[1] > cfg.bmax[2]) continue;
                tileTris.insert(tileTris.end(), {soup.tris[t * 3], soup.tris[t * 3 + 1], soup.tris[t * 3 + 2]});
                tileAreas.push_back(soup.areas[t]);
            }
            // A tile without triangles is left out of the mesh; queries treat its place as empty.
            if (tileAreas.empty()) continue;

            std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
            if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
                throw std::runtime_error("NavMeshData::build: Recast could not allocate a heightfield");
            }
            if (!rcRasterizeTriangles(&ctx, soup.verts.data(), static_cast<int>(soup.verts.size() / 3), tileTris.data(),
                                      tileAreas.data(), static_cast<int>(tileAreas.size()), *solid, cfg.walkableClimb)) {
                throw std::runtime_error("NavMeshData::build: Recast could not rasterize the geometry");
            }
            // The order matters: this filter can make spans walkable again, such as a kerb within
            // climbing height, so it must run before the two that remove ledges and low ceilings.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

            std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
            if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
                throw std::runtime_error("NavMeshData::build: Recast could not build a compact heightfield");
            }
            // The compact heightfield holds its own copy of the spans, so the larger solid one can
            // go before the memory-hungry stages.
            solid.reset();
            // Erosion comes first so that regions form only where the agent's centre fits, and
            // region building reads the distance field made just before it.
            if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
                !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
                throw std::runtime_error("NavMeshData::build: Recast could not build regions");
            }
            std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
            if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
                throw std::runtime_error("NavMeshData::build: Recast could not build contours");
            }
            // Nothing walkable survived the filters and erosion here, which is a normal result and
            // not an error.
            if (contours->nconts == 0) continue;
            std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
            if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
                throw std::runtime_error("NavMeshData::build: Recast could not build polygons");
            }
            std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
            if (!detail ||
                !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
                throw std::runtime_error("NavMeshData::build: Recast could not build the detail mesh");
            }
            // Detour refuses to make data for a tile without polygons, so it has to be skipped
            // before that call.
            if (poly->npolys == 0) continue;
            // Detour stores vertex numbers in 16 bits and keeps 0xffff for itself.
            if (poly->nverts >= 0xffff) fail("build", "a tile has too many vertices; use a smaller tile size");
            // A polygon number above this would not fit into the bits left for it in a reference.
            if (poly->npolys > params.maxPolys) fail("build", "a tile has too many polygons; use a smaller tile size");

            for (int i = 0; i < poly->npolys; ++i) {
                // Recast areas are the navigation area + 1; Detour keeps the area and a flag bit.
                const int area = std::max(0, static_cast<int>(poly->areas[i]) - 1);
                // Recast area 4 becomes area 3 with flag 1 << 3 = 8, the bit filter() tests
                // against the mask.
                poly->areas[i] = static_cast<unsigned char>(area);
                poly->flags[i] = static_cast<unsigned short>(1u << area);
            }

            dtNavMeshCreateParams create{};
            create.verts = poly->verts;
            create.vertCount = poly->nverts;
            create.polys = poly->polys;
            create.polyAreas = poly->areas;
            create.polyFlags = poly->flags;
            create.polyCount = poly->npolys;
            create.nvp = poly->nvp;
            create.detailMeshes = detail->meshes;
            create.detailVerts = detail->verts;
            create.detailVertsCount = detail->nverts;
            create.detailTris = detail->tris;
            create.detailTriCount = detail->ntris;
            // Detour takes these in world units, unlike the cell counts given to Recast.
            create.walkableHeight = s.agentHeight;
            create.walkableRadius = s.agentRadius;
            create.walkableClimb = s.agentMaxClimb;
            create.tileX = tx;
            create.tileY = tz;
            create.tileLayer = 0;
            rcVcopy(create.bmin, poly->bmin);
            rcVcopy(create.bmax, poly->bmax);
            create.cs = cfg.cs;
            create.ch = cfg.ch;
            // The bounding tree speeds up finding polygons in a box, which locate() and
            // samplePosition depend on.
            create.buildBvTree = true;
            unsigned char* data = nullptr;
            int size = 0;
            if (!dtCreateNavMeshData(&create, &data, &size)) {
                throw std::runtime_error("NavMeshData::build: Detour could not make tile data");
            }
            // With DT_TILE_FREE_DATA the mesh owns the data once the tile is added. On failure it
            // is still ours and must be freed here.
            if (dtStatusFailed(built->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                throw std::runtime_error("NavMeshData::build: Detour could not add a tile");
            }
            total += poly->npolys;
        }
    }

    std::unique_ptr<dtNavMeshQuery, QueryDeleter> q(dtAllocNavMeshQuery());
    if (!q || dtStatusFailed(q->init(built.get(), kMaxSearchNodes))) {
        throw std::runtime_error("NavMeshData::build: Detour could not start a query");
    }
    // The query keeps the mesh's address, which moving the unique_ptr does not change.
    query = std::move(q);
    mesh = std::move(built);
    polygons = total;
}

NavMeshData::NavMeshData() : impl_(std::make_unique<Impl>()) {}
// Defaulted here and not in the header because unique_ptr needs the complete Impl to delete it. A
// moved-from object has no Impl and can only be destroyed or assigned to.
NavMeshData::~NavMeshData() = default;
NavMeshData::NavMeshData(NavMeshData&&) noexcept = default;
NavMeshData& NavMeshData::operator=(NavMeshData&&) noexcept = default;

// Input is checked in full before the members change, so bad input keeps the old mesh. A throw
// from buildTiles comes later and leaves no mesh, though the new settings stay.
void NavMeshData::build(const NavBuildInput& input) {
    checkSettings(input.settings);
    if (input.indices.size() % 3 != 0) fail("build", "the index count must be a multiple of three");
    if (!input.areas.empty() && input.areas.size() != input.triangleCount()) {
        fail("build", "there must be one area per triangle (or none)");
    }
    // One NaN vertex would spoil the bounds and with them the whole tile grid.
    for (const auto& v : input.vertices) {
        if (!finite(v)) fail("build", "vertices must be finite");
    }
    const int vertexCount = static_cast<int>(input.vertices.size());
    for (int index : input.indices) {
        if (index < 0 || index >= vertexCount) {
            fail("build", "index " + std::to_string(index) + " is outside the " + std::to_string(vertexCount) +
                              " vertices");
        }
    }
    for (auto a : input.areas) {
        if (a >= NavArea::Count) fail("build", "areas must be within 0..15");
    }

    // Without bounds or vertices both corners stay at zero, which gives no tiles: the mesh is
    // built but has no polygons.
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    if (input.useBounds) {
        if (!finite(input.boundsMin) || !finite(input.boundsMax) || input.boundsMin.x >= input.boundsMax.x ||
            input.boundsMin.y >= input.boundsMax.y || input.boundsMin.z >= input.boundsMax.z) {
            fail("build", "the bounds must be finite with min below max on every axis");
        }
        rcVcopy(bmin, xyz(input.boundsMin));
        rcVcopy(bmax, xyz(input.boundsMax));
    } else if (!input.vertices.empty()) {
        // Reads the vertices as one float array, so Vec3 must be exactly three packed floats.
        rcCalcBounds(xyz(input.vertices.front()), vertexCount, bmin, bmax);
    }

    Impl& m = *impl_;
    m.settings = input.settings;
    if (!m.customExtents) {
        // The lower limit of four cells keeps the search box usable for a thin agent: radius 0.5
        // with cell size 0.2 gives 1.0, while radius 0 gives 0.8.
        const float across = std::max(2.0f * input.settings.agentRadius, 4.0f * input.settings.cellSize);
        m.extents = Vec3{across, input.settings.agentHeight, across};
    }
    m.mesh.reset();
    m.query.reset();
    m.polygons = 0;
    m.buildTiles(input, bmin, bmax);
}

// Settings, area costs and query extents survive, so a later build() starts from them.
void NavMeshData::clear() {
    impl_->query.reset();
    impl_->mesh.reset();
    impl_->polygons = 0;
}

// Also true for a mesh without polygons; polygonCount() tells the two apart.
bool NavMeshData::isBuilt() const { return impl_->mesh != nullptr; }

int NavMeshData::polygonCount() const { return impl_->polygons; }

const NavBuildSettings& NavMeshData::settings() const { return impl_->settings; }

// Works in three steps: place both ends on the mesh, search a chain of polygons between them, then
// pull a string through the chain to get the corners. Either end being off the mesh gives false.
bool NavMeshData::calculatePath(Vec3 from, Vec3 to, std::uint32_t areaMask, NavPath& path) const {
    // Emptied before the checks, so a throw or an early return never leaves corners from an
    // earlier query.
    path.clear();
    if (!finite(from) || !finite(to)) fail("calculatePath", "positions must be finite");
    const Impl& m = *impl_;
    if (!m.query) return false;
    const dtQueryFilter f = m.filter(areaMask);
    Vec3 start;
    Vec3 end;
    const dtPolyRef startRef = m.locate(from, f, start);
    const dtPolyRef endRef = m.locate(to, f, end);
    if (!startRef || !endRef) return false;

    int polys = 0;
    const dtStatus found = m.query->findPath(startRef, endRef, xyz(start), xyz(end), &f, m.pathPolys.data(), &polys,
                                             kMaxPathPolys);
    if (dtStatusFailed(found) || polys == 0) return false;
    // The last polygon is compared as well, because a chain cut off at kMaxPathPolys also ends
    // before the target.
    bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || m.pathPolys[static_cast<std::size_t>(polys - 1)] != endRef;
    if (partial) {
        // The search stopped short: aim for the point of its last polygon nearest the target.
        m.query->closestPointOnPoly(m.pathPolys[static_cast<std::size_t>(polys - 1)], xyz(to), &end.x, nullptr);
    }
    int count = 0;
    // Option 0 asks for turning points only, without extra points where the path crosses polygon
    // edges.
    const dtStatus straight = m.query->findStraightPath(xyz(start), xyz(end), m.pathPolys.data(), polys,
                                                        m.corners.data(), m.cornerFlags.data(), m.cornerPolys.data(),
                                                        &count, kMaxCorners, 0);
    if (dtStatusFailed(straight) || count == 0) return false;
    // The corners that did fit are still good; the path just ends at the last of them.
    if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) partial = true;
    path.corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float* c = &m.corners[static_cast<std::size_t>(i) * 3];
        path.corners.push_back(Vec3{c[0], c[1], c[2]});
    }
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

// Searches its own box of maxDistance and not the query extents. hit is written only on success.
bool NavMeshData::samplePosition(Vec3 position, NavHit& hit, float maxDistance, std::uint32_t areaMask) const {
    if (!finite(position)) fail("samplePosition", "the position must be finite");
    if (!std::isfinite(maxDistance) || maxDistance < 0.0f) fail("samplePosition", "max distance must be finite and >= 0");
    const Impl& m = *impl_;
    if (!m.query) return false;
    const dtQueryFilter f = m.filter(areaMask);
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    Vec3 nearest;
    if (dtStatusFailed(m.query->findNearestPoly(xyz(position), ext, &f, &ref, &nearest.x)) || !ref) return false;
    // The box reaches further than maxDistance at its corners. With a limit of 2, a point off by
    // 1.5 in both x and y lies in the box but is 2.12 away and is refused.
    const float d = std::sqrt(dtVdistSqr(xyz(position), xyz(nearest)));
    if (d > maxDistance) return false;
    unsigned char area = 0;
    m.mesh->getPolyArea(ref, &area);
    hit.position = nearest;
    hit.distance = d;
    hit.area = area;
    return true;
}

// Made for repeated small steps: the polygon written back can be passed in again, which saves the
// search for the start. On false, polygon and result are unchanged.
bool NavMeshData::moveAlongSurface(Vec3 from, Vec3 to, std::uint32_t areaMask, std::uint64_t& polygon, Vec3& result) const {
    if (!finite(from) || !finite(to)) fail("moveAlongSurface", "positions must be finite");
    const Impl& m = *impl_;
    if (!m.query) return false;
    const dtQueryFilter f = m.filter(areaMask);
    dtPolyRef ref = static_cast<dtPolyRef>(polygon);
    Vec3 start = from;
    // The full 64-bit value is tested because the cast keeps only the low half: 0x100000001 would
    // otherwise pass as reference 1. A reference from a replaced mesh is normally caught by the
    // validity check.
    if (polygon > 0xFFFFFFFFull || !ref || !m.mesh->isValidPolyRef(ref)) {
        ref = m.locate(from, f, start);
        if (!ref) return false;
    } else {
        // Keep the start on its polygon; it may have drifted by rounding.
        m.query->closestPointOnPoly(ref, xyz(from), &start.x, nullptr);
    }
    std::array<dtPolyRef, kMaxVisited> visited{};
    int count = 0;
    Vec3 reached;
    if (dtStatusFailed(m.query->moveAlongSurface(ref, xyz(start), xyz(to), &f, &reached.x, visited.data(), &count,
                                                 kMaxVisited))) {
        return false;
    }
    // Detour lists the polygons in the order crossed, so the last one is where the step ended.
    if (count > 0) ref = visited[static_cast<std::size_t>(count - 1)];
    float h = reached.y;
    // Detour's surface walk does not fit the height to the detail mesh, so it is looked up here.
    // If that fails, the walk's own height stays.
    if (dtStatusSucceed(m.query->getPolyHeight(ref, xyz(reached), &h))) reached.y = h;
    polygon = ref;
    result = reached;
    return true;
}

void NavMeshData::setAreaCost(int area, float cost) {
    if (area < 0 || area >= NavArea::Count) fail("setAreaCost", "area " + std::to_string(area) + " is outside 0..15");
    // Detour estimates the remaining cost from the straight distance. A cost below 1 would make
    // that estimate too high, and the search could miss the cheapest path.
    if (!std::isfinite(cost) || cost < 1.0f) fail("setAreaCost", "an area's cost must be a finite number >= 1");
    impl_->costs[static_cast<std::size_t>(area)] = cost;
}

float NavMeshData::areaCost(int area) const {
    if (area < 0 || area >= NavArea::Count) fail("areaCost", "area " + std::to_string(area) + " is outside 0..15");
    return impl_->costs[static_cast<std::size_t>(area)];
}

// Lasts across builds and clear(): once set, build() no longer derives the extents from the agent.
void NavMeshData::setQueryExtents(Vec3 halfExtents) {
    if (!finite(halfExtents) || halfExtents.x <= 0.0f || halfExtents.y <= 0.0f || halfExtents.z <= 0.0f) {
        fail("setQueryExtents", "half extents must be finite and > 0");
    }
    impl_->extents = halfExtents;
    impl_->customExtents = true;
}

Vec3 NavMeshData::queryExtents() const { return impl_->extents; }

} // namespace engine::nav
