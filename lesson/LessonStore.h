#pragma once
// The lesson file's tables (SQLite through Qt SQL's driver) and one connection to them.
//
// Schema 1 (PRAGMA user_version = 1; PRAGMA application_id marks the file as a lesson):
//   lesson(key, value)        the format of the pages' pixels, the tool settings, the page
//                             shown, the program that wrote it
//   bases(id, width, height, png)
//                             each picture under pages, written once and shared by every page
//                             on it (a PNG; NULL while the session's journal has not written it
//                             yet)
//   pages(id, position, kind, width, height, base, colour, state, unsaved)
//                             the pages in the order of position: a picture's base (base), or
//                             one plain colour (colour, base NULL); the canvas state the page
//                             was left in (StrokeCodec.h); drawn on since its last save
//   strokes(id, page, ord, record)
//                             each stroke's record (StrokeCodec.h), in the order of ord within
//                             its page (the page's list: what it shows now; undo history is the
//                             running program's only). A stroke put between two others takes
//                             an ord between theirs.
// There is no index: a lesson is read whole, and strokes are mostly appended, so a stroke's
// commit writes one page of the table (and one of the write-ahead log).
//
// A connection belongs to the thread that opened it (Qt SQL's rule); each has a name of its own
// and a driver of its own, and the SQLite driver's module is in memory only while a connection
// is open (SqliteModule.h): no query may outlive its store.

#include "DrawingSettings.h"
#include "Lesson.h"
#include "PixelFormat.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>

namespace lesson {

inline constexpr int schemaVersion = 1;
// "TvLs" as PRAGMA application_id: what tells a lesson from any other SQLite file.
inline constexpr std::int32_t applicationId = 0x54764C73;

// Keys of the lesson table.
namespace key {
inline constexpr char format[] = "format";
inline constexpr char settings[] = "settings";
inline constexpr char shownPage[] = "shown page";
inline constexpr char creator[] = "creator";
inline constexpr char recovered[] = "recovered"; // the session's journal: how far a start saved it
} // namespace key

QByteArray encodeFormat(const PixelFormat& format);
std::optional<PixelFormat> decodeFormat(const QByteArray& bytes);
QByteArray encodeSettings(const DrawingSettings& settings);
std::optional<DrawingSettings> decodeSettings(const QByteArray& bytes);

class LessonStore {
public:
    enum class Mode {
        Read,    // an existing file, never changed
        Session, // the session's journal: write-ahead log, every commit synced (FULL)
        Whole,   // a new file written once, then synced by its writer: no journal
    };
    LessonStore(const QString& path, Mode mode);
    ~LessonStore();
    LessonStore(const LessonStore&) = delete;
    LessonStore& operator=(const LessonStore&) = delete;

    // Opens the file (and, for Session and Whole, makes its tables when it has none); false
    // with error() when it cannot.
    bool open();
    const QString& error() const { return error_; }

    // A statement run now; false with error() when it fails.
    bool exec(const QString& sql);
    // A query prepared and run with the values bound in order.
    std::optional<QSqlQuery> run(const QString& sql, const QVariantList& values = {});
    bool begin();
    bool commit();
    void rollback();

    qint64 insertBase(QSize size, const QByteArray& png);
    bool setBasePng(qint64 base, const QByteArray& png);
    // A page at position: on a picture's base (its row), or on a plain colour (base < 0).
    qint64 insertPage(int position, PageKind kind, QSize size, qint64 base, Pixel colour,
                      const CanvasState& state, bool unsaved);
    // The stroke's row, or -1.
    qint64 insertStroke(qint64 page, double ord, const Stroke& stroke);
    bool setValue(const char* key, const QVariant& value);

    // What went wrong, as the system or SQLite says it.
    QString lastError(const QSqlQuery& query) const;

private:
    bool makeTables();

    QString connection_;
    QString path_;
    Mode mode_;
    QSqlDatabase db_;
    bool ownDriver_ = false; // the driver is the module's (SqliteModule.h)
    QString error_;
};

} // namespace lesson
