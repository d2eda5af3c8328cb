/*
 * Keeps each page as two PNG files: the picture under the drawing, and the XOR of that picture
 * with the drawn one, cut to the box that changed. Callers write the under picture with
 * writeUnder, then pass the result of difference to writeDrawing; readPage applies the XOR again
 * to get the drawn picture back. Neither file is enough alone, so listPages accepts only complete
 * pairs and reports the rest as problems. The difference carries the full size, the box's position
 * and the pixel format as PNG texts, without which it cannot be placed.
 */
#include "KeptPages.h"

#include "PngFile.h"
#include "SafeFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstring>
#include <map>

namespace kept {

namespace {

// Only the colour counts: the top byte of a 32-bit pixel carries none.
constexpr QRgb colourBits = 0x00FFFFFF;

// Text keys inside the drawing's PNG. The reading side looks for exactly these, so renaming one
// makes pages already on the disk count as damaged.
const char sizeKey[] = "tavrel-size";
const char atKey[] = "tavrel-at";
const char formatKey[] = "tavrel-format";

// At least three digits: 7 gives page-007.png and 1000 gives page-1000.png. pageIndexIn must go on
// accepting whatever these two functions produce.
QString drawingName(int index) {
    return QStringLiteral("page-%1.png").arg(index, 3, 10, QLatin1Char('0'));
}
QString underName(int index) {
    return QStringLiteral("page-%1-under.png").arg(index, 3, 10, QLatin1Char('0'));
}

// Made whole in memory (a full disk then fails once, at the file's write), written under a
// temporary name, synced, renamed over the old file, and the folder synced (SafeFile.h).
Written writePng(const QString& folder, const QString& name, const QImage& image) {
    if (!QDir().mkpath(folder))
        return {QCoreApplication::translate("KeptPages", "Cannot make the folder \"%1\"")
                    .arg(QDir::toNativeSeparators(folder))};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(png::compression); // zlib's fastest: this runs every few seconds
    if (!writer.write(image))
        return {QCoreApplication::translate("KeptPages", "Not enough memory")};
    safefile::TemporaryFile file(folder);
    if (!file.isOpen() || !file.writeAndSync(bytes)) return {safefile::describe(file.error())};
    if (const int error = file.nameReplacing(QDir(folder).filePath(name)); error != 0)
        return {safefile::describe(error)};
    // Success is an empty problem text, with the number of bytes written.
    return {{}, bytes.size()};
}

// Both 32-bit formats can be read as QRgb, so they pass through unconverted; a top byte that
// differs between them is masked off later by colourBits.
QImage asRgb32(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
               ? image
               : image.convertToFormat(QImage::Format_RGB32);
}

// The box of pixels whose colours differ (empty when none do).
QRect differingBox(const QImage& a, const QImage& b) {
    // Needs two 32-bit images of one size, which difference() ensures. The starting values lose to
    // any real column, and top stays -1 until a row differs. Differences at (5, 2) and (3, 7) give
    // left 3, top 2, right 5, bottom 7: a box 3 wide and 6 high.
    int top = -1, bottom = -1, left = a.width(), right = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (std::memcmp(pa, pb, sizeof(QRgb) * static_cast<std::size_t>(a.width())) == 0)
            continue; // the common case: a row no stroke touched
        int x0 = 0;
        while (x0 < a.width() && ((pa[x0] ^ pb[x0]) & colourBits) == 0)
            ++x0;
        // The rows' bytes differed only in the top byte, so no colour changed.
        if (x0 == a.width()) continue;
        int x1 = a.width() - 1;
        // Needs no lower bound: it stops at x0 at the latest, where a difference is known to be.
        while (((pa[x1] ^ pb[x1]) & colourBits) == 0)
            --x1;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    if (top < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Each pixel of box: the colour bits of a XOR b, top byte opaque.
QImage xorOf(const QImage& a, const QImage& b, const QRect& box) {
    QImage out(box.size(), QImage::Format_RGB32);
    if (out.isNull()) return out;
    for (int y = 0; y < box.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(box.y() + y)) + box.x();
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(box.y() + y)) + box.x();
        auto* po = reinterpret_cast<QRgb*>(out.scanLine(y));
        // XOR undoes itself: FF0000 drawn over FFFFFF is kept as 00FFFF, and 00FFFF XOR FFFFFF is
        // FF0000 again. Pixels that did not change become black.
        for (int x = 0; x < box.width(); ++x)
            po[x] = ((pa[x] ^ pb[x]) & colourBits) | 0xFF000000u;
    }
    return out;
}

// Exactly two numbers with one space between: "640 480" passes, while a second space makes three
// parts and fails. a and b may already be changed when the result is false.
bool parsePair(const QString& text, int& a, int& b) {
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2) return false;
    bool okA = false, okB = false;
    a = parts[0].toInt(&okA);
    b = parts[1].toInt(&okB);
    return okA && okB;
}

// The reader belongs to the caller, so that its errorString() can still be asked after a failed
// read.
QImage readPng(const QString& path, QImageReader& reader) {
    reader.setFileName(path);
    reader.setFormat("png");
    return reader.read();
}

} // namespace

