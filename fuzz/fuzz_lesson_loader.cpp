// libFuzzer target: any bytes as a lesson file, and as one stroke's record. Crashes, sanitizer
// reports, time-outs and memory beyond the limit are findings (scripts/fuzz runs it).
//
// The first byte chooses: even, the rest is a stroke's record (StrokeCodec.h); odd, the rest is
// a whole file, written to a file of its own and read as the program opens a lesson
// (LessonFile.h), then every page's picture is decoded and drawn again when the page is small
// (a page of a real screen's size costs only time).

#include "LessonFile.h"
#include "StrokeCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

QGuiApplication* application() {
    static int argc = 1;
    static char name[] = "fuzz_lesson_loader";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 200000) return -1;
    application();
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    if (data[0] % 2 == 0) {
        const auto stroke = lesson::decodeStroke(bytes);
        if (!stroke) return 0;
        // What was read, written and read again, is what was read: the record's every field
        // comes back.
        const QByteArray written = lesson::encodeStroke(*stroke);
        const auto again = lesson::decodeStroke(written);
        if (!again || lesson::encodeStroke(*again) != written) __builtin_trap();
        return 0;
    }
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.tavrel"));
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 0;
    file.write(bytes);
    file.close();
    const lesson::LessonRead read = lesson::readLessonFile(path);
    if (read.status == lesson::LessonRead::Read)
        for (const lesson::LessonPage& page : read.lesson.pages)
            if (page.size().width() * page.size().height() <= 256 * 256)
                (void)lesson::pagePicture(page, read.lesson.format);
    return 0;
}
