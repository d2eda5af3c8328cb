/*
 * Turns script text into drawing calls on a bitmap and moves finished pictures to and from binary
 * PPM. A run has two passes: the first splits the text into lines and checks each command against
 * a table of argument patterns, the second executes the checked commands in order through that
 * same table. The commands share one Machine, which holds the fill colour, bitmap, snapshot and
 * drawing state, so each command sees what earlier ones left behind. Because the first pass has
 * accepted the arguments, the command bodies convert them without testing again.
 */
#include "CanvasScript.h"

#include "Bitmap.h"

#include <QFile>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Yields no value for text that is not a number and also for one outside the range of int, so an
// oversized number is reported as a bad argument rather than wrapped.
std::optional<int> toInt(const QString& s) {
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

std::optional<TColor> toColor(const QString& s) {
    // The length test comes first because toUInt alone would accept shorter hex text: FFF has
    // three characters and is refused, not read as 000FFF.
    if (s.size() != 6) return std::nullopt;
    bool ok = false;
    const uint v = s.toUInt(&ok, 16);
    return ok ? std::optional<TColor>(colorFromRgbHex(v)) : std::nullopt;
}

// One script line after splitting, with its 1-based line number kept for messages. integer() and
// colour() dereference the optional directly, so they may only be called for an argument that
// fits() has matched as 'i' or 'c'.
struct Command {
    int line = 0;
    QString name;
    QStringList args;
    int integer(int k) const { return *toInt(args[k]); }
    TColor colour(int k) const { return *toColor(args[k]); }
};

// What a script runs on: the bitmap (none before 'size'), the snapshot, and a canvas that
// keeps the drawing state while there is no bitmap.
struct Machine {
    // Belongs to the script rather than to a bitmap: 'fill' may set it before any 'size', and each
    // later blank picture starts from it.
    TColor fillColor = clWhite;
    std::unique_ptr<TBitmap> bitmap;
    std::unique_ptr<TBitmap> snapshot;
    // Must stay declared before fresh, which is constructed from it; members are initialised in
    // declaration order.
    QImage stateHolder{1, 1, QImage::Format_RGB32};
    TCanvas fresh{stateHolder};
    // Set by CanvasScript::run before the first command; it points at the caller's sink, which
    // outlives the run.
    const CanvasScript::DumpSink* dump = nullptr;

    // Fetch this anew for each use instead of keeping the reference, since replaceBitmap destroys
    // the bitmap that owns the canvas.
    TCanvas& canvas() { return bitmap ? bitmap->Canvas() : fresh; }
    // A new bitmap that keeps the canvas state.
    void replaceBitmap(const QImage& img) {
        auto next = std::make_unique<TBitmap>(img);
        // The state has to be taken before bitmap is reassigned: canvas() here still means the old
        // bitmap's canvas, or fresh when this is the first bitmap.
        next->Canvas().TakeStateFrom(canvas());
        bitmap = std::move(next);
    }
    // Needs an existing bitmap, whose size it copies; callers either test for one or belong to
    // commands marked needsBitmap.
    QImage blank() const {
        QImage img(bitmap->Width(), bitmap->Height(), QImage::Format_RGB32);
        img.fill(pixelFromColor(fillColor));
        return img;
    }
};

// A filled picture of the bitmap's size, pixel by pixel.
template <typename ColourAt> void paintEveryPixel(Machine& m, ColourAt&& colourAt) {
    // The colour function gets x, y and the height, and its result overwrites each blank pixel, so
    // nothing of the previous picture survives. Only the canvas state is carried over, by
    // replaceBitmap.
    QImage img = m.blank();
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<Pixel*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = pixelFromColor(colourAt(x, y, img.height()));
    }
    m.replaceBitmap(img);
}

// The commands. Argument patterns: one word per argument, 'i' an integer, 'c' a colour RRGGBB,
// 'w' any word, '=x' the word x; several patterns are alternatives.
struct CommandRow {
    const char* name;
    std::vector<const char*> patterns;
    // Tested while the script runs, not while it is parsed, because it depends on whether an
    // earlier 'size' has taken effect.
    bool needsBitmap;
    QString (*check)(const Command&); // checks beyond the argument types, or nullptr
    // Runs the command; an error message, or an empty string.
    QString (*run)(Machine&, const Command&);
};

