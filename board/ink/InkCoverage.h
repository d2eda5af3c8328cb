#pragma once
// A stroke's coverage of the picture's pixels, and the pixels it was drawn over.
//
// The whole stroke is one coverage mask, rendered here (no QPainter): each piece of its centre
// line (InkCurve.h) is a round cone, the convex hull of a disc of the width at each end; a
// pixel's coverage by it is taken from its centre's signed distance d to the cone's edge,
// clamp(0.5 - d, 0, 1), as 0 to 255 rounded half up: a straight edge is antialiased as a box
// filter would, a pixel well inside is 255 and one a pixel outside is 0. A pixel's coverage by
// the stroke is the greatest of its pieces', so that the pieces' overlaps (at every node, and
// where the stroke crosses itself) are not covered twice. Pixel (x, y) is the point (x, y), as
// the canvas's pens take it: a horizontal stroke of width 3 on a row covers that row and the
// rows above and below it fully and nothing else.
//
// The mask is kept in tiles of 64 x 64 pixels, made where the stroke reaches, each with the
// picture's pixels from before the stroke; the picture's pixels are then always mixed from
// those (InkMix.h), never from pixels the stroke has already changed. So the ink never mixes
// with itself, the stroke can be drawn piece by piece while it is drawn and again in its final
// form, and the final form's pixels are the same as those of the final form drawn alone.
//
// Besides the stroke's mask (settled) a tile holds the tail's, drawn anew at every move; a
// pixel takes the greater of the two.

#include "InkCurve.h"
#include "InkMix.h"

#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class InkCoverage {
public:
    // The picture the stroke goes on (Format_RGB32); it must outlive this.
    explicit InkCoverage(QImage& picture);

    enum class Layer { Settled, Tail };
    // A round cone from a to b (of a's width at a, b's at b); the area it may cover.
    QRect addPiece(const InkNode& a, const InkNode& b, Layer layer);
    // Every piece between neighbours of the chain (one node: a dot).
    QRect addChain(const std::vector<InkNode>& chain, Layer layer);
    // The tail's mask goes.
    void clearTail();
    // Both masks go; the pixels from before the stroke stay.
    void clearAll();

    // The area's pixels from those before the stroke and the coverage, by the mixer.
    void write(const QRect& area, const InkMixer& mixer);
    // Every tile's pixels so; the areas written are appended to changed.
    void writeAll(const InkMixer& mixer, std::vector<QRect>& changed);

    // The coverage at a pixel, 0 to 255 (the greater of the two masks).
    unsigned coverage(int x, int y) const;
    // Where the tiles lie (the area the stroke may have changed).
    QRect bounds() const;

    static constexpr int tileSide = 64;

private:
    struct Tile {
        std::array<std::uint8_t, tileSide * tileSide> settled{};
        std::array<std::uint8_t, tileSide * tileSide> tail{};
        std::array<Pixel, tileSide * tileSide> before{};
    };
    std::size_t slot(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column);
    }
    Tile& tileAt(int column, int row);
    const Tile* findTile(int x, int y) const;

    QImage* picture_;
    int columns_, rows_;
    std::vector<std::unique_ptr<Tile>> tiles_; // by row, then column; null until reached
    std::vector<std::size_t> made_;            // the tiles made, in order
    QRect tailArea_;
};
