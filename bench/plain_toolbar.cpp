// plain-toolbar: the floor for the whole-program benchmark's memory figures, a plain Qt
// Widgets window of the toolbar's size with a few buttons and a label, and nothing else.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(478, 89);
    int x = 5;
    for (const char* caption : {"A", "B", "C", "D", "E"}) {
        auto* b = new QPushButton(QString::fromLatin1(caption), &window);
        b->setGeometry(x, 35, 46, 30);
        x += 50;
    }
    auto* label = new QLabel(QStringLiteral("Label"), &window);
    label->move(400, 40);
    window.show();
    return QApplication::exec();
}
