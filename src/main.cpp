// The client program. Until the application shell exists it starts the runtime, reports the
// device it runs as and shows an empty stage of the device's size; offscreen it ticks a timer
// three times and exits.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--offscreen") == 0) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    cli.addOption({QStringLiteral("device"), QStringLiteral("iphone or ipad"), QStringLiteral("name"), QStringLiteral("iphone")});
    cli.addOption({QStringLiteral("storage"), QStringLiteral("Root of the device storage."), QStringLiteral("dir")});
    cli.addOption({QStringLiteral("offscreen"), QStringLiteral("Run without a window.")});
    cli.addOption({QStringLiteral("screenshot"), QStringLiteral("Write the stage as PNG when idle."), QStringLiteral("file")});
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
    std::printf("delmora runtime on %s (%dx%d at %g dpi), application %s\n", qPrintable(rt::Capabilities::os()),
                rt::Capabilities::screenResolutionX(), rt::Capabilities::screenResolutionY(),
                rt::Capabilities::screenDPI(), qPrintable(application->applicationID()));

    const bool offscreen = cli.isSet(QStringLiteral("offscreen"));
    auto stage = rt::make<rt::Stage>();
    stage->setColor(0xF4F6F8);
    auto band = rt::make<rt::Shape>();  // the title band the application's pages sit under
    band->graphics()->beginFill(0x1F5F8B);
    band->graphics()->drawRect(0, 0, stage->stageWidth(), 120);
    band->graphics()->endFill();
    stage->addChild(band.get());
    if (!offscreen) stage->showWindow();

    // The screenshot is written once the first frames have been drawn, then the client goes on.
    if (cli.isSet(QStringLiteral("screenshot"))) {
        const QString file = cli.value(QStringLiteral("screenshot"));
        rt::setTimeout([stage, file] {
            if (stage->writePNG(file)) std::printf("screenshot written to %s\n", qPrintable(file));
        }, 500);
    }

    auto timer = rt::make<rt::Timer>(500, 3);
    timer->addEventListener(rt::TimerEvent::TIMER, [&](rt::Event&) {
        std::printf("tick %d at %d ms\n", timer->currentCount(), rt::getTimer());
        std::fflush(stdout);
    });
    if (offscreen)
        timer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, [&](rt::Event&) { application->exit(0); });
    timer->start();
    return app.exec();
}
