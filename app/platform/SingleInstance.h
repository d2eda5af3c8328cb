#pragma once
// One running copy per user and display: the first start listens on a local socket in the
// user's runtime folder (XDG_RUNTIME_DIR, the user's alone); a later start hands its command
// over to it and exits. Without a runtime folder that is the user's alone there is no
// hand-over: each start runs on its own rather than listen where others could connect.
//
// The protocol: lines "arg BASE64" with the start's options (each one argument, such as
// "--format=png", in UTF-8), then one line with a command ("show", "toggle" or "quit"),
// answered with "ok" once taken. Anything else is ignored and the connection closed.

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

enum class InstanceCommand { Show, Toggle, Quit, Live };

class SingleInstance : public QObject {
    Q_OBJECT
public:
    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance() override;

    // The socket's path for this user and display, or empty where there is no safe place.
    static QString socketPath();

    // Hands the command, with the start's options as arguments, to a running copy; true when it
    // answered within timeoutMs.
    static bool handOver(InstanceCommand command, const QStringList& options = {},
                         int timeoutMs = 1000);

    // Listens for later starts; false where there is no safe place or another copy listens.
    bool listen();

signals:
    // options: the arguments the later start handed over with the command.
    void commandReceived(InstanceCommand command, const QStringList& options);

private:
    // Reads one command from a client's connection and answers it.
    void serve(int fd);

    int listening_ = -1; // the listening socket, while this copy listens
    QString path_;
};

// The command's word on the wire, and back (nothing for an unknown word).
QByteArray instanceCommandWord(InstanceCommand command);
std::optional<InstanceCommand> instanceCommandOf(const QByteArray& word);
