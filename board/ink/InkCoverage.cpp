/*
 * Paints soft-edged ink of varying width by recording how much of each pixel the stroke covers and
 * mixing the picture from that record. The picture is divided into square tiles, made when a piece
 * first reaches them, each with a copy of its pixels and two coverage layers, settled and tail.
 * addPiece and addChain only raise coverage; the picture changes when write or writeAll mixes the
 * copied pixels with it. As mixing starts from the copy, an area can be written repeatedly without
 * the ink building up. The picture is held by pointer and must outlive the object.
 */
#include "InkCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int side = InkCoverage::tileSide;

// Where a pixel (x, y of the tile) lies in a tile's arrays.
std::size_t cell(int x, int y) {
    return static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x);
}

// The signed distance from a point to a round cone: the hull of the disc of radius ra at a and
// that of rb at b. In the cone's own frame: along its axis (par, from a) and across it (perp).
struct RoundCone {
    QPointF a;
    double ra, rb;
    double ux = 1, uy = 0; // the axis, unit
    double length = 0;
    double sine = 0, cosine = 1; // of the sides' slant against the axis
    bool oneDisc = false;        // one disc holds the other: the larger alone

    RoundCone(const InkNode& from, const InkNode& to)
        : a(from.at), ra(from.width / 2), rb(to.width / 2) {
        const double dx = to.at.x() - from.at.x(), dy = to.at.y() - from.at.y();
        length = std::sqrt(dx * dx + dy * dy);
        // When the centres are no farther apart than the radii differ, the larger disc holds the
        // smaller: radii 5 and 2 with centres 3 apart leave the disc of 5. The sine below would
        // otherwise reach 1 or more. The 1e-9 bound keeps nearly coincident centres out of the
        // division.
        if (length <= std::abs(ra - rb) || length < 1e-9) {
            oneDisc = true;
            if (rb > ra) {
                a = to.at;
                ra = rb;
            }
            return;
        }
        ux = dx / length;
        uy = dy / length;
        // The sides touch both discs, so their slant follows from the radii: 5 and 2 at a length
        // of 6 give a sine of 0.5.
        sine = (ra - rb) / length;
        cosine = std::sqrt(1 - sine * sine);
    }

    // Negative inside the cone, 0 on its edge, positive outside. The cone is symmetric about its
    // axis, so perp drops its sign.
    double distance(double x, double y) const {
        const double px = x - a.x(), py = y - a.y();
        if (oneDisc) return std::sqrt(px * px + py * py) - ra;
        const double par = px * ux + py * uy;
        const double perp = std::abs(px * uy - py * ux);
        // Which part is nearest: a's disc, b's disc, or the straight side between.
        const double k = cosine * par - sine * perp;
        // k is the point's place along the slanted side, which starts at 0 on a's disc and ends at
        // cosine * length on b's. A point before or past it is nearest to that end's disc.
        if (k < 0) return std::sqrt(par * par + perp * perp) - ra;
        if (k > cosine * length) {
            const double q = par - length;
            return std::sqrt(q * q + perp * perp) - rb;
        }
        // The distance across the slanted side. With equal radii of 3 the sine is 0 and this is
        // perp - 3.
        return cosine * perp + sine * par - ra;
    }
};

// Spreads the edge over one pixel: a pixel centre half a pixel outside gets 0, one on the edge
// 128, and one half a pixel inside 255.
std::uint8_t coverageAt(double distance) {
    if (distance >= 0.5) return 0;
    if (distance <= -0.5) return 255;
    return static_cast<std::uint8_t>(std::floor((0.5 - distance) * 255 + 0.5));
}

} // namespace

InkCoverage::InkCoverage(QImage& picture)
    : picture_(&picture), columns_((picture.width() + side - 1) / side),
      rows_((picture.height() + side - 1) / side),
      tiles_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

InkCoverage::Tile& InkCoverage::tileAt(int column, int row) {
    const std::size_t index = slot(column, row);
    auto& place = tiles_[index];
    // The copy is taken before any ink reaches the tile. Whatever else is drawn there afterwards
    // is lost at the next write, which mixes from this copy.
    if (!place) {
        place = std::make_unique<Tile>();
        const int x0 = column * side, y0 = row * side;
        // Tiles at the right and bottom edges copy just the part inside the picture.
        const int w = std::min(side, picture_->width() - x0);
        const int h = std::min(side, picture_->height() - y0);
        for (int y = 0; y < h; ++y) {
            const auto* from = reinterpret_cast<const Pixel*>(picture_->constScanLine(y0 + y)) + x0;
            std::memcpy(&place->before[cell(0, y)], from,
                        static_cast<std::size_t>(w) * sizeof(Pixel));
        }
        made_.push_back(index);
    }
    return *place;
}

// Null both outside the picture and where no piece has made a tile.
const InkCoverage::Tile* InkCoverage::findTile(int x, int y) const {
    if (x < 0 || y < 0 || x >= picture_->width() || y >= picture_->height()) return nullptr;
    return tiles_[slot(x / side, y / side)].get();
}

