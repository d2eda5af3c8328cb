#pragma once
// Shared by the benchmarks: a screen-like picture, and a main that runs them on Qt's offscreen
// platform (fonts and images need a QGuiApplication, no display does).

#include "Color.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

// A picture with detail in every row and column, as a screen has.
inline QImage screenPicture(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<Pixel*>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = 0xFF000000u | static_cast<Pixel>((x ^ y) & 0xFF) << 8 |
                     static_cast<Pixel>(y & 0xFF);
    }
    return img;
}

inline int runBenchmarksOffscreen(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
