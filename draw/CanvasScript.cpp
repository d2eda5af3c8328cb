/*
 * Runs a line-based drawing script against a bitmap, and reads and writes binary PPM pictures. A
 * run has two passes: the first splits the text into commands and checks their arguments, the
 * second executes them only if the whole script passed, so it converts arguments without testing
 * them again. What depends on earlier commands, a bitmap or a snapshot, is checked during
 * execution; a command that lacks it is reported and skipped while the rest go on. Pictures leave
 * through the caller's dump callback.
 */
#include "CanvasScript.h"

#include "Bitmap.h"

#include <QFile>
#include <QStringView>
#include <memory>
#include <optional>
#include <vector>

namespace {

// One script line after splitting: line counts from 1 for messages, name is the first word and
// args the rest.
struct Command {
    int line = 0;
    QString name;
    QStringList args;
};

// Gives nullopt for text that is no integer or does not fit an int, so a real 0 stays distinct
// from a failure.
std::optional<int> toInt(const QString& s) {
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

std::optional<TColor> toColor(const QString& s) {
    // The length test turns away short forms: FFF would otherwise parse as 0x000FFF.
    if (s.size() != 6) return std::nullopt;
    bool ok = false;
    const uint v = s.toUInt(&ok, 16);
    return ok ? std::optional<TColor>(colorFromRgbHex(v)) : std::nullopt;
}

// Checks a command's arguments; returns an empty string when they are right.
QString checkArgs(const Command& c) {
    // ints and colors index args directly, so the number of arguments must be checked before they
    // are called.
    auto ints = [&](int from, int count) {
        for (int i = from; i < from + count; ++i)
            if (!toInt(c.args[i])) return QStringLiteral("'%1' is not an integer").arg(c.args[i]);
        return QString();
    };
    auto colors = [&](int from, int count) {
        for (int i = from; i < from + count; ++i)
            if (!toColor(c.args[i]))
                return QStringLiteral("'%1' is not a colour RRGGBB").arg(c.args[i]);
        return QString();
    };
    auto count = [&](int n) {
        return c.args.size() == n ? QString()
                                  : QStringLiteral("'%1' takes %2 argument(s), got %3")
                                        .arg(c.name)
                                        .arg(n)
                                        .arg(c.args.size());
    };
    // Carries the first problem through the chains below: empty means the step passed and the next
    // one may run.
    QString e;
    if (c.name == "fill") return !(e = count(1)).isEmpty() ? e : colors(0, 1);
    if (c.name == "size") {
        if (!(e = count(2)).isEmpty() || !(e = ints(0, 2)).isEmpty()) return e;
        const int w = *toInt(c.args[0]), h = *toInt(c.args[1]);
        // With both sides at most 16384 a bitmap has at most 2^28 pixels, a count that still fits
        // an int.
        if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
            return QStringLiteral("size must be 1..16384");
        return {};
    }
    if (c.name == "vgrad") return !(e = count(2)).isEmpty() ? e : colors(0, 2);
    if (c.name == "checker") {
        if (!(e = count(3)).isEmpty() || !(e = ints(0, 1)).isEmpty()) return e;
        // The size divides pixel coordinates when the squares are drawn, so zero must not get
        // through.
        if (*toInt(c.args[0]) <= 0) return QStringLiteral("checker size must be positive");
        return colors(1, 2);
    }
    // The width may be any integer: TPen::SetWidth ignores a negative one, so 'pen FF0000 -3'
    // changes the colour and keeps the width.
    if (c.name == "pen")
        return !(e = count(2)).isEmpty() ? e : !(e = colors(0, 1)).isEmpty() ? e : ints(1, 1);
    if (c.name == "rop") {
        if (!(e = count(1)).isEmpty()) return e;
        const QString m = c.args[0];
        return (m == "copy" || m == "mask" || m == "notxor")
                   ? QString()
                   : QStringLiteral("unknown mode '%1'").arg(m);
    }
    if (c.name == "brush") {
        if (c.args.size() == 1 && c.args[0] == "clear") return {};
        if (c.args.size() == 2 && c.args[0] == "solid") return colors(1, 1);
        return QStringLiteral("brush takes 'solid RRGGBB' or 'clear'");
    }
    if (c.name == "moveto" || c.name == "lineto") return !(e = count(2)).isEmpty() ? e : ints(0, 2);
    if (c.name == "rect" || c.name == "ellipse") return !(e = count(4)).isEmpty() ? e : ints(0, 4);
    if (c.name == "snapshot") return count(0);
    if (c.name == "copyrect") {
        if (c.args.size() != 4 && c.args.size() != 8)
            return QStringLiteral("copyrect takes 4 or 8 integers");
        return ints(0, static_cast<int>(c.args.size()));
    }
    if (c.name == "dump") return count(1);
    return QStringLiteral("unknown command '%1'").arg(c.name);
}

} // namespace

bool CanvasScript::run(const QString& fileName, const QString& text, const DumpSink& dump,
                       QStringList& errors) {
    std::vector<Command> commands;
    bool wellFormed = true;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // The cut comes before the split, so a # inside an argument also ends the line there.
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0) line.truncate(hash);
        // simplified() turns tabs into spaces and drops a trailing carriage return, so CRLF text
        // splits the same way.
        const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        Command c{i + 1, words[0], words.mid(1)};
        const QString problem = checkArgs(c);
        if (!problem.isEmpty()) {
            errors << QStringLiteral("%1:%2: %3").arg(fileName).arg(c.line).arg(problem);
            wellFormed = false;
        }
        // A faulty command is stored too but never runs, as wellFormed ends the run after the
        // loop. Going on lets one run report the faulty lines together.
        commands.push_back(std::move(c));
    }
    if (!wellFormed) return false;

    TColor fillColor = clWhite;
    std::unique_ptr<TBitmap> bitmap;
    std::unique_ptr<TBitmap> snapshot;
    // Declared before fresh, which keeps a pointer to it and so must be destroyed first.
    QImage stateHolder(1, 1, QImage::Format_RGB32);
    TCanvas fresh(stateHolder); // keeps the canvas state while no bitmap exists
    // Looked up anew on each call: a canvas is destroyed with its bitmap, so a reference must not
    // be kept across replaceBitmap.
    auto canvas = [&]() -> TCanvas& { return bitmap ? bitmap->Canvas() : fresh; };
    auto need = [&](const Command& c) {
        if (bitmap) return true;
        errors << QStringLiteral("%1:%2: '%3' needs a bitmap: use 'size' first")
                      .arg(fileName)
                      .arg(c.line)
                      .arg(c.name);
        return false;
    };
    auto replaceBitmap = [&](const QImage& img) {
        auto next = std::make_unique<TBitmap>(img);
        next->Canvas().takeStateFrom(canvas());
        bitmap = std::move(next);
    };

    bool ok = true;
    for (const Command& c : commands) {
        const QStringList& a = c.args;
        // Dereferenced without a test, because checkArgs has accepted these arguments as integers.
        auto i = [&](int k) { return *toInt(a[k]); };
        if (c.name == "fill") {
            // Remembered even without a bitmap, so a 'fill' before 'size' sets the colour the new
            // bitmap starts with.
            fillColor = *toColor(a[0]);
            if (bitmap) {
                QImage img(bitmap->Width(), bitmap->Height(), QImage::Format_RGB32);
                img.fill(pixelFromColor(fillColor));
                replaceBitmap(img);
            }
        } else if (c.name == "size") {
            // A repeated 'size' starts from an evenly filled picture; the old pixels are not
            // carried over.
            QImage img(i(0), i(1), QImage::Format_RGB32);
            img.fill(pixelFromColor(fillColor));
            replaceBitmap(img);
        } else if (c.name == "vgrad" || c.name == "checker") {
            if (!need(c)) {
                ok = false;
                continue;
            }
            QImage img(bitmap->Width(), bitmap->Height(), QImage::Format_RGB32);
            const int h = img.height();
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<Pixel*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x) {
                    TColor col;
                    if (c.name == "vgrad") {
                        const TColor c0 = *toColor(a[0]), c1 = *toColor(a[1]);
                        auto ch = [&](int v0, int v1) {
                            // Gives v0 in the first row and v1 in the last, rounding towards zero
                            // between: 0 to 255 over 5 rows gives 0, 63, 127, 191, 255. A single
                            // row takes v0, which avoids dividing by zero.
                            return h > 1 ? v0 + (v1 - v0) * y / (h - 1) : v0;
                        };
                        col = rgbColor(ch(redOf(c0), redOf(c1)), ch(greenOf(c0), greenOf(c1)),
                                       ch(blueOf(c0), blueOf(c1)));
                    } else {
                        const int n = i(0);
                        // Squares alternate by the parity of their column plus row. With n = 8,
                        // pixel (7, 0) gives 0 and the first colour, (8, 0) gives 1 and the
                        // second, (8, 8) gives 2 and the first again.
                        col = (x / n + y / n) % 2 == 0 ? *toColor(a[1]) : *toColor(a[2]);
                    }
                    row[x] = pixelFromColor(col);
                }
            }
            replaceBitmap(img);
        } else if (c.name == "pen") {
            canvas().Pen.SetColor(*toColor(a[0]));
            canvas().Pen.SetWidth(i(1));
            canvas().Pen.SetStyle(TPenStyle::psSolid);
        } else if (c.name == "rop") {
            // The last branch can only be 'notxor', as checkArgs let no other mode through.
            canvas().Pen.SetMode(a[0] == "copy"   ? TPenMode::pmCopy
                                 : a[0] == "mask" ? TPenMode::pmMask
                                                  : TPenMode::pmNotXor);
        } else if (c.name == "brush") {
            if (a[0] == "clear") {
                canvas().Brush.SetStyle(TBrushStyle::bsClear);
            } else {
                canvas().Brush.SetStyle(TBrushStyle::bsSolid);
                canvas().Brush.SetColor(*toColor(a[1]));
            }
        } else if (c.name == "moveto") {
            // Only stores a position, so unlike 'lineto' it works before the first 'size'.
            canvas().MoveTo(i(0), i(1));
        } else if (c.name == "lineto") {
            if (!need(c)) {
                ok = false;
                continue;
            }
            canvas().LineTo(i(0), i(1));
        } else if (c.name == "rect" || c.name == "ellipse") {
            if (!need(c)) {
                ok = false;
                continue;
            }
            if (c.name == "rect")
                canvas().Rectangle(i(0), i(1), i(2), i(3));
            else
                canvas().Ellipse(i(0), i(1), i(2), i(3));
        } else if (c.name == "snapshot") {
            if (!need(c)) {
                ok = false;
                continue;
            }
            // Shares the bitmap's pixels until a drawing operation makes the bitmap's own private,
            // so the snapshot keeps the picture of this moment. It also survives a later 'size',
            // so the two may differ in size.
            snapshot = std::make_unique<TBitmap>(bitmap->Image());
        } else if (c.name == "copyrect") {
            if (!need(c)) {
                ok = false;
                continue;
            }
            if (!snapshot) {
                errors << QStringLiteral("%1:%2: 'copyrect' needs a 'snapshot' first")
                              .arg(fileName)
                              .arg(c.line);
                ok = false;
                continue;
            }
            const TRect dest{i(0), i(1), i(2), i(3)};
            // With four numbers source and destination coincide: 'copyrect 10 10 20 20' restores
            // those 10 x 10 pixels from the snapshot.
            const TRect src = a.size() == 8 ? TRect{i(4), i(5), i(6), i(7)} : dest;
            canvas().CopyRect(dest, snapshot->Canvas(), src);
        } else if (c.name == "dump") {
            if (!need(c)) {
                ok = false;
                continue;
            }
            QString error;
            // A failed dump makes the run return false, but later commands still execute.
            if (!dump(a[0], bitmap->Image(), error)) {
                errors << QStringLiteral("%1:%2: %3").arg(fileName).arg(c.line).arg(error);
                ok = false;
            }
        }
    }
    return ok;
}

