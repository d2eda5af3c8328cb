#pragma once
// Strokes, canvas states and fonts packed as the lesson file keeps them (ByteCodec.h), every
// field of the record (Stroke.h), so that a stroke read back draws the same pixels.
//
// A stroke's points are packed as differences from the point before: where (x and y), when
// (ms), and, only in a stroke that has them, the pressed size and the pen's pressure (its exact
// bits). A mouse stroke's move costs two or three bytes.
//
// A record read back is checked field by field: a value out of its range (a tool the program
// does not have, a size beyond any page), a count larger than the bytes could hold, or bytes
// left over make the read fail; nothing is ever taken on trust.

#include "ByteCodec.h"
#include "Stroke.h"

#include <QByteArray>
#include <optional>

namespace lesson {

void writeFont(ByteWriter& w, const TFont& font);
TFont readFont(ByteReader& r);

void writeState(ByteWriter& w, const CanvasState& state);
CanvasState readState(ByteReader& r);
QByteArray encodeState(const CanvasState& state);
std::optional<CanvasState> decodeState(const QByteArray& bytes);

QByteArray encodeStroke(const Stroke& stroke);
// The stroke, its id as written (the reader gives it a new one, Stroke.h); nothing when the
// bytes are not a whole, valid record.
std::optional<Stroke> decodeStroke(const QByteArray& bytes);

} // namespace lesson
