#pragma once
// New forms of a stroke's record, for editing what was drawn: moved or resized, recoloured, of
// another thickness, with another text, or a copy under a new id. Each is drawn again by the
// same pixel rules as when it was made (a line stays the canvas's line, an ellipse its
// ellipse); records themselves never change, a new form replaces the old in the page's list.

#include "Stroke.h"

#include <QTransform>
#include <memory>

namespace strokeEdit {

// Placed by t: every point moved (rounded to the pixel), the widths kept; a text and a mark
// move with their point and keep their size. The same id: what erasers took travels with it.
std::shared_ptr<Stroke> placed(const Stroke& s, const QTransform& t);
// In another colour (as the page's ink paints it: InkSurface::inkColour).
std::shared_ptr<Stroke> recoloured(const Stroke& s, TColor ink);
// Of another thickness: the pen's width, the highlighter's breadth, a mark's size, each as the
// tool has it for that thickness at the screen's scale; a pen's pressure gives its pieces their
// widths again. A text keeps its font.
std::shared_ptr<Stroke> rethickened(const Stroke& s, int thickness, qreal scale);
// With another text.
std::shared_ptr<Stroke> retexted(const Stroke& s, const QString& text);
// The same under a new id.
std::shared_ptr<Stroke> copied(const Stroke& s);

} // namespace strokeEdit
