#pragma once
// The options kept between runs, in the user's configuration folder
// (~/.config/tavrel/tavrel-whiteboard.conf): which monitor "开始" freezes, the picture
// format and folder, whether the toolbar stays on top, the global shortcuts and where the
// toolbar was left. The drawing settings are not among them: each start begins with the
// program's own. An option given on the command line holds for that run only.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

// How a device's strokes are drawn: smoothed ink with soft edges, and rough shapes held still
// at their end made clean.
struct InkOptions {
    bool smooth = false;    // "平滑笔迹"
    bool recognise = false; // "识别形状"
    bool operator==(const InkOptions&) const = default;
};

struct KeptOptions {
    QString screen = QStringLiteral("primary"); // primary, pointer, or a monitor's number (1…)
    QString format = QStringLiteral("bmp");     // bmp or png
    QString folder;                             // empty: img beside the program, or Pictures
    bool stayOnTop = false;
    bool bigButtons = false;                         // "大按钮": the toolbar at twice its size
    QString shortcut = QStringLiteral("Ctrl+Alt+B"); // or none
    QString liveShortcut = QStringLiteral("Ctrl+Alt+H"); // live mode's (H for 画), or none
    std::optional<QPoint> toolbarPlace;                  // where the user left the toolbar
    // A tablet's pen and touch smooth their ink and recognise shapes unless the user says not;
    // the mouse draws the design's own pixels unless the user asks for ink.
    InkOptions penInk{true, true};
    InkOptions mouseInk{false, false};

    bool operator==(const KeptOptions&) const = default;
};

// Why a value cannot be the option of that name, or empty when it can.
QString checkScreenOption(const QString& value);
QString checkFormatOption(const QString& value);

// The two global shortcuts: the one that starts and ends whiteboard mode, and live mode's.
enum class ShortcutOf { Toggle, Live };
// Why key cannot be one shortcut while the other one (of other) is otherKey: a key does one
// thing only. Empty when it can: other keys, or either is none.
QString checkShortcutsApart(const QString& key, const QString& otherKey, ShortcutOf other);

struct LoadedOptions {
    KeptOptions options;
    // What was wrong with the file (damaged, unreadable, values out of range), for one line on
    // standard error; the options are then the defaults where the file failed them.
    QString problem;
};

// The file the options are kept in.
QString keptOptionsPath();

// Reads the options from the file. A file that cannot be read as settings is moved aside
// (to the same name with ".damaged") so that the next save writes a sound one, unless
// setDamagedAside is false (a start that only looks).
LoadedOptions loadKeptOptions(const QString& path, bool setDamagedAside = true);
// Writes them; false when the file cannot be written.
bool saveKeptOptions(const QString& path, const KeptOptions& options);

// The options of this run: the kept ones, and on top of them those given on the command line
// (which are not kept). A change made in the program goes to both and is written at once.
class OptionsKeeper {
public:
    OptionsKeeper(QString path, KeptOptions kept, KeptOptions current)
        : path_(std::move(path)), kept_(std::move(kept)), current_(std::move(current)) {}
    const KeptOptions& current() const { return current_; }
    template <class Change> void change(Change&& change) {
        change(current_);
        change(kept_);
        if (!path_.isEmpty()) saveKeptOptions(path_, kept_);
    }
    // For this run only, as the command line's options are (a later start's, handed over).
    template <class Change> void changeForThisRun(Change&& change) { change(current_); }

private:
    QString path_;
    KeptOptions kept_;
    KeptOptions current_;
};
