/*
 * Reads the user's options from an INI file, writes them back, and checks single values for the
 * loader and the dialogs. Loading starts from the defaults and overwrites a field when the file
 * holds a good value for it, so a bad value costs that one option and adds a reason to the problem
 * text. Saving empties the file and writes what differs from the defaults, so both directions
 * depend on the same keys and on the defaults in KeptOptions. The check functions answer with an
 * empty string for a good value and a translated reason for a bad one.
 */
#include "KeptOptions.h"

#include "GlobalShortcut.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

namespace {
// The keys in the file.
constexpr char screenKey[] = "screen";
constexpr char formatKey[] = "format";
constexpr char folderKey[] = "folder";
constexpr char stayOnTopKey[] = "stayOnTop";
constexpr char bigButtonsKey[] = "bigButtons";
constexpr char shortcutKey[] = "shortcut";
constexpr char liveShortcutKey[] = "liveShortcut";
constexpr char toolbarKey[] = "toolbar";
constexpr char penSmoothKey[] = "penSmoothInk";
constexpr char penRecogniseKey[] = "penRecogniseShapes";
constexpr char mouseSmoothKey[] = "mouseSmoothInk";
constexpr char mouseRecogniseKey[] = "mouseRecogniseShapes";
} // namespace

QString checkScreenOption(const QString& value) {
    if (value == QLatin1String("primary") || value == QLatin1String("pointer")) return {};
    bool number = false;
    // toInt clears the flag for text that is not a whole number or does not fit an int, so "2x" is
    // refused as "0" and "65" are. The number is not compared with the monitors connected: "7"
    // passes with two of them.
    const int n = value.toInt(&number);
    if (number && n >= 1 && n <= 64) return {};
    return QCoreApplication::translate(
               "KeptOptions", "\"%1\" is not primary, pointer or a monitor's number (1, 2, …)")
        .arg(value);
}

QString checkFormatOption(const QString& value) {
    if (value == QLatin1String("bmp") || value == QLatin1String("png")) return {};
    return QCoreApplication::translate("KeptOptions", "\"%1\" is not bmp or png").arg(value);
}

QString checkShortcutsApart(const QString& key, const QString& otherKey, ShortcutOf other) {
    if (key == QLatin1String("none") || otherKey == QLatin1String("none")) return {};
    // The parsed combinations are compared, not the texts, so two spellings that parse alike count
    // as one key. A key that does not parse gives no reason here; the caller has to test for that
    // itself, as the shortcut dialog does first.
    const auto mine = GlobalShortcut::parse(key);
    const auto theirs = GlobalShortcut::parse(otherKey);
    if (!mine || !theirs || *mine != *theirs) return {};
    // other tells whose key otherKey is, so the message names the shortcut in the way, not the one
    // being chosen.
    return other == ShortcutOf::Live
               ? QCoreApplication::translate("KeptOptions", "live mode's shortcut is %1 already")
                     .arg(otherKey)
               : QCoreApplication::translate(
                     "KeptOptions", "the shortcut that starts and ends whiteboard mode is %1 "
                                    "already")
                     .arg(otherKey);
}

QString keptOptionsPath() {
    // GenericConfigLocation has no application name in it, so the program's own folder is part of
    // the file name here.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("tavrel/tavrel-whiteboard.conf"));
}

namespace {
// Whether the bytes read as an INI file: UTF-8 text without control characters, each line
// blank, a comment, a [section] or a key=value. QSettings takes almost anything without an
// error (random bytes give no keys), so that a damaged file would be used silently.
bool readsAsIni(const QByteArray& bytes) {
    // Stateless makes a character cut off at the end of the bytes an error; otherwise the decoder
    // would wait for the rest in a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError()) return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' && c != u'\t')
            return false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) continue;
        // At least one character must stand before the equals sign: in "format=png" it is at index
        // 6, while "=png" has it at 0 and fails the whole file.
        if (line.indexOf(u'=') > 0) continue;
        return false;
    }
    return true;
}
} // namespace