QRect InkCoverage::addPiece(const InkNode& from, const InkNode& to, Layer layer) {
    const RoundCone cone(from, to);
    // The extra pixel leaves room for the soft edge, which reaches half a pixel past the radius.
    const double r = std::max(from.width, to.width) / 2 + 1;
    const double l = std::min(from.at.x(), to.at.x()) - r, t = std::min(from.at.y(), to.at.y()) - r;
    const double ri = std::max(from.at.x(), to.at.x()) + r,
                 b = std::max(from.at.y(), to.at.y()) + r;
    // Far beyond the picture nothing is drawn (and nothing overflows).
    const double limit = 1 << 28;
    if (ri < 0 || b < 0 || l > picture_->width() || t > picture_->height() || l < -limit ||
        t < -limit || ri > limit || b > limit)
        return {};
    const QRect box =
        QRect(QPoint(static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t))),
              QPoint(static_cast<int>(std::ceil(ri)), static_cast<int>(std::ceil(b)))) &
        picture_->rect();
    if (box.isEmpty()) return {};
    // The tail's boxes are gathered so that clearTail need not go through every tile.
    if (layer == Layer::Tail) tailArea_ |= box;
    for (int row = box.top() / side; row <= box.bottom() / side; ++row)
        for (int column = box.left() / side; column <= box.right() / side; ++column) {
            const QRect part = box & QRect(column * side, row * side, side, side);
            Tile& tile = tileAt(column, row);
            auto& cover = layer == Layer::Settled ? tile.settled : tile.tail;
            for (int y = part.top(); y <= part.bottom(); ++y) {
                std::uint8_t* line = &cover[cell(0, y - row * side)];
                for (int x = part.left(); x <= part.right(); ++x) {
                    std::uint8_t& m = line[x - column * side];
                    if (m == 255) continue; // covered already (the piece before overlaps)
                    const std::uint8_t c = coverageAt(cone.distance(x, y));
                    // The greater coverage is kept, not the sum: 200 and then 100 stays 200, so
                    // the round ends that successive pieces share do not darken the joint.
                    if (c > m) m = c;
                }
            }
        }
    return box;
}

QRect InkCoverage::addChain(const std::vector<InkNode>& chain, Layer layer) {
    QRect touched;
    // A single node is drawn as a dot, a piece from the node to itself. An empty chain touches
    // nothing and returns an empty rectangle.
    if (chain.size() == 1) return addPiece(chain.front(), chain.front(), layer);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        touched |= addPiece(chain[i], chain[i + 1], layer);
    return touched;
}

// Clears coverage alone: the old tail stays in the picture until its area is written again.
void InkCoverage::clearTail() {
    const QRect box = tailArea_;
    tailArea_ = QRect();
    if (box.isEmpty()) return;
    for (int row = box.top() / side; row <= box.bottom() / side; ++row)
        for (int column = box.left() / side; column <= box.right() / side; ++column) {
            Tile* tile = tiles_[slot(column, row)].get();
            // The area is the union of the pieces' boxes, so it can span tiles that no piece
            // reached.
            if (!tile) continue;
            const QRect part = box & QRect(column * side, row * side, side, side);
            for (int y = part.top(); y <= part.bottom(); ++y)
                std::memset(&tile->tail[cell(part.left() - column * side, y - row * side)], 0,
                            static_cast<std::size_t>(part.width()));
        }
}

// The tiles and their copied pixels stay, so pieces added later are mixed over the same
// background.
void InkCoverage::clearAll() {
    tailArea_ = QRect();
    for (std::size_t index : made_) {
        Tile& tile = *tiles_[index];
        tile.settled.fill(0);
        tile.tail.fill(0);
    }
}

void InkCoverage::write(const QRect& area, const InkMixer& mixer) {
    const QRect box = area & picture_->rect();
    if (box.isEmpty()) return;
    for (int row = box.top() / side; row <= box.bottom() / side; ++row)
        for (int column = box.left() / side; column <= box.right() / side; ++column) {
            const Tile* tile = tiles_[slot(column, row)].get();
            if (!tile) continue; // never reached: the picture's own pixels
            const QRect part = box & QRect(column * side, row * side, side, side);
            for (int y = part.top(); y <= part.bottom(); ++y) {
                auto* out = reinterpret_cast<Pixel*>(picture_->scanLine(y));
                const std::size_t at = cell(0, y - row * side);
                for (int x = part.left(); x <= part.right(); ++x) {
                    // The greater of the two layers counts, so a tail lying over settled ink makes
                    // no darker patch.
                    const std::size_t i = at + static_cast<std::size_t>(x - column * side);
                    out[x] =
                        mixer.apply(tile->before[i], std::max(tile->settled[i], tile->tail[i]));
                }
            }
        }
}

void InkCoverage::writeAll(const InkMixer& mixer, std::vector<QRect>& changed) {
    std::vector<std::size_t> order = made_;
    const auto columns = static_cast<std::size_t>(columns_);
    // made_ is in the order the tiles were first reached; finding runs of neighbours needs
    // ascending indexes.
    std::sort(order.begin(), order.end());
    // Neighbouring tiles of a row are written and reported as one rectangle.
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i + 1;
        // The last tile of a row and the first of the next also have successive indexes, hence the
        // row test. With 10 columns, tiles 8, 9 and 10 give two areas: 8 with 9, and 10 alone.
        while (j < order.size() && order[j] == order[j - 1] + 1 &&
               order[j] / columns == order[i] / columns)
            ++j;
        const int row = static_cast<int>(order[i] / columns),
                  first = static_cast<int>(order[i] % columns);
        const int count = static_cast<int>(j - i);
        const QRect area = QRect(first * side, row * side, count * side, side) & picture_->rect();
        write(area, mixer);
        changed.push_back(area);
        i = j;
    }
}

unsigned InkCoverage::coverage(int x, int y) const {
    const Tile* tile = findTile(x, y);
    if (!tile) return 0;
    const std::size_t i = cell(x % side, y % side);
    return std::max(tile->settled[i], tile->tail[i]);
}

// Counts whole tiles, even those whose coverage is 0 or was cleared, so the result can be larger
// than the ink.
QRect InkCoverage::bounds() const {
    QRect all;
    const auto columns = static_cast<std::size_t>(columns_);
    for (std::size_t index : made_)
        all |= QRect(static_cast<int>(index % columns) * side,
                     static_cast<int>(index / columns) * side, side, side);
    return all & picture_->rect();
}
