// The client program: starts the runtime on the chosen device and makes the main timeline, an
// instance of the application's main class, which brings the whole system up. A start-up that
// cannot go on (a missing or broken page table, an application descriptor without the entries
// the device needs) ends with its message and exit code 3.
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

#include "runtime/art/ArtLibrary.h"
#include "runtime/core/Error.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/Stage.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/Paths.h"
#include "runtime/text/TextConstants.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"

namespace {
// The size the main timeline is drawn at; the stage fits it to the device.
constexpr int designWidth = 768;
constexpr int designHeight = 1024;
constexpr uint32_t pageBackground = 0xF3F5F7;
constexpr int startFailed = 3;

double processorMs() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

// Since the process was started (the kernel keeps its start in clock ticks since boot).
double msSinceExec() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20) return -1;
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double started = fields[19].toDouble() * 1e3 / double(sysconf(_SC_CLK_TCK));
    return boot.tv_sec * 1e3 + boot.tv_nsec / 1e6 - started;
}

// Whether the screen shows a box to type into that a tap would reach: a visible input field with
// nothing drawn over its middle.
bool showsABoxToTypeInto(const rt::Stage& stage, const rt::DisplayObject& object) {
    if (!object.visible()) return false;
    if (const auto* field = dynamic_cast<const rt::TextField*>(&object)) {
        if (field->type() != rt::TextFieldType::INPUT) return false;
        const rt::Rectangle place = field->getBounds(&stage);
        const auto under = stage.getObjectsUnderPoint(rt::Point(place.x + place.width / 2, place.y + place.height / 2));
        const rt::DisplayObjectContainer* box = field->parent();
        return !under.empty() && (under.back().get() == field || (box && box->contains(under.back().get())));
    }
    if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object))
        for (int i = 0; i < container->numChildren(); ++i)
            if (showsABoxToTypeInto(stage, *container->getChildAt(i))) return true;
    return false;
}

// Watches the frames for the end of the start: the first drawn frame that shows a box the user
// can tap into and type (the login form, ready for input).
void reportStartWhenInteractive(rt::Stage* stage, rt::NativeApplication* application) {
    auto reported = std::make_shared<bool>(false);
    rt::Clock::addFrameHook([stage, reported, application] {
        if (*reported || !showsABoxToTypeInto(*stage, *stage)) return;
        *reported = true;
        std::printf("start: interactive %.0f ms after exec, %.0f ms of processor time\n", msSinceExec(), processorMs());
        std::fflush(stdout);
        application->exit(0);
    });
}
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
    cli.addOption({QStringLiteral("report-start"),
                   QStringLiteral("Print how long the start took, and the processor time it used, once the screen first "
                                  "shows a box to type into; then exit.")});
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
    // After the stage, so that the watch runs after the frame's drawing.
    if (cli.isSet(QStringLiteral("report-start"))) reportStartWhenInteractive(stage.get(), application);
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