QString pagesFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG_STATE_HOME counts only as an absolute path; a relative one is ignored.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/tavrel/pages/");
}

// Beside the pages folder, not in it, so that setAside and removeAll leave the lock file where it
// is and listPages does not report it. The parent folder must already exist, because cdUp() does
// not move to a missing one.
QString lockPath(const QString& folder) {
    QDir parent(folder);
    parent.cdUp();
    return parent.filePath(QStringLiteral("pages.lock"));
}

Written writeUnder(const QString& folder, int index, const QImage& under) {
    return writePng(folder, underName(index), asRgb32(under));
}

// Null when the sizes differ, when there is no picture or when memory runs out. For a 1920 x 1080
// page changed from (300, 200) on, the texts are "1920 1080" and "300 200".
QImage difference(const QImage& under, const QImage& drawing, const PixelFormat& format) {
    const QImage a = asRgb32(drawing), b = asRgb32(under);
    if (a.size() != b.size() || a.isNull()) return {};
    QRect box = differingBox(a, b);
    // An image cannot have zero size, and the texts need one to travel in.
    if (box.isEmpty()) box = QRect(0, 0, 1, 1); // nothing differs: one pixel with no change
    QImage diff = xorOf(a, b, box);
    if (diff.isNull()) return {};
    diff.setText(QLatin1String(sizeKey), QStringLiteral("%1 %2").arg(a.width()).arg(a.height()));
    diff.setText(QLatin1String(atKey), QStringLiteral("%1 %2").arg(box.x()).arg(box.y()));
    diff.setText(QLatin1String(formatKey), formatText(format));
    return diff;
}

Written writeDrawing(const QString& folder, int index, const QImage& difference) {
    // Answered before the disk is touched, so a drawing kept earlier under this index stays as it
    // was.
    if (difference.isNull()) return {QCoreApplication::translate("KeptPages", "Not enough memory")};
    return writePng(folder, drawingName(index), difference);
}

void removePage(const QString& folder, int index) {
    QDir dir(folder);
    dir.remove(drawingName(index)); // the drawing first: an orphaned under is skipped alone
    dir.remove(underName(index));
    safefile::syncFolder(folder);
}

// The folder's own entry goes too, and that entry lives in the parent, so the parent is what gets
// synced.
void removeAll(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir parent(folder);
    parent.cdUp();
    safefile::syncFolder(parent.path());
}

namespace {
// The page's index in a name "page-NNN" + ending, NNN three digits or more; -1 for another name.
// Plain string work: a regular expression would bring PCRE2's code into every start.
int pageIndexIn(const QString& name, QLatin1String ending) {
    const QLatin1String start("page-");
    if (!name.startsWith(start) || !name.endsWith(ending)) return -1;
    // In "page-under.png" the start and the longer ending share a hyphen and the length comes out
    // as -1; mid() then takes the whole rest, which the digit test below refuses.
    const QStringView digits =
        QStringView(name).mid(start.size(), name.size() - start.size() - ending.size());
    if (digits.size() < 3) return -1;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    // Digits alone can still be too large for an int; such a name counts as no page.
    bool ok = false;
    const int index = digits.toInt(&ok);
    return ok ? index : -1;
}
} // namespace

