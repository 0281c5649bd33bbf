#pragma once
// The scene seen from above as text: the engine's render stand-in for a terminal. North (+z) is
// up and east (+x) right; a cell is half as wide as it is tall, as a terminal's characters are, so
// that a square on the ground looks square.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Collider;
class Transform;

class TopView {
public:
    /// A view `widthMetres` across (west to east) and as far north to south, centred on `centre`,
    /// of `columns` cells a row and columns / 2 rows.
    TopView(Vector3 centre, float widthMetres, int columns);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    float metresPerColumn() const { return width_ / static_cast<float>(columns_); }
    /// Whether the point (its x and z) lies in the view.
    bool Contains(Vector3 p) const;

    /// Marks the cell under the point.
    void Put(Vector3 p, char glyph);
    /// Draws the segment between two points.
    void Line(Vector3 a, Vector3 b, char glyph);
    /// Fills every cell that shares ground with a box of a transform's local frame (centre, full
    /// size) seen from above, so that a box thinner than a cell still shows.
    void FillBox(const Transform& t, Vector3 localCentre, Vector3 localSize, char glyph);
    /// Fills every enabled solid collider of the loaded scenes that reaches into the band from
    /// `floorY` up to `floorY + height` (what stands on the ground, not the ground itself), with
    /// the glyph `glyphOf` gives it; a glyph of 0 leaves that collider out.
    void FillSolids(float floorY, float height, const std::function<char(const Collider&)>& glyphOf);

    /// The picture in a frame of '+', '-' and '|', one line per row.
    std::string Framed() const;

private:
    bool Cell(Vector3 p, int& column, int& row) const;

    float left_, top_, width_;
    int columns_, rows_;
    std::vector<std::string> cells_;
};

/// A bar with the length it stands for, such as "|-----| 5 m", its two ends that many metres
/// apart: the longest of 1, 2, 5, 10, 20, 50 ... metres that fits in a fifth of the view.
std::string ScaleBar(const TopView& view);

}  // namespace engine
