/*
 * Writes a lesson into a store as rows and rebuilds one from them, trusting nothing it reads.
 * writeLesson puts bases, pages, strokes and values into one transaction. readLessonFile turns
 * away foreign and later files by their first bytes, then opens a store and passes it to
 * readLesson, which the recovery of a session's journal calls directly. readLesson goes through
 * bases, pages and strokes in that order, because each step looks up the rows of the one before by
 * id. Whatever does not check out refuses the whole lesson; a picture not written yet costs only a
 * line in problems.
 */
#include "LessonFile.h"

#include "LessonStore.h"
#include "StrokeCodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSqlQuery>
#include <map>

namespace lesson {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The range test relies on Screen being the first and Opened the last of PageKind. It has to pass
// before readLesson casts the number to the enum.
bool validKind(int kind) {
    return kind >= static_cast<int>(PageKind::Screen) && kind <= static_cast<int>(PageKind::Opened);
}

bool validSize(QSize s) {
    return s.width() >= 1 && s.height() >= 1 && s.width() <= largestPageSide &&
           s.height() <= largestPageSide;
}

// The size a PNG declares, read from its header alone.
QSize declaredSize(const QByteArray& png) {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Data that is no PNG gives an invalid size, which matches no valid page size, so the caller's
    // comparison refuses it as well.
    return reader.size();
}

LessonRead refused(LessonRead::Status status, const QString& message) {
    LessonRead r;
    r.status = status;
    r.error = message;
    return r;
}

QString laterVersion(const QString& path, qint64 schema) {
    return QCoreApplication::translate(
               "LessonFile",
               "The lesson \"%1\" was made by a later version of Tavrel白板 (lesson format %2; "
               "this one reads format %3 and older): update the program to open it")
        .arg(shown(path))
        .arg(schema)
        .arg(schemaVersion);
}

} // namespace

// Returns an empty string on success and the message otherwise. The rows become part of the file
// at the commit at the end, all of them together.
QString writeLesson(LessonStore& store, const Lesson& lesson) {
    if (!store.begin()) return store.error();
    auto failed = [&store] {
        // The message is taken before the rollback, which could put another in its place.
        QString e = store.error();
        store.rollback();
        return e;
    };
    // Row ids of the bases written so far, by address; the lesson holds the bases, so the
    // addresses stay good for the whole call. Ten pages on one frozen screen write its picture
    // once and name the same row ten times.
    std::map<const LessonBase*, qint64> written;
    for (std::size_t i = 0; i < lesson.pages.size(); ++i) {
        const LessonPage& p = lesson.pages[i];
        if (!p.base) return QCoreApplication::translate("LessonFile", "A page has no base");
        // Stays -1 for a plain base: such a page has no picture row, and its colour goes into the
        // page's own row.
        qint64 base = -1;
        if (!p.base->isPlain()) {
            const auto found = written.find(p.base.get());
            if (found != written.end()) {
                base = found->second;
            } else {
                // May compress the picture now if nobody asked for its PNG before. An empty result
                // here means that compressing failed, as plain bases do not get this far.
                const QByteArray png = p.base->encoded();
                if (png.isEmpty())
                    return QCoreApplication::translate("LessonFile", "Out of system resources");
                base = store.insertBase(p.base->size(), png);
                if (base < 0) return failed();
                written.emplace(p.base.get(), base);
            }
        }
        const qint64 page = store.insertPage(static_cast<int>(i), p.kind, p.base->size(), base,
                                             p.base->colour(), p.state, p.unsaved);
        if (page < 0) return failed();
        // The place in the list, 0, 1, 2 and so on, becomes the stroke's order; readLesson sorts
        // by it to get the same list back.
        for (std::size_t at = 0; at < p.strokes.size(); ++at)
            if (store.insertStroke(page, static_cast<double>(at), *p.strokes[at]) < 0)
                return failed();
    }
    if (!store.setValue(key::format, encodeFormat(lesson.format)) ||
        !store.setValue(key::settings, encodeSettings(lesson.settings)) ||
        !store.setValue(key::shownPage, lesson.shownPage))
        return failed();
    if (!store.commit()) return failed();
    return {};
}