Listing listPages(const QString& folder) {
    Listing listing;
    const QDir dir(folder);
    if (!dir.exists()) return listing;
    // Ordered by number, so the indices come out ascending even where names would not: page-1000
    // sorts before page-999 as text.
    std::map<int, bool> unders, drawings; // index → found with its partner
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (const int under = pageIndexIn(name, QLatin1String("-under.png")); under >= 0)
            unders[under] = false;
        else if (const int drawing = pageIndexIn(name, QLatin1String(".png")); drawing >= 0)
            drawings[drawing] = false;
        else
            listing.problems << QCoreApplication::translate("KeptPages",
                                                            "%1: half-written, skipped")
                                    .arg(dir.filePath(name));
    }
    // Marks the under picture of each drawing as used; those still unmarked afterwards have no
    // drawing and are reported by the last loop.
    for (auto& [index, paired] : drawings) {
        const auto under = unders.find(index);
        if (under == unders.end()) {
            listing.problems << QStringLiteral("%1: %2").arg(
                dir.filePath(drawingName(index)),
                QCoreApplication::translate("KeptPages",
                                            "the picture under the drawing is missing, skipped"));
            continue;
        }
        under->second = true;
        listing.indices.push_back(index);
    }
    for (const auto& [index, used] : unders)
        if (!used)
            listing.problems << QCoreApplication::translate("KeptPages",
                                                            "%1: no drawing over it, skipped")
                                    .arg(dir.filePath(underName(index)));
    return listing;
}

// Reads the difference first, since its texts say what size the under picture must have, then
// applies it to that picture in memory. Damaged and NoMemory are kept apart because a page that
// failed for want of memory may be read well later.
PageRead readPage(const QString& folder, int index) {
    const QDir dir(folder);
    const QString path = dir.filePath(drawingName(index));
    auto damaged = [&](const QString& why) {
        return PageRead{PageRead::Damaged, {}, QStringLiteral("%1: %2").arg(path, why)};
    };
    QImageReader diffReader, underReader;
    const QImage diff = readPng(path, diffReader);
    if (diff.isNull())
        return damaged(QCoreApplication::translate("KeptPages", "damaged (%1), skipped")
                           .arg(diffReader.errorString()));
    int width = 0, height = 0, x = 0, y = 0;
    PixelFormat format;
    // The box must lie inside the stated size, and the under picture must have that size (checked
    // below); together they keep the XOR loop within the picture's rows. At a width of 800, a
    // difference 150 wide placed at x = 700 would end at 850 and is refused.
    if (!parsePair(diff.text(QLatin1String(sizeKey)), width, height) ||
        !parsePair(diff.text(QLatin1String(atKey)), x, y) ||
        !parseFormat(diff.text(QLatin1String(formatKey)), format) ||
        !QRect(0, 0, width, height).contains(QRect(QPoint(x, y), diff.size())))
        return damaged(QCoreApplication::translate(
            "KeptPages", "damaged (its description is missing or wrong), skipped"));
    QImage picture = readPng(dir.filePath(underName(index)), underReader);
    if (picture.isNull())
        return damaged(QCoreApplication::translate(
                           "KeptPages", "the picture under the drawing is damaged (%1), skipped")
                           .arg(underReader.errorString()));
    if (picture.size() != QSize(width, height))
        return damaged(QCoreApplication::translate(
            "KeptPages", "the picture under the drawing has another size, skipped"));
    // One 32-bit layout for both, so the loop can take their rows as QRgb whatever format the PNG
    // reader chose.
    picture = picture.convertToFormat(QImage::Format_RGB32);
    const QImage d = diff.convertToFormat(QImage::Format_RGB32);
    if (picture.isNull() || d.isNull()) // the files are kept for a later try
        return {
            PageRead::NoMemory, {}, QCoreApplication::translate("KeptPages", "Not enough memory")};
    // Only the box is visited; outside it the under picture already is the drawn one.
    for (int row = 0; row < d.height(); ++row) {
        const auto* pd = reinterpret_cast<const QRgb*>(d.constScanLine(row));
        auto* pp = reinterpret_cast<QRgb*>(picture.scanLine(y + row)) + x;
        for (int col = 0; col < d.width(); ++col)
            pp[col] = ((pp[col] ^ pd[col]) & colourBits) | 0xFF000000u;
    }
    return {PageRead::Read, {index, picture, format}, {}};
}

