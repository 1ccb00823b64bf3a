// The download cache serving 1,000 stored copies of 16 KB: each request looks up its records,
// reads the copy on the storage worker and delivers it on the main thread.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "netManager/urlSaver/URLSaver.h"
#include "netManager/urlSaver/URLSaverEvent.h"
#include "runtime/storage/File.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/Paths.h"

namespace {

// Shared by the seeding and the serving, so each request finds a record and a file made for it.
constexpr int kCopies = 1000;

QString urlOf(int i) { return QStringLiteral("http://office.example/files/pictures/%1.png").arg(i); }

// A cache as a thousand earlier downloads left it: the files and both records.
class StoredCopies {
public:
    // The old storage root is noted before the root moves to the temporary folder. The shared
    // objects are released first, so that the two records opened below belong to the new root and
    // not to the one in use before.
    StoredCopies() : saved_(rt::Paths::storageRoot()) {
        rt::SharedObject::releaseAll();
        rt::Paths::setStorageRoot(dir_.path());
        auto folder = rt::File::applicationStorageDirectory()->resolvePath(URLSaver::offlineFolderName);
        folder->createDirectory();
        auto copies = rt::SharedObject::getLocal(QStringLiteral("URLSaverSharedObject"), QStringLiteral("/"));
        auto dates = rt::SharedObject::getLocal(QStringLiteral("URLSaverSharedObjectForDate"), QStringLiteral("/"));
        for (int i = 0; i < kCopies; ++i) {
            auto file = folder->resolvePath(QStringLiteral("copy%1.png").arg(i));
            QFile f(file->nativePath());
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(16 * 1024, char(i)));
            // Both records use the text of urlOf(i) as their key, the same text serveAll() asks
            // for; a difference between the two would turn the stored copies into misses.
            copies->data()->set(urlOf(i), file->url());
            dates->data()->set(urlOf(i), 1710000000000.0);
        }
        // Flushed once after the loop, so that filling the cache does not write a growing record
        // 1,000 times.
        copies->flush();
        dates->flush();
    }
    ~StoredCopies() {
        rt::SharedObject::releaseAll();
        rt::Paths::setStorageRoot(saved_);
    }

private:
    QString saved_;
    // Destroyed after the destructor's body has run, so the storage root no longer points at this
    // folder when it is deleted.
    QTemporaryDir dir_;
};

// Starts every request before handling any event, then pumps the main loop until all have
// reported. The listeners hold a reference to the local count and the vector keeps the savers
// alive, so neither may go before the wait ends. Only LOAD_COMPLETE is counted, so the wait relies
// on every url being in the cache.
void serveAll(bool locationOnly) {
    int delivered = 0;
    std::vector<rt::Ref<URLSaver>> savers;
    savers.reserve(kCopies);
    for (int i = 0; i < kCopies; ++i) {
        auto saver = rt::make<URLSaver>(locationOnly);
        saver->addEventListener(URLSaverEvent::LOAD_COMPLETE, [&delivered](rt::Event&) { ++delivered; });
        saver->load(urlOf(i));
        savers.push_back(saver);
    }
    while (delivered < kCopies) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents() returns at once when nothing is pending, so the thread gives up its turn
        // here to let the storage worker run.
        if (delivered < kCopies) QThread::yieldCurrentThread();
    }
}

void BM_URLSaver_Serve1000CachedWithBytes(benchmark::State& state) {
    StoredCopies cache;
    for (auto _ : state) serveAll(false);
    // Counted in copies, not passes: one iteration adds 1,000 items. The cache is filled before
    // the loop and is not timed.
    state.SetItemsProcessed(state.iterations() * kCopies);
}
BENCHMARK(BM_URLSaver_Serve1000CachedWithBytes)->Unit(benchmark::kMillisecond);

void BM_URLSaver_Serve1000CachedLocationOnly(benchmark::State& state) {
    StoredCopies cache;
    for (auto _ : state) serveAll(true);
    state.SetItemsProcessed(state.iterations() * kCopies);
}
BENCHMARK(BM_URLSaver_Serve1000CachedLocationOnly)->Unit(benchmark::kMillisecond);

}  // namespace
