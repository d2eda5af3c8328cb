// The program's texts in the user's language. The language is read once per process, so each
// locale of the table runs in processes of its own: the program itself (--help, --version),
// and this test started again with --texts, which installs the translations as the program
// does and prints the texts of an error box, the options menu, the note and Qt's own buttons.
// Under C and English the texts the program always had stay byte for byte.

#include "BoardView.h"
#include "CommandLine.h"
#include "ErrorBox.h"
#include "FakeWindowSystem.h"
#include "FixedPictureCapture.h"
#include "NumberedPictures.h"
#include "Translations.h"
#include "UnitMain.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

namespace {
// One text per line: "name<TAB>text", newlines in a text written as "\n".
void print(const char* name, QString text) {
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    std::printf("%s\t%s\n", name, text.toUtf8().constData());
}

// The texts the program shows, in the language of the running process's locale.
int printTexts(int argc, char** argv) {
    QApplication app(argc, argv);
    const ProgramTranslations translations;
    QTemporaryDir dir;
    // A folder that cannot be: its parent is a file.
    QFile file(dir.filePath(QStringLiteral("file")));
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.close();
    const QImage picture(8, 8, QImage::Format_RGB32);
    const QString notFolder = dir.filePath(QStringLiteral("file/pictures"));
    print("folder", notFolder);
    print("system", QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    print("cannot-create",
          errorBoxText(saveNextPicture(notFolder, &picture, PixelFormat::trueColour()).message));
    SaveHooks failingWrite;
    failingWrite.write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    print("stream", errorBoxText(saveNextPicture(dir.path(), &picture, PixelFormat::trueColour(),
                                                 failingWrite)
                                     .message));

    TfrmMain form(std::make_unique<FixedPictureCapture>(QImage(1920, 1080, QImage::Format_RGB32)),
                  std::make_unique<FakeWindowSystem>());
    form.show();
    QMenu menu;
    form.fillOptionsMenu(menu);
    QStringList entries;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator()) entries << a->text();
    print("menu", entries.join(QLatin1Char('|')));

    // The note of a first Esc over an unsaved drawing.
    form.startButton()->click();
    if (!QTest::qWaitFor([&form] { return form.settled(); }, 5000)) return 1; // answered later
    QWidget* view = form.boardView();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseMove(view, QPoint(180, 340));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(250, 340));
    form.toggleWhiteboardMode();
    const auto* note = view->findChild<QLabel*>(QStringLiteral("note"));
    print("note", note ? note->text() : QString());
    print("start", form.startButton()->text()); // the toolbar's own, in every language

    const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    print("qt-cancel", buttons.button(QDialogButtonBox::Cancel)->text());
    return 0;
}

struct Run {
    QString out;
    int status;
};

Run run(const QString& program, const QStringList& arguments, const QStringList& env) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        e.remove(QLatin1String(v));
    for (const QString& kv : env)
        e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(e);
    p.start(program, arguments);
    p.waitForFinished(60000);
    return {QString::fromUtf8(p.readAllStandardOutput()), p.exitCode()};
}
} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void textsFollowTheLocale_data();
    void textsFollowTheLocale();
};

void TranslationsTest::textsFollowTheLocale_data() {
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QString>("lang"); // the texts' language: en, zh_CN or zh_TW
    QTest::newRow("C") << QStringList{"LANG=C"} << "en";
    QTest::newRow("nothing set") << QStringList{} << "en";
    QTest::newRow("C.UTF-8") << QStringList{"LANG=C.UTF-8"} << "en";
    QTest::newRow("en_US") << QStringList{"LANG=en_US.UTF-8"} << "en";
    QTest::newRow("de_DE: no German, English") << QStringList{"LANG=de_DE.UTF-8"} << "en";
    QTest::newRow("zh_CN") << QStringList{"LANG=zh_CN.UTF-8"} << "zh_CN";
    QTest::newRow("zh_TW: traditional characters") << QStringList{"LANG=zh_TW.UTF-8"} << "zh_TW";
    QTest::newRow("zh_CN in LC_MESSAGES")
        << QStringList{"LANG=en_US.UTF-8", "LC_MESSAGES=zh_CN.UTF-8"} << "zh_CN";
    QTest::newRow("LANGUAGE before LANG")
        << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=zh_CN:en"} << "zh_CN";
    QTest::newRow("LC_ALL over LANG")
        << QStringList{"LANG=zh_CN.UTF-8", "LC_ALL=en_US.UTF-8"} << "en";
}

