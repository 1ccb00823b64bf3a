// The client program: starts the runtime on the chosen device and makes the main timeline, an
// instance of the application's main class, which brings the whole system up. A start-up that
// cannot go on (a missing or broken page table, an application descriptor without the entries
// the device needs) ends with its message and exit code 3.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

#include "runtime/art/ArtLibrary.h"
#include "runtime/core/Error.h"
#include "runtime/display/Stage.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"

namespace {
// The size the main timeline is drawn at; the stage fits it to the device.
constexpr int designWidth = 768;
constexpr int designHeight = 1024;
constexpr uint32_t pageBackground = 0xF3F5F7;
constexpr int startFailed = 3;
}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--offscreen") == 0) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    cli.addOption({QStringLiteral("device"), QStringLiteral("iphone or ipad"), QStringLiteral("name"), QStringLiteral("iphone")});
    cli.addOption({QStringLiteral("storage"), QStringLiteral("Root of the device storage."), QStringLiteral("dir")});
    cli.addOption({QStringLiteral("offscreen"), QStringLiteral("Run without a window; quits after a few seconds.")});
    cli.addOption({QStringLiteral("screenshot"), QStringLiteral("Write the stage as PNG, then go on."), QStringLiteral("file")});
    cli.addOption({QStringLiteral("screenshot-delay"), QStringLiteral("When to write it, in ms (default 2000)."),
                   QStringLiteral("ms"), QStringLiteral("2000")});
    cli.addOption({QStringLiteral("trace"), QStringLiteral("Switch the log on.")});
    cli.process(app);

    auto profile = rt::DeviceProfile::byName(cli.value(QStringLiteral("device")));
    if (!profile) {
        std::fprintf(stderr, "unknown device \"%s\" (iphone or ipad)\n", qPrintable(cli.value(QStringLiteral("device"))));
        return 2;
    }
    rt::DeviceProfile::setCurrent(*profile);
    if (cli.isSet(QStringLiteral("storage"))) rt::Paths::setStorageRoot(cli.value(QStringLiteral("storage")));
    if (cli.isSet(QStringLiteral("trace"))) rt::Log::setEnabled(true);
    rt::Clock::useRealTime();
    rt::ArtLibrary::loadDefault();  // symbols are made by name from here on

    auto* application = rt::NativeApplication::nativeApplication();
    application->setExitHandler([](int code) { QCoreApplication::exit(code); });

    const bool offscreen = cli.isSet(QStringLiteral("offscreen"));
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(designWidth, designHeight);
    stage->setColor(pageBackground);
    try {
        if (!stage->createMainTimeline(QStringLiteral("DelmoraMain"))) {
            std::fprintf(stderr, "delmora: the main class is missing from this build\n");
            return startFailed;
        }
    } catch (const rt::Error& e) {
        std::fprintf(stderr, "delmora: start-up stopped: %s\n", qPrintable(e.message()));
        return startFailed;
    }
    if (!offscreen) stage->showWindow();

    if (cli.isSet(QStringLiteral("screenshot"))) {
        const QString file = cli.value(QStringLiteral("screenshot"));
        rt::setTimeout([stage, file] {
            if (stage->writePNG(file)) std::printf("screenshot written to %s\n", qPrintable(file));
            std::fflush(stdout);
        }, cli.value(QStringLiteral("screenshot-delay")).toInt());
    }
    if (offscreen) {
        const int runFor = std::max(3000, cli.value(QStringLiteral("screenshot-delay")).toInt() + 500);
        rt::setTimeout([application] { application->exit(0); }, runFor);
    }
    return app.exec();
}
