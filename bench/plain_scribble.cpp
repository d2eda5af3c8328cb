// plain-scribble: the floor for the whole-program benchmark's pen moves, a plain Qt Widgets
// scribble as Qt's own example draws one: a full-screen window over a white picture of the
// screen's size, a line of 3 pixels (the program's pen at its starting thickness) drawn with
// QPainter from each pointer position to the next, and the line's box repainted.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {
class Scribble : public QWidget {
public:
    explicit Scribble(QSize size) : picture_(size, QImage::Format_RGB32) {
        picture_.fill(Qt::white);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { last_ = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton)) return;
        const QPoint at = event->position().toPoint();
        QPainter painter(&picture_);
        painter.setPen(QPen(Qt::red, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(last_, at);
        update(QRect(last_, at).normalized().adjusted(-width, -width, width, width));
        last_ = at;
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        for (const QRect& r : event->region())
            painter.drawImage(r, picture_, r);
    }

private:
    static constexpr int width = 3;
    QImage picture_;
    QPoint last_;
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Scribble window(QGuiApplication::primaryScreen()->geometry().size());
    window.showFullScreen();
    return QApplication::exec();
}