// One unreadable page does not stop the others: its problem joins those from the listing and the
// loop goes on.
Found readPages(const QString& folder) {
    const Listing listing = listPages(folder);
    Found found{{}, listing.problems};
    for (int index : listing.indices) {
        PageRead read = readPage(folder, index);
        if (read.status == PageRead::Read)
            found.pages.push_back(std::move(read.page));
        else
            found.problems << read.problem;
    }
    return found;
}

// Renames the folder within its parent, so no page is copied. Returns the new path, ending in a
// slash like pagesFolder(), or an empty string when there is no folder or the rename failed.
QString setAside(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) return {};
    QDir parent(folder);
    parent.cdUp();
    // Named by the time, so that folders set aside sort by age.
    const QString name = QStringLiteral("waiting-") + QDateTime::currentDateTimeUtc().toString(
                                                          QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    if (!parent.rename(dir.dirName(), name)) return {};
    safefile::syncFolder(parent.path());
    return parent.filePath(name) + QLatin1Char('/');
}

// Sorted by name, which for the fixed-width times setAside writes means the oldest first.
QStringList waitingFolders(const QString& folder) {
    QDir parent(folder);
    parent.cdUp();
    QStringList folders;
    // Picked by hand: a name filter would be a regular expression.
    for (const QString& name : parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (name.startsWith(QLatin1String("waiting-")))
            folders << parent.filePath(name) + QLatin1Char('/');
    return folders;
}

// Five fields between semicolons: the bits, three masks in hexadecimal and the palette, itself
// split by commas. The usual 32-bit masks without a palette give "32;ff0000;ff00;ff;", where the
// last semicolon keeps the empty fifth field that parseFormat counts.
QString formatText(const PixelFormat& format) {
    QStringList parts{QString::number(format.bitsPerPixel)};
    for (std::uint32_t mask : {format.redMask, format.greenMask, format.blueMask})
        parts << QString::number(mask, 16);
    QStringList palette;
    for (QRgb entry : format.palette)
        palette << QString::number(entry, 16);
    parts << palette.join(QLatin1Char(','));
    return parts.join(QLatin1Char(';'));
}

// Reads what formatText writes. Everything goes into a local f first, so the caller's format is
// unchanged unless the whole text is valid.
bool parseFormat(const QString& text, PixelFormat& format) {
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 5) return false;
    PixelFormat f;
    bool ok = false;
    f.bitsPerPixel = parts[0].toInt(&ok);
    if (!ok || f.bitsPerPixel <= 0 || f.bitsPerPixel > 32) return false;
    std::uint32_t* masks[] = {&f.redMask, &f.greenMask, &f.blueMask};
    for (int i = 0; i < 3; ++i) {
        *masks[i] = parts[i + 1].toUInt(&ok, 16);
        if (!ok) return false;
    }
    // Splitting an empty text would give one empty entry, which is no number, so a format without
    // a palette has to skip the loop.
    if (!parts[4].isEmpty())
        for (const QString& entry : parts[4].split(QLatin1Char(','))) {
            f.palette << entry.toUInt(&ok, 16);
            if (!ok) return false;
        }
    // 256 entries are as many as an 8-bit pixel can name.
    if (f.palette.size() > 256) return false;
    format = f;
    return true;
}

} // namespace kept
