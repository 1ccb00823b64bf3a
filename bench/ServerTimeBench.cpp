// A page of 1,000 letter rows parsed into InboxModel objects, as a letter-box caller parses a reply:
// before the server's zone is known (the texts are taken as they come: the parse alone), with the
// server in the device's zone and with the server in UTC (each date-and-time text is moved to the
// device's clock).
#include <benchmark/benchmark.h>

#include <optional>

#include "runtime/core/Array.h"
#include "runtime/net/soap/WebService.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"

namespace {

// Rows as the server writes them: four date-and-time texts, four dates and a letter number.
rt::Ref<rt::Array> rows(int count) {
    auto out = rt::make<rt::Array>();
    for (int i = 0; i < count; ++i) {
        auto r = rt::Object::create();
        const QString at = QStringLiteral("1405/09/%1 %2:05").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i % 24, 2, 10, QLatin1Char('0'));
        for (const char* name : {"ReceivedDateTimeStandard", "FirstViewDateTimeStandard", "CreateDateTimeStandard", "DeadlineDateTimeStandard"})
            r->set(QLatin1String(name), rt::Value(at));
        for (const char* name : {"ReceivedDateStandard", "LetterDateStandard", "CreateDateStandard", "FirstViewDateStandard"})
            r->set(QLatin1String(name), rt::Value(at.left(10)));
        r->set(QStringLiteral("LetterNumberStandard"), rt::Value(QStringLiteral("1405/11/%1").arg(i)));
        r->set(QStringLiteral("Subject"), rt::Value(QStringLiteral("درخواست تمدید قرارداد %1").arg(i)));
        out->push(rt::Value(r));
    }
    return out;
}

void parsePage(benchmark::State& state, std::optional<int> serverZone) {
    const std::optional<int> saved = myWebService::ws().serverTimeZone;
    myWebService::ws().serverTimeZone = serverZone;
    const rt::Value page(rows(1000));
    for (auto _ : state) benchmark::DoNotOptimize(WebServiceParser::parsVector<InboxModel>(page));
    state.SetItemsProcessed(state.iterations() * 1000);
    myWebService::ws().serverTimeZone = saved;
}

void BM_ParseLetterRowsBeforeTheServersZoneIsKnown(benchmark::State& state) { parsePage(state, std::nullopt); }
BENCHMARK(BM_ParseLetterRowsBeforeTheServersZoneIsKnown)->Unit(benchmark::kMillisecond);

// The device is in Tehran (+03:30).
void BM_ParseLetterRowsOfAServerOnTheDevicesClock(benchmark::State& state) { parsePage(state, 210); }
BENCHMARK(BM_ParseLetterRowsOfAServerOnTheDevicesClock)->Unit(benchmark::kMillisecond);

void BM_ParseLetterRowsOfAServerInAnotherZone(benchmark::State& state) { parsePage(state, 0); }
BENCHMARK(BM_ParseLetterRowsOfAServerInAnotherZone)->Unit(benchmark::kMillisecond);

}  // namespace