const std::vector<CommandRow>& commands() {
    // Built once and never changed, so pointers to its rows stay valid; the parsed program holds
    // such pointers. The lambdas capture nothing, which is what lets them convert to plain
    // function pointers.
    static const std::vector<CommandRow> table = {
        {"fill",
         {"c"},
         false,
         nullptr,
         [](Machine& m, const Command& c) {
             // The colour is stored first because blank() reads it.
             m.fillColor = c.colour(0);
             if (m.bitmap) m.replaceBitmap(m.blank());
             return QString();
         }},
        {"size",
         {"i i"},
         false,
         [](const Command& c) {
             // Being a check and not part of run, a bad size rejects the whole script before
             // anything is drawn.
             const int w = c.integer(0), h = c.integer(1);
             return (w <= 0 || h <= 0 || w > 16384 || h > 16384)
                        ? QStringLiteral("size must be 1..16384")
                        : QString();
         },
         [](Machine& m, const Command& c) {
             // The snapshot is left alone, so a later 'copyrect' can still copy from a picture
             // taken at the old size.
             QImage img(c.integer(0), c.integer(1), QImage::Format_RGB32);
             img.fill(pixelFromColor(m.fillColor));
             m.replaceBitmap(img);
             return QString();
         }},
        {"vgrad",
         {"c c"},
         true,
         nullptr,
         [](Machine& m, const Command& c) {
             const TColor c0 = c.colour(0), c1 = c.colour(1);
             paintEveryPixel(m, [&](int, int y, int h) {
                 auto ch = [&](int v0, int v1) {
                     // Multiplying before dividing keeps the fraction: from 0 to 255 over 5 rows,
                     // row 1 gets 255 * 1 / 4 = 63 and row 4 exactly 255. A bitmap one row high
                     // would divide by zero, so it takes the first colour.
                     return h > 1 ? v0 + (v1 - v0) * y / (h - 1) : v0;
                 };
                 return rgbColor(ch(redOf(c0), redOf(c1)), ch(greenOf(c0), greenOf(c1)),
                                 ch(blueOf(c0), blueOf(c1)));
             });
             return QString();
         }},
        {"checker",
         {"i c c"},
         true,
         [](const Command& c) {
             // Also guards the divisions by n in the run function below.
             return c.integer(0) <= 0 ? QStringLiteral("checker size must be positive") : QString();
         },
         [](Machine& m, const Command& c) {
             const int n = c.integer(0);
             paintEveryPixel(m, [&](int x, int y, int) {
                 // With n = 8, pixel (8, 0) gives 1 + 0, which is odd, so it takes the second
                 // colour; (8, 8) gives 2 and takes the first.
                 return (x / n + y / n) % 2 == 0 ? c.colour(1) : c.colour(2);
             });
             return QString();
         }},
        {"pen",
         {"c i"},
         false,
         nullptr,
         [](Machine& m, const Command& c) {
             m.canvas().Pen.SetColor(c.colour(0));
             m.canvas().Pen.SetWidth(c.integer(1));
             m.canvas().Pen.SetStyle(TPenStyle::psSolid);
             return QString();
         }},
        {"rop",
         {"=copy", "=mask", "=notxor"},
         false,
         nullptr,
         [](Machine& m, const Command& c) {
             // The patterns admit just three words, so the last branch can only be 'notxor'.
             m.canvas().Pen.SetMode(c.args[0] == "copy"   ? TPenMode::pmCopy
                                    : c.args[0] == "mask" ? TPenMode::pmMask
                                                          : TPenMode::pmNotXor);
             return QString();
         }},
        {"brush",
         {"=clear", "=solid c"},
         false,
         nullptr,
         [](Machine& m, const Command& c) {
             if (c.args[0] == "clear") {
                 m.canvas().Brush.SetStyle(TBrushStyle::bsClear);
             } else {
                 m.canvas().Brush.SetStyle(TBrushStyle::bsSolid);
                 m.canvas().Brush.SetColor(c.colour(1));
             }
             return QString();
         }},
        {"moveto",
         {"i i"},
         false,
         nullptr,
         [](Machine& m, const Command& c) {
             m.canvas().MoveTo(c.integer(0), c.integer(1));
             return QString();
         }},
        {"lineto",
         {"i i"},
         true,
         nullptr,
         [](Machine& m, const Command& c) {
             m.canvas().LineTo(c.integer(0), c.integer(1));
             return QString();
         }},
        {"rect",
         {"i i i i"},
         true,
         nullptr,
         [](Machine& m, const Command& c) {
             m.canvas().Rectangle(c.integer(0), c.integer(1), c.integer(2), c.integer(3));
             return QString();
         }},
        {"ellipse",
         {"i i i i"},
         true,
         nullptr,
         [](Machine& m, const Command& c) {
             m.canvas().Ellipse(c.integer(0), c.integer(1), c.integer(2), c.integer(3));
             return QString();
         }},
        {"snapshot",
         {""},
         true,
         nullptr,
         [](Machine& m, const Command&) {
             m.snapshot = std::make_unique<TBitmap>(m.bitmap->Image());
             return QString();
         }},
        {"copyrect",
         {"i i i i", "i i i i i i i i"},
         true,
         nullptr,
         [](Machine& m, const Command& c) {
             // Can only be known at run time, since it depends on the commands executed before
             // this one.
             if (!m.snapshot) return QStringLiteral("'copyrect' needs a 'snapshot' first");
             const TRect dest{c.integer(0), c.integer(1), c.integer(2), c.integer(3)};
             // The pattern check leaves four or eight arguments; with four, the same rectangle
             // serves as source and destination.
             const TRect src = c.args.size() == 8
                                   ? TRect{c.integer(4), c.integer(5), c.integer(6), c.integer(7)}
                                   : dest;
             m.canvas().CopyRect(dest, m.snapshot->Canvas(), src);
             return QString();
         }},
        {"dump",
         {"w"},
         true,
         nullptr,
         [](Machine& m, const Command& c) {
             // A failed dump reaches run() through the text the sink puts into error.
             QString error;
             (*m.dump)(c.args[0], m.bitmap->Image(), error);
             return error;
         }},
    };
    return table;
}

