/*
 * Measures the processor time a minimal Qt window needs up to its first paint. isEmptyWindowRun
 * looks for the option, and runEmptyWindow reads the size from it, shows the window and enters the
 * event loop. The first paint queues a zero timer that prints the time and quits that loop.
 */
#include "EmptyWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace benchapp {

namespace {

double processorMs() {
    // User and system time of all the process's threads since it began, so start-up counts too.
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

class Window : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), height()), QColor(0xF3, 0xF5, 0xF7));
        // Later paints still fill the window but queue no second report.
        if (painted_) return;
        painted_ = true;
        // Reported once the paint has reached the window.
        QTimer::singleShot(0, [] {
            std::printf("painted: %.1f ms of processor time\n", processorMs());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

private:
    bool painted_ = false;
};

}  // namespace

bool isEmptyWindowRun(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], emptyWindowOption, std::strlen(emptyWindowOption)) == 0) return true;
    return false;
}

int runEmptyWindow(int argc, char** argv) {
    // These stand for whatever part of the size sscanf cannot read.
    int w = 750, h = 1334;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], emptyWindowOption, std::strlen(emptyWindowOption)) == 0)
            std::sscanf(argv[i] + std::strlen(emptyWindowOption), "%dx%d", &w, &h);
    QGuiApplication app(argc, argv);
    Window window;
    // Sized as the client sizes its window for a device of these pixels.
    const QRect avail = window.screen() ? window.screen()->availableGeometry() : QRect(0, 0, w, h);
    // The smallest factor wins, and 1.0 bars enlarging: 750x1334 with 1920x1040 available gives
    // 936 / 1334 = 0.70, so a width of 526.
    const double k = std::min({1.0, avail.width() * 0.95 / w, avail.height() * 0.9 / h});
    window.resize(std::max(1, int(w * k)), std::max(1, int(h * k)));
    window.show();
    return app.exec();
}

}  // namespace benchapp