LoadedOptions loadKeptOptions(const QString& path, bool setDamagedAside) {
    LoadedOptions loaded;
    const QFileInfo info(path);
    // A file that does not exist is no problem: the defaults go back without a message, as on a
    // first start.
    if (!info.exists()) return loaded;
    QFile probe(path);
    // Opened by hand before QSettings sees it, for the system's error text and for the raw bytes
    // that readsAsIni needs.
    if (!probe.open(QIODevice::ReadOnly)) {
        loaded.problem = QCoreApplication::translate(
                             "KeptOptions", "cannot read %1 (%2); using the default options")
                             .arg(path, probe.errorString());
        return loaded;
    }
    const bool ini = readsAsIni(probe.readAll());
    probe.close();
    QSettings file(path, QSettings::IniFormat);
    if (!ini || file.status() != QSettings::NoError) {
        const QString aside = path + QStringLiteral(".damaged");
        // A start that only looks gets the defaults with no problem text, and the file stays where
        // it is.
        if (!setDamagedAside) return {};
        // QFile::rename does not overwrite, so an earlier damaged copy has to go first; one copy
        // at most is kept.
        QFile::remove(aside);
        QFile::rename(path, aside);
        loaded.problem = QCoreApplication::translate(
                             "KeptOptions", "%1 is damaged (kept as %2); using the default options")
                             .arg(path, aside);
        return loaded;
    }
    KeptOptions& o = loaded.options;
    QStringList wrong;
    // Takes a text option. An absent key leaves the default, and so does a value that check
    // refuses, which is noted in wrong. A null check takes the text as it is.
    auto text = [&](const char* key, QString& into, QString (*check)(const QString&)) {
        if (!file.contains(QLatin1String(key))) return;
        const QString v = file.value(QLatin1String(key)).toString();
        const QString why = check ? check(v) : QString();
        if (why.isEmpty())
            into = v;
        else
            wrong << QStringLiteral("%1: %2").arg(QLatin1String(key), why);
    };
    text(screenKey, o.screen, checkScreenOption);
    text(formatKey, o.format, checkFormatOption);
    text(folderKey, o.folder, nullptr);
    // The shortcuts are not parsed here; a text that is no key comes to light when OptionsMenu
    // tries to grab it.
    text(shortcutKey, o.shortcut, nullptr);
    text(liveShortcutKey, o.liveShortcut, nullptr);
    auto flag = [&](const char* key, bool& value) {
        if (!file.contains(QLatin1String(key))) return;
        const QString v = file.value(QLatin1String(key)).toString();
        // The match is exact, so "True" or "1" is reported and the default stays.
        if (v == QLatin1String("true") || v == QLatin1String("false"))
            value = v == QLatin1String("true");
        else
            wrong << QCoreApplication::translate("KeptOptions", "%1: \"%2\" is not true or false")
                         .arg(QLatin1String(key), v);
    };
    flag(stayOnTopKey, o.stayOnTop);
    flag(bigButtonsKey, o.bigButtons);
    flag(penSmoothKey, o.penInk.smooth);
    flag(penRecogniseKey, o.penInk.recognise);
    flag(mouseSmoothKey, o.mouseInk.smooth);
    flag(mouseRecogniseKey, o.mouseInk.recognise);
    if (file.contains(QLatin1String(toolbarKey))) {
        const QVariant v = file.value(QLatin1String(toolbarKey));
        // QSettings stores a point as @Point(12 40) and gives it back as a QPoint. Text written by
        // hand, such as 12,40, comes back as another type and is refused.
        if (v.canConvert<QPoint>() && v.userType() == QMetaType::QPoint)
            o.toolbarPlace = v.toPoint();
        else
            wrong << QCoreApplication::translate("KeptOptions", "%1: not a place")
                         .arg(QLatin1String(toolbarKey));
    }
    // Both texts go in with one arg call, so a "%1" inside the path or a value is not taken for a
    // placeholder.
    if (!wrong.isEmpty())
        loaded.problem =
            QCoreApplication::translate("KeptOptions", "%1: %2; the defaults are used for these")
                .arg(path, wrong.join(QStringLiteral("; ")));
    return loaded;
}

bool saveKeptOptions(const QString& path, const KeptOptions& o) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings file(path, QSettings::IniFormat);
    // Without this an option set back to its default would keep its old line: screen changed from
    // "2" to "primary" writes nothing, and the next start would load "2" again.
    file.clear();
    const KeptOptions defaults;
    // Only what differs from the defaults is written: a later version's defaults still reach
    // whoever never chose.
    if (o.screen != defaults.screen) file.setValue(QLatin1String(screenKey), o.screen);
    if (o.format != defaults.format) file.setValue(QLatin1String(formatKey), o.format);
    if (!o.folder.isEmpty()) file.setValue(QLatin1String(folderKey), o.folder);
    // This and the next line count on a default of false. With a default of true, a user's false
    // would never reach the file.
    if (o.stayOnTop) file.setValue(QLatin1String(stayOnTopKey), true);
    if (o.bigButtons) file.setValue(QLatin1String(bigButtonsKey), true);
    if (o.shortcut != defaults.shortcut) file.setValue(QLatin1String(shortcutKey), o.shortcut);
    if (o.liveShortcut != defaults.liveShortcut)
        file.setValue(QLatin1String(liveShortcutKey), o.liveShortcut);
    if (o.toolbarPlace) file.setValue(QLatin1String(toolbarKey), *o.toolbarPlace);
    // The pen's choices are on by default and the mouse's off, so the value is compared instead of
    // being tested for true: penSmoothInk=false is written, a true one leaves no line.
    auto writeFlag = [&](const char* key, bool value, bool byDefault) {
        if (value != byDefault) file.setValue(QLatin1String(key), value);
    };
    writeFlag(penSmoothKey, o.penInk.smooth, defaults.penInk.smooth);
    writeFlag(penRecogniseKey, o.penInk.recognise, defaults.penInk.recognise);
    writeFlag(mouseSmoothKey, o.mouseInk.smooth, defaults.mouseInk.smooth);
    writeFlag(mouseRecogniseKey, o.mouseInk.recognise, defaults.mouseInk.recognise);
    // Writes now, not when the object is destroyed, so that the status below covers the writing
    // too.
    file.sync();
    return file.status() == QSettings::NoError;
}
