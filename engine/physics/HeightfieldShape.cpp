/*
 * Presents a HeightGrid to Bullet as a height field and answers closest-point and ray queries on
 * the same triangles itself. make() checks the grid and the scale first, because the constructor
 * reads both unchecked. The constructor derives step_, the scaled size of a cell, and corner_, the
 * place of sample (0, 0) in the centred shape. Both queries use these to turn a position in the
 * shape's own space into cell indices, and cell() rebuilds the two triangles there.
 */
#include "engine/physics/HeightfieldShape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::physics::detail {

namespace {

// The nearest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    // The tests go corner by corner and edge by edge, and the first region that holds p decides.
    // What passes them all projects into the face.
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    // d1 and d3 measure p along ab from a and from b, so their ratio places the point: for an edge
    // of length 2, d1 = 3 and d3 = -1 give 0.75 of the way to b.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denom = btScalar(1) / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Where the ray meets triangle abc from its upper side (Moller-Trumbore); the normal points up.
bool rayTriangle(const btVector3& o, const btVector3& d, const btVector3 (&tri)[3], btScalar& t, btVector3& normal) {
    btVector3 n = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
    if (n.y() < 0) n = -n;
    if (d.dot(n) >= 0) return false; // along the surface or from below
    const btVector3 e1 = tri[1] - tri[0], e2 = tri[2] - tri[0];
    const btVector3 h = d.cross(e2);
    const btScalar det = e1.dot(h);
    if (btFabs(det) < btScalar(1e-12)) return false;
    const btScalar inv = btScalar(1) / det;
    const btVector3 s = o - tri[0];
    const btScalar u = s.dot(h) * inv;
    // The small tolerance widens the triangle a little, so that rounding does not let a ray slip
    // between two triangles that share an edge.
    if (u < btScalar(-1e-6) || u > btScalar(1 + 1e-6)) return false;
    const btVector3 q = s.cross(e1);
    const btScalar v = d.dot(q) * inv;
    if (v < btScalar(-1e-6) || u + v > btScalar(1 + 1e-6)) return false;
    t = e2.dot(q) * inv;
    // t counts in lengths of d, which need not be a unit vector; a negative one lies behind the
    // origin.
    if (t < 0) return false;
    normal = n.normalized();
    return true;
}

float positiveScale(float v, const char* what, const char* axis) {
    const float a = std::fabs(v);
    // Rejects NaN, infinity and 0; step_ is later a divisor. A negative scale has already become
    // positive.
    if (!std::isfinite(a) || a <= 0.0f)
        throw std::invalid_argument(std::string(what) + ": height field scale " + axis + " must be finite and not 0");
    return a;
}

} // namespace

std::unique_ptr<HeightfieldShape> HeightfieldShape::make(const Shape& shape, const char* what) {
    if (!shape.heightGrid || !shape.heightGrid->valid()) {
        throw std::invalid_argument(std::string(what) +
                                    ": a height field needs at least 2 x 2 finite samples, one per grid point, "
                                    "and a spacing above 0");
    }
    const Vec3 scale{positiveScale(shape.gridScale.x, what, "x"), positiveScale(shape.gridScale.y, what, "y"),
                     positiveScale(shape.gridScale.z, what, "z")};
    return std::unique_ptr<HeightfieldShape>(new HeightfieldShape(shape.heightGrid, scale));
}

// The base class is given a raw pointer into the grid's heights, so grid_ shares ownership to keep
// them alive as long as the shape. Bases are initialised before members, so grid is still set when
// its sizes are read and is moved from only afterwards.
HeightfieldShape::HeightfieldShape(std::shared_ptr<const HeightGrid> grid, Vec3 scale)
    : btHeightfieldTerrainShape(grid->columns, grid->rows, grid->heights.data(), grid->minHeight(),
                                grid->maxHeight(), 1, false),
      grid_(std::move(grid)) {
    step_ = btVector3(grid_->spacingX * scale.x, scale.y, grid_->spacingZ * scale.z);
    setLocalScaling(step_);
    // Bullet centres a height field on its box, with the middle of the height range at y = 0. For
    // heights 0 to 10 and a y scale of 2, middle is 10, so the samples span y from -10 to 10.
    const btScalar middle = (grid_->minHeight() + grid_->maxHeight()) * btScalar(0.5) * step_.y();
    corner_ = btVector3(-grid_->width() * scale.x * btScalar(0.5), -middle, -grid_->depth() * scale.z * btScalar(0.5));
}

btVector3 HeightfieldShape::vertex(int i, int j) const {
    return corner_ + btVector3(step_.x() * btScalar(i), step_.y() * grid_->at(i, j), step_.z() * btScalar(j));
}

// Both triangles share the edge from (i, j + 1) to (i + 1, j), the same diagonal that
// HeightGrid::heightAt splits on. The two must agree, because closestPoint takes its first bound
// from heightAt and refines it with these triangles.
void HeightfieldShape::cell(int i, int j, btVector3 (&a)[3], btVector3 (&b)[3]) const {
    a[0] = vertex(i, j);
    a[1] = vertex(i, j + 1);
    a[2] = vertex(i + 1, j);
    b[0] = a[2];
    b[1] = a[1];
    b[2] = vertex(i + 1, j + 1);
}

