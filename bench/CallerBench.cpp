// A box of 1,000 letters from load() to InboxModel objects, the way a letter-box page gets it:
// once from the stand-in server over loopback (the request, the reply's decoding and
// normalisation, the parse into models and the save into the reply cache), and once from the
// reply cache (a recent reply read back from AMF 3 and parsed, without the network).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

#include "BenchProcesses.h"

#include "dataManager/SavedDatas2.h"
#include "runtime/core/Error.h"
#include "runtime/system/Paths.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"
#include "webService/webCallers/WebServiceCaller.h"

namespace {

constexpr int kLetters = 1000;

// The caller of the server's test box, parsed as the letter-box callers parse a page.
class LetterBoxReq : public WebServiceCaller {
    RT_OBJECT("bench::LetterBoxReq")
public:
    LetterBoxReq(bool offlineDataIsOK, bool justLoadOffline)
        : WebServiceCaller(QStringLiteral("TestLetterBox"), offlineDataIsOK, justLoadOffline) {}
    void load(int count) { loadParams({rt::Value(count)}); }
    unsigned itemCount = 0;
    rt::Ref<rt::Vector> data;

protected:
    void manageData(const rt::Ref<rt::Array>& reply) override {
        const rt::Value page = reply->at(0);
        if (!page.object()) throw rt::TypeError(QStringLiteral("no page"));
        itemCount = page[QStringLiteral("itemCount")].toUint();
        data = WebServiceParser::parsVector<InboxModel>(page[QStringLiteral("TestLetterBoxResult")]);
    }
};

bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The server and a reply cache of their own, for every benchmark of this file; the server ends
// with the benchmark program.
class Setting {
public:
    static Setting& get() {
        static auto* s = new Setting;
        return *s;
    }
    bool ready() const { return !server_.address.isEmpty(); }

private:
    Setting() {
        SavedDatas2::close();
        rt::Paths::setStorageRoot(storage_->path());
        if (ready()) myWebService::resetConnectin(server_.address);
    }

    QTemporaryDir* storage_ = [] {
        auto* dir = new QTemporaryDir;
        benchapp::atEnd([dir] { delete dir; });
        return dir;
    }();
    benchapp::OfficeServer server_{{QStringLiteral("--test-operations")}};
};

// Loads and waits for COMPLETE (a cached reply completes inside load()).
bool loadBox(LetterBoxReq& box) {
    bool done = false;
    bool failed = false;
    const auto ok = box.addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { done = true; });
    const auto ko = box.addEventListener(rt::Event::UNLOAD, [&](rt::Event&) { failed = true; });
    box.load(kLetters);
    pumpUntil([&] { return done || failed; });
    box.removeEventListener(rt::Event::COMPLETE, ok);
    box.removeEventListener(rt::Event::UNLOAD, ko);
    return done && box.data && box.data->length() == kLetters;
}

void BM_LetterBoxFromServer(benchmark::State& state) {
    if (!Setting::get().ready()) {
        state.SkipWithError("officeserver did not start");
        return;
    }
    auto box = rt::make<LetterBoxReq>(true, false);
    if (!loadBox(*box)) state.SkipWithError("the box did not load");
    for (auto _ : state)
        if (!loadBox(*box)) state.SkipWithError("the box did not load");
    SavedDatas2::finishWrites();
    state.SetItemsProcessed(state.iterations() * kLetters);
}
BENCHMARK(BM_LetterBoxFromServer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LetterBoxFromCache(benchmark::State& state) {
    if (!Setting::get().ready()) {
        state.SkipWithError("officeserver did not start");
        return;
    }
    auto fill = rt::make<LetterBoxReq>(true, false);
    if (!loadBox(*fill)) state.SkipWithError("the box did not load");
    SavedDatas2::finishWrites();
    auto box = rt::make<LetterBoxReq>(true, true);
    for (auto _ : state) {
        if (!loadBox(*box) || box->myToken) state.SkipWithError("the box was not answered from the cache");
    }
    state.SetItemsProcessed(state.iterations() * kLetters);
}
BENCHMARK(BM_LetterBoxFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