// The checks go from cheap to costly, and SQLite sees the file only when its header has passed.
// The status tells the caller whether the file is foreign, too new or damaged.
LessonRead readLessonFile(const QString& path) {
    // The file's first 100 bytes are SQLite's header: its mark, then (big-endian) the schema's
    // version at 60 and the program's id at 68. A file that has them is a lesson, whatever
    // SQLite then finds in it: damaged, not foreign.
    const QFileInfo info(path);
    QFile file(path);
    if (!info.exists())
        return refused(LessonRead::NotALesson,
                       QCoreApplication::translate("LessonFile", "The file \"%1\" does not exist")
                           .arg(shown(path)));
    if (info.isDir())
        return refused(
            LessonRead::NotALesson,
            QCoreApplication::translate("LessonFile", "\"%1\" is a folder").arg(shown(path)));
    // Needs its own test because SQLite takes an empty file for a new, empty database.
    if (info.size() == 0)
        return refused(
            LessonRead::NotALesson,
            QCoreApplication::translate("LessonFile", "The file \"%1\" is empty").arg(shown(path)));
    if (!file.open(QIODevice::ReadOnly))
        return refused(
            LessonRead::NotALesson,
            QCoreApplication::translate("LessonFile", "Cannot open the lesson \"%1\": %2")
                .arg(shown(path), file.errorString()));
    const QByteArray header = file.read(100);
    file.close();
    auto bigEndian = [&header](int at) {
        // Each byte goes through an unsigned type, as a plain char of 0x80 or more could be
        // negative and spoil the bits above it. The first is widened to 64 bits before the shift,
        // so a set top bit does not make the sum negative. Bytes 0, 0, 1, 2 give 258.
        return static_cast<qint64>(static_cast<std::uint8_t>(header[at])) << 24 |
               static_cast<std::uint8_t>(header[at + 1]) << 16 |
               static_cast<std::uint8_t>(header[at + 2]) << 8 |
               static_cast<std::uint8_t>(header[at + 3]);
    };
    // The length is tested first, since bigEndian reads up to byte 71 without a check. The mark's
    // length of 16 is given because its last byte is a zero that belongs to it.
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)) ||
        bigEndian(68) != applicationId)
        return refused(LessonRead::NotALesson,
                       QCoreApplication::translate("LessonFile", "\"%1\" is not a lesson file")
                           .arg(shown(path)));
    // Tested before the store is opened, so a later format is reported as such and not as damage.
    if (bigEndian(60) > schemaVersion)
        return refused(LessonRead::Later, laterVersion(path, bigEndian(60)));
    LessonStore store(path, LessonStore::Mode::Read);
    if (!store.open())
        return refused(LessonRead::Damaged, QCoreApplication::translate(
                                                "LessonFile", "Cannot open the lesson \"%1\": %2")
                                                .arg(shown(path), store.error()));
    return readLesson(store, path);
}