const CommandRow* findCommand(const QString& name) {
    for (const CommandRow& entry : commands())
        if (name == QLatin1String(entry.name)) return &entry;
    return nullptr;
}

// Whether args fit a pattern; a mismatch explained in problem.
bool fits(const QStringList& args, const char* pattern, QString& problem) {
    // Skipping empty parts makes the pattern "" mean no arguments, as 'snapshot' uses it.
    const QStringList kinds =
        QString::fromLatin1(pattern).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (kinds.size() != args.size()) {
        problem = QStringLiteral("takes %1 argument(s), got %2").arg(kinds.size()).arg(args.size());
        return false;
    }
    // The counts are equal from here on, so args[k] is in range. A 'w' matches none of the tests
    // below and accepts any word.
    for (int k = 0; k < kinds.size(); ++k) {
        const QString& kind = kinds[k];
        if (kind == QLatin1String("i") && !toInt(args[k])) {
            problem = QStringLiteral("'%1' is not an integer").arg(args[k]);
            return false;
        }
        if (kind == QLatin1String("c") && !toColor(args[k])) {
            problem = QStringLiteral("'%1' is not a colour RRGGBB").arg(args[k]);
            return false;
        }
        if (kind.startsWith(QLatin1Char('=')) && args[k] != kind.mid(1)) {
            problem = QStringLiteral("'%1' is not '%2'").arg(args[k], kind.mid(1));
            return false;
        }
    }
    return true;
}

// Checks a command's arguments; returns an empty string when they are right.
QString checkArgs(const CommandRow* entry, const Command& c) {
    if (!entry) return QStringLiteral("unknown command '%1'").arg(c.name);
    QString problem;
    // The first fitting pattern decides, and only then does the extra check run, so it can rely on
    // the argument types.
    for (const char* pattern : entry->patterns)
        if (fits(c.args, pattern, problem)) return entry->check ? entry->check(c) : QString();
    // With a single pattern the exact mismatch is useful, as in "'size' takes 2 argument(s), got
    // 1". With alternatives, problem holds only the last one's mismatch, so the accepted forms are
    // listed instead: "'brush' takes 'clear' or 'solid c'".
    if (entry->patterns.size() == 1) return QStringLiteral("'%1' %2").arg(c.name, problem);
    QStringList forms;
    for (const char* pattern : entry->patterns)
        forms << QString::fromLatin1(pattern).remove(QLatin1Char('='));
    return QStringLiteral("'%1' takes '%2'").arg(c.name, forms.join(QStringLiteral("' or '")));
}

} // namespace