void TranslationsTest::textsFollowTheLocale() {
    QFETCH(QStringList, env);
    QFETCH(QString, lang);
    const bool chinese = lang != QLatin1String("en");
    const bool traditional = lang == QLatin1String("zh_TW");
    // The same text in simplified or traditional characters.
    const auto zh = [traditional](const char* simplified, const char* traditionalText) {
        return QString::fromUtf8(traditional ? traditionalText : simplified);
    };

    // --help and --version of the program.
    const QString program = QStringLiteral(BUILD_DIR "/tavrel-whiteboard");
    const Run help = run(program, {QStringLiteral("--help")}, env);
    QCOMPARE(help.status, 0);
    const QStringList lines = help.out.split(QLatin1Char('\n'));
    if (chinese) {
        QCOMPARE(lines.at(0),
                 zh("用法：tavrel-whiteboard [选项]", "用法：tavrel-whiteboard [選項]"));
        QVERIFY(lines.contains(
            zh("  Ctrl+Z                撤销上一笔", "  Ctrl+Z                復原上一筆")));
    } else {
        // As it always was: the text as written, untranslated.
        QCOMPARE(help.out, helpText());
        QCOMPARE(lines.at(0), QStringLiteral("Usage: tavrel-whiteboard [OPTION]"));
        QVERIFY(lines.contains(QStringLiteral("  Ctrl+Z                undo the last stroke")));
    }
    const Run version = run(program, {QStringLiteral("--version")}, env);
    QCOMPARE(version.out, QStringLiteral("tavrel-whiteboard 1.0\n"));

    // The texts inside the program.
    const Run texts =
        run(QCoreApplication::applicationFilePath(), {QStringLiteral("--texts")}, env);
    QCOMPARE(texts.status, 0);
    QMap<QString, QString> t;
    for (const QString& line : texts.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        t.insert(
            line.section(QLatin1Char('\t'), 0, 0),
            line.section(QLatin1Char('\t'), 1).replace(QLatin1String("\\n"), QLatin1String("\n")));
    const QString file = t.value(QStringLiteral("folder")) + QStringLiteral("/0001.bmp");
    const QString system = t.value(QStringLiteral("system")); // kept as the system says it
    QVERIFY(!system.isEmpty());
    QCOMPARE(t.value(QStringLiteral("start")), QStringLiteral("退出"));
    if (chinese) {
        QCOMPARE(t.value(QStringLiteral("cannot-create")),
                 zh("无法创建文件“%1”。%2。", "無法建立檔案“%1”。%2。").arg(file, system));
        QCOMPARE(t.value(QStringLiteral("stream")), zh("写入数据流出错。", "寫入資料流出錯。"));
        QVERIFY2(t.value(QStringLiteral("menu"))
                     .startsWith(zh("空白白板 (W)|黑板 (K)|冻结哪个屏幕|图片格式|保存到…|"
                                    "打开图片文件夹|置顶|",
                                    "空白白板 (W)|黑板 (K)|凍結哪個螢幕|圖片格式|儲存到…|"
                                    "開啟圖片資料夾|置頂|")),
                 qPrintable(t.value(QStringLiteral("menu"))));
        QCOMPARE(t.value(QStringLiteral("note")),
                 zh("再按一次退出，未保存的标注将丢弃", "再按一次退出，未儲存的標註將丟棄"));
        QCOMPARE(t.value(QStringLiteral("qt-cancel")),
                 QStringLiteral("取消")); // qtbase_zh_CN, qtbase_zh_TW
    } else {
        // Byte for byte as the program always wrote them.
        QCOMPARE(t.value(QStringLiteral("cannot-create")).toUtf8(),
                 QStringLiteral("Cannot create file \"%1\". %2.").arg(file, system).toUtf8());
        QCOMPARE(t.value(QStringLiteral("stream")).toUtf8(), QByteArray("Stream write error."));
        QVERIFY2(t.value(QStringLiteral("menu"))
                     .startsWith(
                         QStringLiteral("White page (W)|Black page (K)|Screen to freeze|Picture "
                                        "format|Save to…|Open the pictures folder|Stay on top|")),
                 qPrintable(t.value(QStringLiteral("menu"))));
        QCOMPARE(t.value(QStringLiteral("note")),
                 QStringLiteral("Press again to end; the unsaved drawing will be dropped"));
        QCOMPARE(t.value(QStringLiteral("qt-cancel")), QStringLiteral("Cancel"));
    }
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--texts") == 0) return printTexts(argc, argv);
    QApplication app(argc, argv);
    TranslationsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
