#pragma once
// The global shortcut that starts and ends whiteboard mode whichever window has the keyboard:
// on X11 a key grab on the root window. Wayland lets no program grab keys; there the
// desktop's own shortcut settings run "tavrel-whiteboard --toggle" instead.

#include <QAbstractNativeEventFilter>
#include <QKeyCombination>
#include <QObject>
#include <QString>
#include <optional>

class GlobalShortcut : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The default: Ctrl+Alt+B (B for 白板).
    static QString defaultKey() { return QStringLiteral("Ctrl+Alt+B"); }

    // The key a name such as "Ctrl+Alt+B" or "F9" stands for, or why it cannot be one: a
    // letter, a digit or F1-F24, with Ctrl, Alt, Shift or Meta; letters and digits need Ctrl,
    // Alt or Meta, so that typing never sets it off; and none that every program uses for its
    // own commands (Ctrl+A, Ctrl+C, Alt+F4 …).
    static std::optional<QKeyCombination> parse(const QString& name, QString* why = nullptr);
    static bool everyProgramUses(QKeyCombination key);

    explicit GlobalShortcut(QObject* parent = nullptr);
    ~GlobalShortcut() override;

    // Grabs the key; false, with the reason in error(), where that cannot be done here (no
    // X11, or another program holds the key).
    bool grab(QKeyCombination key);
    QString error() const { return error_; }
    // Lets go of the key.
    void release() { ungrab(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void activated();

private:
    void ungrab();

    QString error_;
    quint8 keycode_ = 0;
    quint16 modifiers_ = 0;
    quint32 root_ = 0;
};
