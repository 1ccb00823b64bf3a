#pragma once
// The whole application for benchmarks: the shipped art, page table and texts in a temporary
// application folder (the version check kept off the network), a stage of a device profile, and
// frame ticks on the virtual clock.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DelmoraMain.h"
#include "Lang.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"

namespace benchapp {

/// Runs exactly one frame tick.
inline void tick() {
    const quint64 start = rt::Clock::frameCount();
    while (rt::Clock::frameCount() == start) rt::Clock::advance(1);
}

/// For figures of single screens: the shipped art and texts, and a storage root of its own, once.
inline void loadArtAndTexts() {
    static QTemporaryDir storage;
    static bool done = false;
    if (done) return;
    done = true;
    rt::Paths::setStorageRoot(storage.path());
    rt::ArtLibrary::loadDefault();
    Lang::load(QStringLiteral("Data/language.xml"));
}

/// The application's files in a temporary folder and a phone's stage; `start()` makes the main
/// class as the device does.
struct Application {
    explicit Application(const rt::DeviceProfile& profile = rt::DeviceProfile::iphone()) {
        rt::ArtLibrary::loadDefault();
        shipped = rt::Paths::applicationDirectory();
        QDir().mkpath(dir.path() + QStringLiteral("/Data"));
        for (const char* file : {"application.xml", "language.xml", "data.xml"})
            QFile::copy(shipped + QStringLiteral("/Data/") + QLatin1String(file),
                        dir.path() + QStringLiteral("/Data/") + QLatin1String(file));
        QFile config(dir.path() + QStringLiteral("/Data/config.xml"));
        config.open(QIODevice::WriteOnly);
        config.write("<config><version_controll_url>http://127.0.0.1:9/</version_controll_url></config>");
        config.close();
        rt::Paths::setApplicationDirectory(dir.path());
        rt::DeviceProfile::setCurrent(profile);
        newStage();
    }
    ~Application() {
        stop();
        rt::Paths::setApplicationDirectory(shipped);
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    }
    void newStage() {
        stage = rt::make<rt::Stage>();
        stage->setDesignSize(768, 1024);
        stage->setColor(0xF3F5F7);
    }
    /// The main class, made and started; `ticks` frame ticks follow (the intro takes 40).
    DelmoraMain* start(int ticks = 40) {
        root = stage->createMainTimeline(QStringLiteral("DelmoraMain"));
        for (int i = 0; i < ticks; ++i) tick();
        return main();
    }
    DelmoraMain* main() const { return dynamic_cast<DelmoraMain*>(root.get()); }
    void stop() {
        if (DelmoraMain* m = main()) m->unLoad();
        root = nullptr;
    }

    QTemporaryDir dir;
    QString shipped;
    rt::Ref<rt::Stage> stage;
    rt::Ref<rt::Object> root;
};

}  // namespace benchapp
