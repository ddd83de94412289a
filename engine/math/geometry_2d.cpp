/*
 * Every polygon routine rests on the sign of one cross product, computed in double from the real_t
 * coordinates. The convexity test and the decomposition first clean the outline, which also fixes
 * its winding as positive, so a negative turn means a notch. Decomposition then works on indices
 * into the cleaned points: ears are cut off as triangles, triangles are glued along shared edges,
 * and coordinates are looked up again at the end. No state is kept between calls.
 */
#include "engine/math/geometry_2d.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

// Positive when a -> b -> c turns the way of a positive-area outline.
double turn(Vec2 a, Vec2 b, Vec2 c) {
    // Widening happens before the subtraction, so the differences are taken in double. For a
    // (0,0), b (1,0), c (1,1) the result is 1 * 1 - 0 * 1 = 1, a positive turn.
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

// The outline without repeated points and points on a straight run, wound positively.
std::vector<Vec2> cleaned(const std::vector<Vec2>& outline) {
    std::vector<Vec2> pts;
    for (const Vec2& p : outline) {
        if (pts.empty() || !(pts.back() == p)) pts.push_back(p);
    }
    while (pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
    // Dropping a point changes the turn at both its neighbours, and the erase also makes the loop
    // step over the point that moves into slot i. Passes therefore repeat until one removes
    // nothing. Only a turn of exactly zero counts as straight.
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const size_t n = pts.size();
            if (turn(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n]) == 0) {
                pts.erase(pts.begin() + static_cast<long>(i));
                changed = true;
            }
        }
    }
    // Triangulation and the convexity test read a negative turn as a notch, which holds only for
    // this winding.
    if (pts.size() >= 3 && polygon_signed_area2(pts) < 0) std::reverse(pts.begin(), pts.end());
    return pts;
}

// Holds only for a, b, c wound positively; triangulate checks that corner's turn before asking.
bool inside_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // On an edge counts as inside, so no ear is cut through a touching corner.
    return turn(a, b, p) >= 0 && turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
}

// Ear clipping of a positively wound outline into index triangles.
std::vector<std::vector<size_t>> triangulate(const std::vector<Vec2>& pts) {
    // Triangles and ring hold indices into `pts`; ring lists the corners not yet cut off. For the
    // L (0,0) (2,0) (2,1) (1,1) (1,2) (0,2), corner 0 is blocked because (1,1) lies on its cut
    // line, so corner 1 goes first as triangle 0, 1, 2.
    std::vector<std::vector<size_t>> triangles;
    std::vector<size_t> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = i;
    // Each round removes one corner or returns, so the loop ends.
    while (ring.size() > 3) {
        const size_t n = ring.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i) {
            const size_t a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            // A notch or a straight corner cannot be an ear.
            if (turn(pts[a], pts[b], pts[c]) <= 0) continue;
            bool blocked = false;
            for (size_t j = 0; j < n && !blocked; ++j) {
                const size_t k = ring[j];
                // The triangle's own corners lie on its edges and would block every ear.
                if (k == a || k == b || k == c) continue;
                blocked = inside_triangle(pts[k], pts[a], pts[b], pts[c]);
            }
            if (blocked) continue;
            triangles.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<long>(i));
            cut = true;
        }
        if (!cut) return triangles;  // self-crossing: no ear left
    }
    // The last three corners may have become flat, and a triangle without area is not emitted.
    if (ring.size() == 3 && turn(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 0) triangles.push_back(ring);
    return triangles;
}

bool convex_ring(const std::vector<size_t>& ring, const std::vector<Vec2>& pts) {
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        if (turn(pts[ring[(i + n - 1) % n]], pts[ring[i]], pts[ring[(i + 1) % n]]) < 0) return false;
    }
    return true;
}

// The union of two pieces that share the edge u -> v in `a` (v -> u in `b`), or nothing.
std::vector<size_t> joined(const std::vector<size_t>& a, const std::vector<size_t>& b) {
    // Both rings wind the same way, so a shared edge runs in opposite directions in them. With a =
    // {0,1,2} and b = {0,2,3} the match is u = 2, v = 0, and the result is 0, 1, 2 followed by 3.
    // The union has a.size() + b.size() - 2 corners.
    for (size_t i = 0; i < a.size(); ++i) {
        const size_t u = a[i], v = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            if (b[j] != v || b[(j + 1) % b.size()] != u) continue;
            // a from v round to u, then b's points strictly between u and v.
            std::vector<size_t> out;
            for (size_t k = 0; k < a.size(); ++k) out.push_back(a[(i + 1 + k) % a.size()]);
            for (size_t k = 2; k < b.size(); ++k) out.push_back(b[(j + k) % b.size()]);
            return out;
        }
    }
    // Empty tells the caller that no edge is shared.
    return {};
}

}  // namespace

// Sums the cross products of successive points, with the modulo closing the outline. The square
// (0,0) (1,0) (1,1) (0,1) gives 2, twice its area; an empty outline gives 0.
real_t polygon_signed_area2(const std::vector<Vec2>& outline) {
    double sum = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        sum += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<real_t>(sum);
}

std::vector<Vec2> convex_hull(std::vector<Vec2> pts) {
    if (pts.empty()) return pts;
    // Monotone chain.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Sorting has put equal points side by side, which unique depends on.
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() == 1) return pts;
    // Each of the two passes adds a point at most once, so twice the count is enough room.
    std::vector<Vec2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The walk back starts at the second-last point, and `lower` keeps it from popping anything of
    // the finished first chain.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The walk back ends on the starting point again, so that last entry is dropped. Two distinct
    // points give a hull of two.
    hull.resize(k - 1);
    return hull;
}

bool is_polygon_convex(const std::vector<Vec2>& outline) {
    const std::vector<Vec2> pts = cleaned(outline);
    // An outline that collapses to a point or a line is not convex.
    if (pts.size() < 3) return false;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (turn(pts[(i + pts.size() - 1) % pts.size()], pts[i], pts[(i + 1) % pts.size()]) < 0) return false;
    }
    return true;
}

std::vector<std::vector<Vec2>> decompose_polygon_in_convex(const std::vector<Vec2>& outline, int max_points) {
    // Read before cleaning, which may flip the winding; the pieces are turned back at the end.
    const bool reversed = polygon_signed_area2(outline) < 0;
    const std::vector<Vec2> pts = cleaned(outline);
    std::vector<std::vector<Vec2>> out;
    if (pts.size() < 3) return out;
    std::vector<std::vector<size_t>> pieces = triangulate(pts);
    // Pieces start as triangles, so a smaller or negative limit acts as 3. Taking the maximum
    // before the cast also keeps a negative value from becoming a huge size.
    const size_t limit = static_cast<size_t>(std::max(3, max_points));
    // Each merge shifts the piece indices, so the search starts over. It ends because every merge
    // leaves one piece fewer.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                std::vector<size_t> both = joined(pieces[i], pieces[j]);
                if (both.empty() || both.size() > limit || !convex_ring(both, pts)) continue;
                pieces[i] = std::move(both);
                // j is greater than i, so the merged piece keeps its place.
                pieces.erase(pieces.begin() + static_cast<long>(j));
                merged = true;
            }
        }
    }
    for (const auto& piece : pieces) {
        std::vector<Vec2> poly;
        for (size_t k : piece) poly.push_back(pts[k]);
        if (reversed) std::reverse(poly.begin(), poly.end());
        out.push_back(std::move(poly));
    }
    return out;
}

}  // namespace engine
