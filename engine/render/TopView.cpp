/*
 * Draws a square patch of ground into a grid of characters. The constructor fixes the north-west
 * corner and blanks the grid; points, lines, boxes and colliders then write glyphs into it, a
 * later one replacing an earlier one in the same cell, and Framed turns the result into text.
 * Points and boxes share one mapping: a column spans one cell width of x, a row two of z, counted
 * southward from the top edge.
 */
#include "engine/render/TopView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"

namespace engine {

// At least 2 columns, so that halving them leaves a row.
TopView::TopView(Vector3 centre, float widthMetres, int columns)
    : width_(widthMetres), columns_(std::max(columns, 2)), rows_(std::max(columns, 2) / 2) {
    left_ = centre.x - width_ / 2.f;
    top_ = centre.z + width_ / 2.f;
    cells_.assign(static_cast<size_t>(rows_), std::string(static_cast<size_t>(columns_), ' '));
}

bool TopView::Cell(Vector3 p, int& column, int& row) const {
    const float fc = std::floor((p.x - left_) / metresPerColumn());
    const float fr = std::floor((top_ - p.z) / (2.f * metresPerColumn()));
    // Checked as floats because casting NaN or a value beyond int is undefined; the negated form
    // makes NaN fail too. On false the outputs stay unset.
    if (!(fc >= 0.f && fc < static_cast<float>(columns_) && fr >= 0.f && fr < static_cast<float>(rows_))) return false;
    column = static_cast<int>(fc);
    row = static_cast<int>(fr);
    return true;
}

bool TopView::Contains(Vector3 p) const {
    int c, r;
    return Cell(p, c, r);
}

void TopView::Put(Vector3 p, char glyph) {
    int c, r;
    if (Cell(p, c, r)) cells_[static_cast<size_t>(r)][static_cast<size_t>(c)] = glyph;
}

void TopView::Line(Vector3 a, Vector3 b, char glyph) {
    // Steps of a third of a cell leave no gap in the line.
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    // With 1 m cells a 10 m line takes 30 steps; equal ends take one, which avoids a division by
    // zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (metresPerColumn() / 3.f))));
    for (int i = 0; i <= steps; ++i) Put(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)), glyph);
}