bool CanvasScript::run(const QString& fileName, const QString& text, const DumpSink& dump,
                       QStringList& errors) {
    std::vector<std::pair<const CommandRow*, Command>> program;
    auto report = [&](int line, const QString& message) {
        errors << QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(message);
    };
    bool wellFormed = true;
    // Empty lines are kept in the split so that i + 1 remains the line number in the script.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        // Cuts at the first '#' wherever it stands, so no argument can contain one: "pen #FF0000
        // 2" is left as "pen".
        if (hash >= 0) line.truncate(hash);
        // simplified() turns tabs and a trailing carriage return into plain spaces or nothing, so
        // scripts with Windows line endings parse the same.
        const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        Command c{i + 1, words[0], words.mid(1)};
        const CommandRow* entry = findCommand(c.name);
        const QString problem = checkArgs(entry, c);
        if (!problem.isEmpty()) {
            report(c.line, problem);
            // Parsing goes on after a bad line so that one run reports them all.
            wellFormed = false;
        }
        // An unknown command is stored with a null entry, which is harmless only because the
        // return below keeps such a program from being executed.
        program.emplace_back(entry, std::move(c));
    }
    if (!wellFormed) return false;

    Machine machine;
    machine.dump = &dump;
    bool ok = true;
    // An error here does not stop the script: later commands still run on whatever state is there,
    // and the result is false.
    for (const auto& [entry, c] : program) {
        QString error;
        if (entry->needsBitmap && !machine.bitmap)
            error = QStringLiteral("'%1' needs a bitmap: use 'size' first").arg(c.name);
        else
            error = entry->run(machine, c);
        if (!error.isEmpty()) {
            report(c.line, error);
            ok = false;
        }
    }
    return ok;
}

bool CanvasScript::writePpm(const QString& path, const QImage& picture, QString& error) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = QStringLiteral("cannot write '%1': %2").arg(path, f.errorString());
        return false;
    }
    QByteArray data =
        QStringLiteral("P6\n%1 %2\n255\n").arg(picture.width()).arg(picture.height()).toLatin1();
    data.reserve(data.size() + picture.width() * picture.height() * 3);
    for (int y = 0; y < picture.height(); ++y) {
        // Reads each row as 32-bit pixels, so the picture must be in a format laid out that way,
        // such as Format_RGB32.
        const auto* row = reinterpret_cast<const Pixel*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: the low 24 bits 336699
            // are written as the bytes 33 66 99.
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

// Returns a null image for every failure: an unreadable file, a header that does not match, or too
// few pixel bytes.
QImage CanvasScript::readPpm(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    // Header: P6 <ws> W <ws> H <ws> 255 <one ws>
    QList<QByteArray> fields;
    qsizetype pos = 0;
    while (fields.size() < 4 && pos < all.size()) {
        while (pos < all.size() && std::isspace(static_cast<unsigned char>(all[pos])))
            ++pos;
        const qsizetype start = pos;
        while (pos < all.size() && !std::isspace(static_cast<unsigned char>(all[pos])))
            ++pos;
        fields << all.mid(start, pos - start);
    }
    // Steps over exactly one whitespace byte. Skipping more would eat pixel data, since a colour
    // byte may itself have the value of a space or newline.
    ++pos;
    if (fields.size() != 4 || fields[0] != "P6" || fields[3] != "255") return {};
    const int w = fields[1].toInt(), h = fields[2].toInt();
    // A size that is not a number converts to 0 and is refused here. The byte count is worked out
    // in qsizetype, and if the file ends right after the header the left side is negative, so that
    // fails too. Extra bytes after the pixels are ignored.
    if (w <= 0 || h <= 0 || all.size() - pos < qsizetype{w} * h * 3) return {};
    QImage img(w, h, QImage::Format_RGB32);
    const auto* p = reinterpret_cast<const unsigned char*>(all.constData() + pos);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Pixel*>(img.scanLine(y));
        // Each byte is widened to Pixel before its shift, and p advances three bytes per pixel
        // straight across row ends, as the file has no row padding.
        for (int x = 0; x < w; ++x, p += 3)
            row[x] = opaqueBit | Pixel{p[0]} << 16 | Pixel{p[1]} << 8 | p[2];
    }
    return img;
}