btVector3 HeightfieldShape::closestPoint(const btVector3& p, bool& inside) const {
    const int lastI = grid_->columns - 2, lastJ = grid_->rows - 2;
    const btScalar gx = (p.x() - corner_.x()) / step_.x(), gz = (p.z() - corner_.z()) / step_.z();
    const btScalar cx = btClamped(gx, btScalar(0), btScalar(lastI + 1)), cz = btClamped(gz, btScalar(0), btScalar(lastJ + 1));
    // heightAt expects unscaled grid units, so the cell coordinates are multiplied by the grid's
    // spacing and not by step_.
    const btScalar surface =
        corner_.y() + step_.y() * grid_->heightAt(cx * grid_->spacingX, cz * grid_->spacingZ);
    // Clamping leaves gx and gz unchanged only over the grid, so a point at or below the surface
    // there is inside at whatever depth, and one beyond the edges never is.
    inside = gx == cx && gz == cz && p.y() <= surface;
    if (inside) return p;
    // The surface over the nearest grid point bounds the distance: only cells within it can do better.
    btVector3 best(corner_.x() + cx * step_.x(), surface, corner_.z() + cz * step_.z());
    btScalar bestDistance = (best - p).length2();
    const btScalar reach = btSqrt(bestDistance);
    constexpr int kMaxCells = 48; // each way; farther cells are left to the bound above
    // Cells within r of the centre (in cells), no farther than kMaxCells; clamped before any
    // conversion, so a point far away never overflows an int.
    const auto span = [](btScalar centre, btScalar r, btScalar size, int last, int& lo, int& hi) {
        // Each axis converts the reach with its own cell size: a reach of 3 with cells of 0.5 is 6
        // cells, so a centre of 10.2 searches cells 4 to 16 on a large enough grid.
        const btScalar reachCells = std::min(r / size, btScalar(kMaxCells));
        lo = static_cast<int>(std::floor(btClamped(centre - reachCells, btScalar(0), btScalar(last))));
        hi = static_cast<int>(std::floor(btClamped(centre + reachCells, btScalar(0), btScalar(last))));
    };
    int i0, i1, j0, j1;
    span(cx, reach, step_.x(), lastI, i0, i1);
    span(cz, reach, step_.z(), lastJ, j0, j1);
    btVector3 a[3], b[3];
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            cell(i, j, a, b);
            for (const auto* tri : {&a, &b}) {
                const btVector3 q = closestOnTriangle(p, (*tri)[0], (*tri)[1], (*tri)[2]);
                const btScalar d = (q - p).length2();
                // Squared distances order the candidates just as well and need no root per
                // triangle.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = q;
                }
            }
        }
    return best;
}

bool HeightfieldShape::rayHit(const btVector3& o, const btVector3& d, btScalar maxT, btScalar& t,
                              btVector3& normal) const {
    // Clip the ray to the grid's box.
    const btVector3 lo(corner_.x(), corner_.y() + step_.y() * grid_->minHeight() - btScalar(1e-3), corner_.z());
    // The shape is centred, so the far corner in x and z mirrors corner_. The margin in y gives a
    // flat grid, whose lowest and highest heights are equal, a box with some thickness.
    const btVector3 hi(-corner_.x(), corner_.y() + step_.y() * grid_->maxHeight() + btScalar(1e-3), -corner_.z());
    btScalar enter = 0, leave = maxT;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of faces would divide by almost 0. It either starts between
        // them, and they set no limit, or it misses the box.
        if (btFabs(d[a]) < btScalar(1e-12)) {
            if (o[a] < lo[a] || o[a] > hi[a]) return false;
            continue;
        }
        btScalar t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    // Walk the cells the ray crosses over the grid, nearest first (a 2D digital differential analyser).
    const int lastI = grid_->columns - 2, lastJ = grid_->rows - 2;
    const btVector3 start = o + d * enter;
    // Clamped because a ray entering at the far edge, or rounding, can give an index just outside
    // the cells.
    int i = std::clamp(static_cast<int>(std::floor((start.x() - corner_.x()) / step_.x())), 0, lastI);
    int j = std::clamp(static_cast<int>(std::floor((start.z() - corner_.z()) / step_.z())), 0, lastJ);
    const int stepI = d.x() > 0 ? 1 : -1, stepJ = d.z() > 0 ? 1 : -1;
    const btScalar invX = btFabs(d.x()) < btScalar(1e-12) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d.x();
    const btScalar invZ = btFabs(d.z()) < btScalar(1e-12) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d.z();
    const auto nextX = [&](int ci) {
        if (invX == btScalar(BT_LARGE_FLOAT)) return btScalar(BT_LARGE_FLOAT);
        return (corner_.x() + step_.x() * btScalar(stepI > 0 ? ci + 1 : ci) - o.x()) * invX;
    };
    const auto nextZ = [&](int cj) {
        if (invZ == btScalar(BT_LARGE_FLOAT)) return btScalar(BT_LARGE_FLOAT);
        return (corner_.z() + step_.z() * btScalar(stepJ > 0 ? cj + 1 : cj) - o.z()) * invZ;
    };
    btVector3 a[3], b[3];
    for (;;) {
        cell(i, j, a, b);
        btScalar best = BT_LARGE_FLOAT;
        btVector3 n;
        for (const auto* tri : {&a, &b}) {
            btScalar ht = 0;
            btVector3 hn;
            // A ray can cross both triangles of one cell, so the nearer hit is kept.
            if (rayTriangle(o, d, *tri, ht, hn) && ht < best) {
                best = ht;
                n = hn;
            }
        }
        if (best <= maxT) {
            t = best;
            normal = n;
            return true;
        }
        const btScalar tx = nextX(i), tz = nextZ(j);
        const btScalar exitT = std::min(tx, tz);
        // The ray is past the box or maxT before it reaches another cell. A vertical ray ends here
        // after its one cell, since both crossings are BT_LARGE_FLOAT.
        if (exitT > leave) return false;
        // On a tie, where the ray passes through a cell corner, j moves first and i follows on the
        // next pass, so the walk still goes from cell to neighbouring cell.
        if (tx < tz) i += stepI;
        else j += stepJ;
        if (i < 0 || i > lastI || j < 0 || j > lastJ) return false;
    }
}

} // namespace engine::physics::detail
