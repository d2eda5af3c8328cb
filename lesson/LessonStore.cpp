/*
 * Keeps one SQLite connection to a lesson file and writes bases, pages, strokes and named values
 * as rows. Callers need a successful open() first: it picks the driver, sets the connection up for
 * its mode and makes the tables in a new file. The inserts go through run(), which binds their
 * values, and fixed statements through exec(); both leave the reason for a failure in error_. No
 * insert starts a transaction, so the caller groups them with begin() and commit(). The format and
 * settings codecs need no connection.
 */
#include "LessonStore.h"

#include "SafeFile.h"
#include "SqliteModule.h"
#include "StrokeCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <atomic>
#include <cerrno>
#include <sys/statvfs.h>

namespace lesson {

namespace {

// SQLite's primary result codes (sqlite3.h); Qt hands on the code, in decimal.
constexpr int sqliteIoError = 10, sqliteFull = 13, sqliteCannotOpen = 14;

// What the user is told. SQLite reports a disk that fills while it makes its log or its shared
// memory file as an I/O error, or a file it cannot open; where the disk has next to nothing
// left, that is the reason.
QString describe(const QSqlError& e, const QString& path) {
    const int code = e.nativeErrorCode().toInt() & 0xFF; // an extended code holds the primary
    if (code == sqliteFull) return safefile::describe(ENOSPC);
    if (code == sqliteIoError || code == sqliteCannotOpen) {
        struct statvfs disk {};
        constexpr unsigned long long nearlyNothing = 1024ULL * 1024;
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        // f_bavail counts blocks of f_frsize bytes, widened before the product so that it cannot
        // overflow a narrower type. With 4096-byte blocks, 200 free ones are 819200 bytes, under
        // the limit of 1048576, and the disk is called full; 256 blocks are exactly the limit and
        // are not.
        if (::statvfs(folder.constData(), &disk) == 0 &&
            static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < nearlyNothing)
            return safefile::describe(ENOSPC);
    }
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

// Qt keeps connections by name for the whole process, and adding a name again replaces the
// connection that had it. The counter is atomic so that stores made on different threads still get
// different names.
QString newConnectionName() {
    static std::atomic<int> next{0};
    return QStringLiteral("tavrel-lesson-%1").arg(next++);
}

// The integer primary keys are SQLite's row ids, which is why the inserts can return
// lastInsertId() as the id. The value column has no type, so it keeps text, numbers and blobs as
// they were bound.
const char* const tables[] = {
    "CREATE TABLE lesson(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
    "CREATE TABLE bases(id INTEGER PRIMARY KEY, width INTEGER NOT NULL, height INTEGER NOT NULL, "
    "png BLOB)",
    "CREATE TABLE pages(id INTEGER PRIMARY KEY, position INTEGER NOT NULL, kind INTEGER NOT NULL, "
    "width INTEGER NOT NULL, height INTEGER NOT NULL, base INTEGER, colour INTEGER, "
    "state BLOB NOT NULL, unsaved INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE strokes(id INTEGER PRIMARY KEY, page INTEGER NOT NULL, ord REAL NOT NULL, "
    "record BLOB NOT NULL)",
};

} // namespace

// The order of the fields is the format: decodeFormat reads them back in the same order, with the
// palette's length before its colours. A change here needs the same change there.
QByteArray encodeFormat(const PixelFormat& f) {
    ByteWriter w;
    w.signedNumber(f.bitsPerPixel);
    w.unsignedNumber(f.redMask);
    w.unsignedNumber(f.greenMask);
    w.unsignedNumber(f.blueMask);
    w.unsignedNumber(static_cast<std::uint64_t>(f.palette.size()));
    for (QRgb c : f.palette)
        w.unsignedNumber(c);
    return w.bytes();
}

std::optional<PixelFormat> decodeFormat(const QByteArray& bytes) {
    ByteReader r(bytes);
    PixelFormat f;
    f.bitsPerPixel = r.intIn(1, 32);
    // Numbers are read as 64 bits and refused above 32 before they are narrowed; otherwise
    // 0x1000000FF would pass as 0xFF.
    auto mask = [&r] {
        const std::uint64_t m = r.unsignedNumber();
        if (m > 0xFFFFFFFFu) r.fail();
        return static_cast<std::uint32_t>(m);
    };
    f.redMask = mask();
    f.greenMask = mask();
    f.blueMask = mask();
    const std::size_t colours = r.count(1);
    if (colours > 256) r.fail();
    for (std::size_t i = 0; i < colours && r.ok(); ++i)
        f.palette.append(mask());
    // Bytes left over are refused too, since they mean the blob was not written by encodeFormat as
    // it stands.
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return f;
}

QByteArray encodeSettings(const DrawingSettings& s) {
    ByteWriter w;
    w.signedNumber(static_cast<int>(s.tool));
    w.signedNumber(s.thickness);
    writeFont(w, s.labelFont);
    return w.bytes();
}

// Both numbers are checked before use, as they come from a file: tools count from 1 to the size of
// toolTable, and a thickness is an index into PenWidths whose entry 0 is not accepted.
std::optional<DrawingSettings> decodeSettings(const QByteArray& bytes) {
    ByteReader r(bytes);
    DrawingSettings s;
    s.tool = static_cast<Tool>(r.intIn(1, static_cast<int>(toolTable.size())));
    s.thickness = r.intIn(1, static_cast<int>(PenWidths.size()) - 1);
    s.labelFont = readFont(r);
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return s;
}

LessonStore::LessonStore(const QString& path, Mode mode)
    : connection_(newConnectionName()), path_(path), mode_(mode) {}

// The order matters: Qt wants no handle in use when a connection is removed, so db_ is closed and
// emptied first. Removing the connection deletes the driver, and only then may the module be told
// that it is gone.
LessonStore::~LessonStore() {
    if (db_.isValid()) {
        db_.close();
        db_ = QSqlDatabase();
    }
    if (QSqlDatabase::contains(connection_)) QSqlDatabase::removeDatabase(connection_);
    if (ownDriver_) sqliteModule::driverGone(); // deleted with the connection
}

bool LessonStore::open() {
    QSqlDriver* driver = sqliteModule::newDriver();
    ownDriver_ = driver != nullptr;
    // Without the module of its own, the driver Qt's plugin search finds (kept for the run).
    db_ = driver ? QSqlDatabase::addDatabase(driver, connection_)
                 : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    if (!db_.isValid()) {
        error_ = QStringLiteral("Qt's SQLite driver (libqt6sql6-sqlite) is not installed");
        return false;
    }
    db_.setDatabaseName(path_);
    // A busy file (another connection's write in progress) is waited for a moment, never for
    // long: a lesson is this program's own.
    db_.setConnectOptions(mode_ == Mode::Read
                              ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000")
                              : QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db_.open()) {
        error_ = describe(db_.lastError(), path_);
        return false;
    }
    // Reading stops here, before the version check, so that a file without tables never gets them
    // in this mode. The schema is left for the reader to check.
    if (mode_ == Mode::Read) return exec(QStringLiteral("PRAGMA query_only = 1"));
    if (mode_ == Mode::Session) {
        // The write-ahead log, every commit synced to the disk: a commit survives a kill and a
        // power loss.
        if (!exec(QStringLiteral("PRAGMA journal_mode = WAL")) ||
            !exec(QStringLiteral("PRAGMA synchronous = FULL")))
            return false;
    } else {
        // A new file nobody else sees until its writer has synced and named it: no journal.
        if (!exec(QStringLiteral("PRAGMA journal_mode = OFF")) ||
            !exec(QStringLiteral("PRAGMA synchronous = OFF")))
            return false;
    }
    auto version = run(QStringLiteral("PRAGMA user_version"));
    if (!version || !version->next()) return false;
    if (version->value(0).toInt() != 0) return true; // made before: the session's own file
    return makeTables();
}

bool LessonStore::makeTables() {
    if (!begin()) return false;
    for (const char* sql : tables)
        if (!exec(QString::fromLatin1(sql))) {
            rollback();
            return false;
        }
    if (!exec(QStringLiteral("PRAGMA application_id = %1").arg(applicationId)) ||
        !exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion)) ||
        !setValue(key::creator, QStringLiteral("Tavrel白板")) || !commit()) {
        rollback();
        return false;
    }
    return true;
}