// The picture must have 32-bit pixels, since its rows are read as Pixel values.
bool CanvasScript::writePpm(const QString& path, const QImage& picture, QString& error) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = QStringLiteral("cannot write '%1': %2").arg(path, f.errorString());
        return false;
    }
    // A text header, then three bytes per pixel, rows from the top with no padding between them.
    QByteArray data =
        QStringLiteral("P6\n%1 %2\n255\n").arg(picture.width()).arg(picture.height()).toLatin1();
    data.reserve(data.size() + picture.width() * picture.height() * 3);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Shifting the value keeps the order red, green, blue on any byte order: 0xFF102030 is
            // written as 10 20 30, without its top byte.
            data.append(static_cast<char>(row[x] >> 16 & 0xFF));
            data.append(static_cast<char>(row[x] >> 8 & 0xFF));
            data.append(static_cast<char>(row[x] & 0xFF));
        }
    }
    if (f.write(data) != data.size()) {
        error = QStringLiteral("cannot write '%1': %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

// A null image is the only sign of failure, be it an unreadable file, a wrong header or too few
// pixel bytes.
QImage CanvasScript::readPpm(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    // Header: P6 <ws> W <ws> H <ws> 255 <one ws>
    QList<QByteArray> fields;
    qsizetype pos = 0;
    while (fields.size() < 4 && pos < all.size()) {
        // isspace is undefined for negative values, which a plain char may hold, hence the cast.
        while (pos < all.size() && std::isspace(static_cast<unsigned char>(all[pos])))
            ++pos;
        const qsizetype start = pos;
        while (pos < all.size() && !std::isspace(static_cast<unsigned char>(all[pos])))
            ++pos;
        fields << all.mid(start, pos - start);
    }
    // Steps over exactly one whitespace byte: the first pixel byte may itself be 10 or 32 and must
    // not be skipped as a separator.
    ++pos;
    if (fields.size() != 4 || fields[0] != "P6" || fields[3] != "255") return {};
    // toInt gives 0 for text that is no number, which the next test refuses.
    const int w = fields[1].toInt(), h = fields[2].toInt();
    // A 2 x 2 picture needs 12 bytes after the header; surplus bytes are ignored.
    if (w <= 0 || h <= 0 || all.size() - pos < qsizetype{w} * h * 3) return {};
    QImage img(w, h, QImage::Format_RGB32);
    const auto* p = reinterpret_cast<const unsigned char*>(all.constData() + pos);
    for (int y = 0; y < h; ++y) {
        // Each image row is located anew, while p runs straight on through the unpadded file data.
        auto* row = reinterpret_cast<Pixel*>(img.scanLine(y));
        for (int x = 0; x < w; ++x, p += 3)
            row[x] = opaqueBit | Pixel{p[0]} << 16 | Pixel{p[1]} << 8 | p[2];
    }
    return img;
}
