// A box of 1,000 letters from load() to InboxModel objects, the way a letter-box page gets it:
// once from the stand-in server over loopback (the request, the reply's decoding and
// normalisation, the parse into models and the save into the reply cache), and once from the
// reply cache (a recent reply read back from AMF 3 and parsed, without the network). Then the
// page decode alone, in memory: the letter-list callers' decode (the page's records, the skip of
// a record that is no letter, the marks) beside the bare parse into models it is built on.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "dataManager/SavedDatas2.h"
#include "runtime/core/Array.h"
#include "runtime/core/Object.h"
#include "runtime/system/Paths.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"
#include "webService/webCallers/LetterPageCaller.h"

namespace {

constexpr int kLetters = 1000;

// The caller of the server's test box, decoded as every letter-list caller decodes a page.
class LetterBoxReq : public LetterPageCaller {
    RT_OBJECT("bench::LetterBoxReq")
public:
    LetterBoxReq(bool offlineDataIsOK, bool justLoadOffline)
        : LetterPageCaller(QStringLiteral("TestLetterBox"), offlineDataIsOK, justLoadOffline) {}
    void load(int count) { loadParams({rt::Value(count)}); }
    /// Decodes a reply as one from the server would be.
    void decode(const rt::Ref<rt::Array>& reply) { manageData(reply); }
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

// The server and a reply cache of their own, for every benchmark of this file.
class Setting {
public:
    static Setting& get() {
        static auto* s = new Setting;
        return *s;
    }
    bool ready() const { return !address_.isEmpty(); }

private:
    Setting() {
        SavedDatas2::close();
        rt::Paths::setStorageRoot(storage_.path());
        server_.setProgram(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../officeserver")));
        server_.setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"), data_.path(),
                              QStringLiteral("--test-operations")});
        server_.start();
        QString out;
        static const QRegularExpression listening(QStringLiteral("listening on http://(\\S+)"));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000 && !listening.match(out).hasMatch()) {
            if (!server_.waitForReadyRead(200) && server_.state() == QProcess::NotRunning) break;
            out += QString::fromUtf8(server_.readAllStandardOutput());
        }
        address_ = listening.match(out).captured(1);
        if (address_.isEmpty()) return;
        myWebService::resetConnectin(address_);
    }

    QTemporaryDir storage_;
    QTemporaryDir data_;
    QProcess server_;
    QString address_;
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

// A reply of one page of 1,000 letters with the fields a box row shows, as the SOAP client hands
// it over.
rt::Ref<rt::Array> letterPageReply() {
    auto records = rt::make<rt::Array>();
    for (int i = 0; i < kLetters; ++i) {
        auto letter = rt::Object::create();
        letter->set(QStringLiteral("LetterCode"), rt::Value(QStringLiteral("L-%1").arg(i)));
        letter->set(QStringLiteral("Subject"), rt::Value(QStringLiteral("درخواست بررسی قرارداد شماره %1").arg(i)));
        letter->set(QStringLiteral("SecretariatName"), rt::Value(QStringLiteral("دبیرخانه مرکزی")));
        letter->set(QStringLiteral("CreateDateStandard"), rt::Value(QStringLiteral("2026-03-01T10:15:00")));
        letter->set(QStringLiteral("IsConfidential"), rt::Value(QStringLiteral("false")));
        letter->set(QStringLiteral("IsNewLetter"), rt::Value(QStringLiteral("true")));
        letter->set(QStringLiteral("ReferText"), rt::Value(QStringLiteral("جهت اقدام")));
        records->push(rt::Value(letter));
    }
    auto page = rt::Object::create();
    page->set(QStringLiteral("itemCount"), rt::Value(kLetters));
    page->set(QStringLiteral("TestLetterBoxResult"), rt::Value(records));
    return rt::Array::of({rt::Value(page)});
}

void BM_LetterPageDecode(benchmark::State& state) {
    const rt::Ref<rt::Array> reply = letterPageReply();
    auto box = rt::make<LetterBoxReq>(false, false);
    for (auto _ : state) {
        box->decode(reply);
        if (box->data->length() != kLetters) state.SkipWithError("letters were lost");
    }
    state.SetItemsProcessed(state.iterations() * kLetters);
}
BENCHMARK(BM_LetterPageDecode)->Unit(benchmark::kMillisecond);

void BM_LetterPageBareParse(benchmark::State& state) {
    const rt::Ref<rt::Array> reply = letterPageReply();
    const rt::Value records = reply->at(0)[QStringLiteral("TestLetterBoxResult")];
    for (auto _ : state) {
        const rt::Ref<rt::Vector> letters = WebServiceParser::parsVector<InboxModel>(records);
        benchmark::DoNotOptimize(letters.get());
    }
    state.SetItemsProcessed(state.iterations() * kLetters);
}
BENCHMARK(BM_LetterPageBareParse)->Unit(benchmark::kMillisecond);

}  // namespace
