/*
 * Records each request as a line of text and answers from fields the test sets beforehand. The
 * overrides here pass through note(), which fills asked and calls log, so a test can check both
 * the order of requests and the state at that moment.
 */
#include "FakeWindowSystem.h"

#include <QKeySequence>

namespace {
QString nameOf(WindowSystem::Shortcut which) {
    return which == WindowSystem::Shortcut::Live ? QStringLiteral("live")
                                                 : QStringLiteral("whiteboard");
}
} // namespace

QStringList FakeWindowSystem::askedFor(const QString& start) const {
    QStringList lines;
    for (const QString& line : asked)
        if (line.startsWith(start)) lines << line;
    return lines;
}

void FakeWindowSystem::note(const QString& line) {
    // The line is stored first, so a log callback that reads asked already finds it there.
    asked << line;
    if (log) log(line);
}

WindowSystem::KeyGrab FakeWindowSystem::grabKey(Shortcut which, QKeyCombination key) {
    note(QStringLiteral("grab %1 %2").arg(nameOf(which), QKeySequence(key).toString()));
    // Not offering grabs wins over a refusal text; in both cases the attempt has already been
    // noted.
    if (!offersGrabs) return {KeyGrab::Outcome::NotOffered, {}};
    if (!refusal.isEmpty()) return {KeyGrab::Outcome::Refused, refusal};
    return {KeyGrab::Outcome::Had, {}};
}

void FakeWindowSystem::releaseKey(Shortcut which) {
    note(QStringLiteral("release %1").arg(nameOf(which)));
}

KeyboardOwner FakeWindowSystem::keyboardOwner(WId) {
    note(QStringLiteral("keyboard owner"));
    return owner;
}

// Only noted: owner keeps its value, so keyboardOwner() goes on giving the test's answer.
void FakeWindowSystem::giveKeyboardTo(KeyboardOwner to) {
    note(QStringLiteral("keyboard to %1").arg(to.window));
}

void FakeWindowSystem::setInputRegion(QWindow&, const QRegion& devicePixels) {
    inputRegion = devicePixels;
    QStringList rects;
    // One "x,y WxH" per rectangle of the region; an empty region leaves just the words "input
    // region " with the trailing space.
    for (const QRect& r : devicePixels)
        rects << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    note(QStringLiteral("input region ") + rects.join(QLatin1Char(' ')));
}

void FakeWindowSystem::activate(QWindow& window) {
    note(QStringLiteral("activate"));
    window.requestActivate();
}