// Repeats the tests for the program's id and the schema, since a caller with an open store has not
// been through readLessonFile. The lesson is filled in place inside the result.
LessonRead readLesson(LessonStore& store, const QString& path) {
    LessonRead result;
    auto refuse = [&](LessonRead::Status status, const QString& message) {
        result.status = status;
        result.error = message;
        // Drops whatever was read so far, so a refused result never carries half a lesson.
        result.lesson = Lesson();
        return result;
    };
    auto damaged = [&](const QString& why) {
        return refuse(LessonRead::Damaged,
                      QCoreApplication::translate("LessonFile", "The lesson \"%1\" is damaged: %2")
                          .arg(shown(path), why));
    };
    const QString notALesson =
        QCoreApplication::translate("LessonFile", "\"%1\" is not a lesson file").arg(shown(path));

    // What kind of file: SQLite's own error for another kind, then the marks of a lesson.
    auto id = store.run(QStringLiteral("PRAGMA application_id"));
    if (!id || !id->next()) return damaged(store.error());
    const qint64 application = id->value(0).toLongLong();
    auto version = store.run(QStringLiteral("PRAGMA user_version"));
    if (!version || !version->next()) return damaged(store.error());
    const qint64 schema = version->value(0).toLongLong();
    // A database whose user_version was never set has 0 there, so lesson formats count from 1.
    if (application != applicationId || schema < 1)
        return refuse(LessonRead::NotALesson, notALesson);
    if (schema > schemaVersion) return refuse(LessonRead::Later, laterVersion(path, schema));

    Lesson& lesson = result.lesson;
    // The lesson's values.
    auto values = store.run(QStringLiteral("SELECT key, value FROM lesson"));
    if (!values) return damaged(store.error());
    bool haveFormat = false;
    while (values->next()) {
        const QString name = values->value(0).toString();
        const QVariant value = values->value(1);
        // Keys not named here are passed over, such as the mark recoverSessions leaves in a
        // journal.
        if (name == QLatin1String(key::format)) {
            const auto f = decodeFormat(value.toByteArray());
            if (!f)
                return damaged(
                    QCoreApplication::translate("LessonFile", "its pixel format is not one"));
            lesson.format = *f;
            haveFormat = true;
        } else if (name == QLatin1String(key::settings)) {
            const auto s = decodeSettings(value.toByteArray());
            if (!s)
                return damaged(
                    QCoreApplication::translate("LessonFile", "its tool settings are not ones"));
            lesson.settings = *s;
        } else if (name == QLatin1String(key::shownPage)) {
            lesson.shownPage = value.toInt();
        }
    }
    if (!values->isActive()) return damaged(store.error());
    if (!haveFormat) lesson.format = PixelFormat::trueColour(); // a session not begun yet

    // The bases, kept compressed.
    std::map<qint64, BaseRef> bases;
    auto baseRows = store.run(QStringLiteral("SELECT id, width, height, png FROM bases"));
    if (!baseRows) return damaged(store.error());
    while (baseRows->next()) {
        const QSize size(baseRows->value(1).toInt(), baseRows->value(2).toInt());
        const QByteArray png = baseRows->value(3).toByteArray();
        if (!validSize(size))
            return damaged(
                QCoreApplication::translate("LessonFile", "a picture has no size a page can have"));
        // A picture the session's journal had not written yet: its pages stand on white.
        if (png.isEmpty()) {
            // The empty entry keeps the id known: a page naming it turns white, while a page
            // naming an id with no row at all makes the lesson damaged.
            bases.emplace(baseRows->value(0).toLongLong(), BaseRef());
            continue;
        }
        // Only the header is looked at, so opening a long lesson decodes no pictures. Damage
        // further inside shows later, as a null image from LessonBase::image().
        if (declaredSize(png) != size)
            return damaged(QCoreApplication::translate("LessonFile",
                                                       "a picture is not a picture of its size"));
        bases.emplace(baseRows->value(0).toLongLong(), LessonBase::compressed(png, size));
    }

    // The pages in order.
    std::map<qint64, std::size_t> pageAt; // row → place
    // The row id settles the order when two pages have the same position.
    auto pageRows = store.run(QStringLiteral("SELECT id, kind, width, height, base, colour, state, "
                                             "unsaved FROM pages ORDER BY position, id"));
    if (!pageRows) return damaged(store.error());
    std::vector<BaseRef> plains;
    while (pageRows->next()) {
        LessonPage page;
        const int kind = pageRows->value(1).toInt();
        const QSize size(pageRows->value(2).toInt(), pageRows->value(3).toInt());
        if (!validKind(kind) || !validSize(size))
            return damaged(QCoreApplication::translate("LessonFile", "a page is not one"));
        page.kind = static_cast<PageKind>(kind);
        // A NULL base marks a page of one plain colour; otherwise the picture has to exist and be
        // exactly as large as the page.
        if (!pageRows->value(4).isNull()) {
            const auto b = bases.find(pageRows->value(4).toLongLong());
            if (b == bases.end() || (b->second && b->second->size() != size))
                return damaged(
                    QCoreApplication::translate("LessonFile", "a page's picture is missing"));
            // The page is not in the list yet, so the list's size plus one is its number counted
            // from 1.
            if (!b->second)
                result.problems << QCoreApplication::translate(
                                       "LessonFile",
                                       "The picture under page %1 of \"%2\" was not written: "
                                       "the page is white")
                                       .arg(lesson.pages.size() + 1)
                                       .arg(shown(path));
            page.base = b->second ? b->second : LessonBase::plain(0xFFFFFFFF, size);
        } else {
            // Read as 64 bits so that the range test sees the stored number itself; narrowed
            // first, a value too large could pass as a colour.
            const qint64 colour = pageRows->value(5).toLongLong();
            if (colour < 0 || colour > 0xFFFFFF)
                return damaged(QCoreApplication::translate("LessonFile", "a page is not one"));
            const Pixel c = static_cast<Pixel>(colour) | opaqueBit;
            // Plain pages of one colour and size share one base. The list holds no two alike, so
            // the loop finds at most one match and needs no break.
            for (const BaseRef& b : plains)
                if (b->colour() == c && b->size() == size) page.base = b;
            if (!page.base) plains.push_back(page.base = LessonBase::plain(c, size));
        }
        const auto state = decodeState(pageRows->value(6).toByteArray());
        if (!state) return damaged(QCoreApplication::translate("LessonFile", "a page is not one"));
        page.state = *state;
        page.unsaved = pageRows->value(7).toInt() != 0;
        // Recorded before the page is added, when the list's size is still the place it will get.
        pageAt.emplace(pageRows->value(0).toLongLong(), lesson.pages.size());
        lesson.pages.push_back(std::move(page));
    }
    if (!pageRows->isActive()) return damaged(store.error());

    // The strokes, page by page in their order, with ids of this run.
    struct Read {
        std::size_t page;
        std::shared_ptr<Stroke> stroke;
    };
    // Strokes wait here until all of them have their new ids, as the erasures can be translated
    // only then.
    std::vector<Read> read;
    // As written → this run's, page by page: a page copied from another keeps its strokes' ids.
    std::map<std::pair<std::size_t, std::uint64_t>, std::uint64_t> newId;
    auto strokeRows =
        store.run(QStringLiteral("SELECT page, record FROM strokes ORDER BY page, ord, id"));
    if (!strokeRows) return damaged(store.error());
    while (strokeRows->next()) {
        const auto at = pageAt.find(strokeRows->value(0).toLongLong());
        if (at == pageAt.end())
            return damaged(
                QCoreApplication::translate("LessonFile", "a stroke belongs to no page"));
        auto stroke = decodeStroke(strokeRows->value(1).toByteArray());
        if (!stroke)
            return damaged(QCoreApplication::translate("LessonFile", "a stroke is not one"));
        const std::uint64_t fresh = newStrokeId();
        // The page is part of the key: stroke 7 on a page and stroke 7 on its copy get two
        // different new ids. The same id twice on one page is refused, because an erasure naming
        // it would have two meanings.
        if (!newId.emplace(std::pair(at->second, stroke->id), fresh).second)
            return damaged(QCoreApplication::translate("LessonFile", "two strokes have one id"));
        stroke->id = fresh;
        read.push_back({at->second, std::make_shared<Stroke>(std::move(*stroke))});
    }
    if (!strokeRows->isActive()) return damaged(store.error());
    for (Read& r : read) {
        // What an eraser took names the strokes by their new ids; a stroke not in the file
        // (nothing this program writes) is dropped from it.
        std::vector<Erasure> erased;
        for (const Erasure& e : r.stroke->erased) {
            // Looked up with the eraser's own page, so on a copied page it finds that page's
            // strokes and not those of the page it was copied from.
            const auto found = newId.find(std::pair(r.page, e.stroke));
            if (found != newId.end()) erased.push_back({found->second, e.placed});
        }
        r.stroke->erased = std::move(erased);
        // The strokes were read in order within each page, so adding them at the end restores each
        // page's list. The erasures are already final here, before the stroke is shared as
        // unchanging data.
        lesson.pages[r.page].strokes.push_back(std::move(r.stroke));
    }
    // A shown page out of range does not refuse the lesson; it falls back to the first, and a
    // lesson without pages has 0 too.
    if (lesson.shownPage < 0 || lesson.shownPage >= static_cast<int>(lesson.pages.size()))
        lesson.shownPage = 0;
    result.status = LessonRead::Read;
    return result;
}

} // namespace lesson