bool LessonStore::exec(const QString& sql) {
    QSqlQuery q(db_);
    if (q.exec(sql)) return true;
    error_ = lastError(q);
    return false;
}

// An empty optional means the statement failed, not that it found nothing: a query without rows
// still comes back, and the caller learns that from next().
std::optional<QSqlQuery> LessonStore::run(const QString& sql, const QVariantList& values) {
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        error_ = lastError(q);
        return std::nullopt;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        error_ = lastError(q);
        return std::nullopt;
    }
    return q;
}

// IMMEDIATE takes the write lock at once, so another writer is waited for here, up to the busy
// timeout, and not at the first insert halfway through.
bool LessonStore::begin() {
    return exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool LessonStore::commit() {
    return exec(QStringLiteral("COMMIT"));
}

// Uses a query of its own and not exec(), so that error_ keeps the failure that led here.
void LessonStore::rollback() {
    QSqlQuery q(db_);
    q.exec(QStringLiteral("ROLLBACK"));
}

// An empty picture is stored as NULL, which setBasePng can fill in later under the id returned
// here; -1 means failure.
qint64 LessonStore::insertBase(QSize size, const QByteArray& png) {
    const auto q = run(QStringLiteral("INSERT INTO bases(width, height, png) VALUES (?, ?, ?)"),
                       {size.width(), size.height(),
                        png.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : png});
    return q ? q->lastInsertId().toLongLong() : -1;
}

// True says that the statement ran; an id without a row changes nothing and is still true.
bool LessonStore::setBasePng(qint64 base, const QByteArray& png) {
    return run(QStringLiteral("UPDATE bases SET png = ? WHERE id = ?"), {png, base}).has_value();
}

// Exactly one of base and colour is stored and the other is NULL. The colour loses its top byte:
// 0xFFFFFFFF is kept as 0xFFFFFF.
qint64 LessonStore::insertPage(int position, PageKind kind, QSize size, qint64 base, Pixel colour,
                               const CanvasState& state, bool unsaved) {
    const auto q = run(
        QStringLiteral("INSERT INTO pages(position, kind, width, height, base, "
                       "colour, state, unsaved) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {position, static_cast<int>(kind), size.width(), size.height(),
         base < 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(base),
         base < 0 ? QVariant(qint64(colour & 0xFFFFFF)) : QVariant(QMetaType(QMetaType::LongLong)),
         encodeState(state), unsaved ? 1 : 0});
    return q ? q->lastInsertId().toLongLong() : -1;
}

// The table has no rule tying page to a row of pages or keeping ord unique, so the caller must
// pass the id insertPage returned and an ord that fits the page's order.
qint64 LessonStore::insertStroke(qint64 page, double ord, const Stroke& stroke) {
    const auto q = run(QStringLiteral("INSERT INTO strokes(page, ord, record) VALUES (?, ?, ?)"),
                       {page, ord, encodeStroke(stroke)});
    return q ? q->lastInsertId().toLongLong() : -1;
}

bool LessonStore::setValue(const char* name, const QVariant& value) {
    return run(QStringLiteral("INSERT OR REPLACE INTO lesson(key, value) VALUES (?, ?)"),
               {QString::fromLatin1(name), value})
        .has_value();
}

QString LessonStore::lastError(const QSqlQuery& query) const {
    return describe(query.lastError(), path_);
}

} // namespace lesson