namespace {

struct Point2 {
    float x, z;
};

// Positive when o, a, b turn counter-clockwise seen from above, zero when they lie in line.
float Cross(Point2 o, Point2 a, Point2 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }

// The convex outline of the points, counter-clockwise (monotone chain).
std::vector<Point2> Hull(std::vector<Point2> p) {
    std::sort(p.begin(), p.end(), [](Point2 a, Point2 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    std::vector<Point2> h(2 * p.size());
    size_t k = 0;
    // Lower chain, west to east: a point that makes a straight or clockwise turn drops the one
    // before it.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0.f) --k;
        h[k++] = p[i];
    }
    // Upper chain, back from the second-last point; t keeps the finished lower chain from being
    // popped.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= 0.f) --k;
        h[k++] = p[i];
    }
    // The upper chain ends on the starting point, so that repeat is cut.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

// Whether a convex outline and an axis-aligned rectangle share any ground (separating axes).
bool Overlaps(const std::vector<Point2>& hull, Point2 lo, Point2 hi) {
    const Point2 rect[4] = {{lo.x, lo.z}, {hi.x, lo.z}, {hi.x, hi.z}, {lo.x, hi.z}};
    // The rectangle's own axes need no test, because FillBox passes only cells within the
    // outline's bounds. An edge with all four corners strictly outside separates the two; mere
    // touching counts as overlap.
    for (size_t i = 0; i < hull.size(); ++i) {
        const Point2 a = hull[i], b = hull[(i + 1) % hull.size()];
        const Point2 n{b.z - a.z, a.x - b.x};  // outward for a counter-clockwise outline
        bool allOutside = true;
        for (const Point2& r : rect) allOutside = allOutside && (r.x - a.x) * n.x + (r.z - a.z) * n.z > 0.f;
        if (allOutside) return false;
    }
    return true;
}

}  // namespace

void TopView::FillBox(const Transform& t, Vector3 localCentre, Vector3 localSize, char glyph) {
    // Every cell that shares ground with the box's outline seen from above, so that a wall thinner
    // than a cell still shows.
    std::vector<Point2> corners;
    // The bits of i pick the corner: 5 gives +x, -y, +z. All eight are needed because a tilted box
    // can show any of them in its outline.
    for (int i = 0; i < 8; ++i) {
        const Vector3 w = t.TransformPoint({localCentre.x + ((i & 1) ? 0.5f : -0.5f) * localSize.x,
                                            localCentre.y + ((i & 2) ? 0.5f : -0.5f) * localSize.y,
                                            localCentre.z + ((i & 4) ? 0.5f : -0.5f) * localSize.z});
        corners.push_back({w.x, w.z});
    }
    const std::vector<Point2> hull = Hull(corners);
    Point2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Point2& p : hull) {
        lo = {std::min(lo.x, p.x), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.z, p.z)};
    }
    const float m = metresPerColumn();
    // Clamping limits the work to the grid; a box wholly outside it leaves an empty range and
    // draws nothing.
    const int c0 = std::max(0, static_cast<int>(std::floor((lo.x - left_) / m)));
    const int c1 = std::min(columns_ - 1, static_cast<int>(std::floor((hi.x - left_) / m)));
    const int r0 = std::max(0, static_cast<int>(std::floor((top_ - hi.z) / (2.f * m))));
    const int r1 = std::min(rows_ - 1, static_cast<int>(std::floor((top_ - lo.z) / (2.f * m))));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const Point2 cellLo{left_ + static_cast<float>(c) * m, top_ - static_cast<float>(r + 1) * 2.f * m};
            const Point2 cellHi{cellLo.x + m, cellLo.z + 2.f * m};
            if (hull.size() < 3 || Overlaps(hull, cellLo, cellHi))
                cells_[static_cast<size_t>(r)][static_cast<size_t>(c)] = glyph;
        }
}

void TopView::FillSolids(float floorY, float height, const std::function<char(const Collider&)>& glyphOf) {
    ForEachLoadedObject([&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (Collider* c : go->GetComponents<Collider>()) {
            if (c->isTrigger || !c->enabled()) continue;
            const Bounds b = c->bounds();
            // With floorY 0 and height 2, a slab whose top is at 0 and a beam starting at 2 are
            // both left out.
            if (b.max().y <= floorY || b.min().y >= floorY + height) continue;
            const char glyph = glyphOf(*c);
            if (!glyph) continue;
            Vector3 centre, size;
            // The local box keeps a turned collider's true outline, which its axis-aligned world
            // bounds would widen.
            c->LocalBox(centre, size);
            FillBox(*go->transform(), centre, size, glyph);
        }
    });
}

std::string TopView::Framed() const {
    const std::string edge = "+" + std::string(static_cast<size_t>(columns_), '-') + "+\n";
    std::string out = edge;
    for (const std::string& row : cells_) out += "|" + row + "|\n";
    return out + edge;
}

std::string ScaleBar(const TopView& view) {
    const float most = view.metresPerColumn() * static_cast<float>(view.columns()) / 5.f;
    float metres = 1.f;
    // A view 100 m wide allows 20 m: the candidates are 1, 10, 2, 20 and 5, and the largest wins.
    for (float step : {1.f, 2.f, 5.f})
        for (float decade = 1.f; decade * step <= most; decade *= 10.f) metres = std::max(metres, decade * step);
    const int cells = std::max(1, static_cast<int>(std::lround(metres / view.metresPerColumn())));
    // One dash fewer than cells puts the two end marks exactly that many columns apart: 16 cells
    // take 15 dashes.
    return "|" + std::string(static_cast<size_t>(std::max(cells - 1, 0)), '-') + "| " +
           std::to_string(static_cast<int>(metres)) + " m";
}

}  // namespace engine
