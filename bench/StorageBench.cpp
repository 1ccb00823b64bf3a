// AMF 3 encoding and decoding of a cached reply, and asynchronous SQL inserts as the key-value
// store makes them.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "runtime/core/Array.h"
#include "runtime/core/FieldTable.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/SQLConnection.h"
#include "runtime/storage/SQLEvent.h"
#include "runtime/storage/SQLStatement.h"
#include "runtime/system/ClassRegistry.h"

namespace {

// A letter-box row with ten typed fields, like the models replies are parsed into.
class BenchLetter : public rt::Object {
    // The fields mix int, unsigned, double, bool, string and one untyped rt::Value, so a pass over
    // the rows meets several kinds of value and not strings alone.
    RT_OBJECT("bench.models::BenchLetter")
public:
    int Id = 0;
    QString Subject;
    QString SenderName;
    QString Code;
    double SendDate = 0;
    bool Seen = false;
    bool HasAttachment = false;
    int Priority = 0;
    unsigned FolderId = 0;
    rt::Value RowGuid;
    // The table is built on the first call and then shared by every instance. Being static, it
    // keeps the returned pointer valid. A new member takes part only once it has its own field()
    // entry here, since the names are given by hand.
    const rt::FieldTable* fieldTable() const override {
        static const rt::FieldTable t = rt::Fields<BenchLetter>(staticClassName())
                                            .field("Id", &BenchLetter::Id)
                                            .field("Subject", &BenchLetter::Subject)
                                            .field("SenderName", &BenchLetter::SenderName)
                                            .field("Code", &BenchLetter::Code)
                                            .field("SendDate", &BenchLetter::SendDate)
                                            .field("Seen", &BenchLetter::Seen)
                                            .field("HasAttachment", &BenchLetter::HasAttachment)
                                            .field("Priority", &BenchLetter::Priority)
                                            .field("FolderId", &BenchLetter::FolderId)
                                            .field("RowGuid", &BenchLetter::RowGuid);
        return &t;
    }
};
RT_REGISTER_CLASS(BenchLetter, "bench.models.BenchLetter", "")

rt::Ref<rt::Array> typedReply(int n) {
    // Every value is derived from the row index, so each run gets the same data. Row 7, for
    // example, is unseen (7 % 3 is 1), has no attachment, priority 3 and folder 7.
    auto reply = rt::make<rt::Array>();
    for (int i = 0; i < n; ++i) {
        auto l = rt::make<BenchLetter>();
        l->Id = 100000 + i;
        l->Subject = QStringLiteral("درخواست شماره %1 برای بررسی و اقدام").arg(i);
        // Only 40 sender names occur, while subjects and codes differ in each row. AMF 3 can write
        // a repeated string as a reference, so this mix affects the encoded size.
        l->SenderName = QStringLiteral("کارشناس %1").arg(i % 40);
        l->Code = QStringLiteral("1403/%1/ص").arg(i);
        // One minute apart, in milliseconds. The double factor matters: i * 60000 in int would
        // overflow from row 35792 on.
        l->SendDate = 1710000000000.0 + i * 60000.0;
        l->Seen = i % 3 == 0;
        l->HasAttachment = i % 5 == 0;
        l->Priority = i % 4;
        l->FolderId = unsigned(i % 12);
        // The index is padded to four digits, so row 7 ends in 000000000007 and the length stays
        // the same up to row 9999.
        l->RowGuid = QStringLiteral("7f1c%1-aa00-4b5e-9c3d-00000000%2").arg(i % 10).arg(i, 4, 10, QLatin1Char('0'));
        reply->push(rt::Value(l));
    }
    return reply;
}

// The same rows as the plain objects a SOAP reply is normalised into.
rt::Ref<rt::Array> plainReply(int n) {
    auto reply = rt::make<rt::Array>();
    rt::Ref<rt::Array> typed = typedReply(n);
    for (const rt::Value& v : typed->items()) {
        auto o = rt::make<rt::Object>();
        // Fields are copied by name onto a bare rt::Object, which drops the class and keeps the
        // values, so the typed and plain figures compare the same content.
        for (const QString& k : v.object()->keys()) o->set(k, v.object()->get(k));
        reply->push(rt::Value(o));
    }
    return reply;
}

void encode(benchmark::State& state, const rt::Ref<rt::Array>& reply) {
    int64_t bytes = 0;
    for (auto _ : state) {
        // A new buffer for each pass keeps length() equal to one encoded reply, and makes the
        // buffer's allocation part of the measured time.
        auto b = rt::make<rt::ByteArray>();
        b->writeObject(rt::Value(reply));
        bytes += b->length();
        benchmark::DoNotOptimize(b->data().constData());
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * reply->length());
}

void decode(benchmark::State& state, const rt::Ref<rt::Array>& reply) {
    auto b = rt::make<rt::ByteArray>();
    b->writeObject(rt::Value(reply));
    for (auto _ : state) {
        // Writing leaves the position at the end, and each read moves it there again, so without
        // the rewind there would be nothing to decode.
        b->setPosition(0);
        rt::Value v = b->readObject();
        benchmark::DoNotOptimize(v.object());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * b->length());
    state.SetItemsProcessed(state.iterations() * reply->length());
}

// The reply is built as an argument, before the timed loop starts, and the temporary lives until
// encode returns.
void BM_Amf3EncodeTypedReply(benchmark::State& state) { encode(state, typedReply(int(state.range(0)))); }
void BM_Amf3DecodeTypedReply(benchmark::State& state) { decode(state, typedReply(int(state.range(0)))); }
void BM_Amf3EncodePlainReply(benchmark::State& state) { encode(state, plainReply(int(state.range(0)))); }
void BM_Amf3DecodePlainReply(benchmark::State& state) { decode(state, plainReply(int(state.range(0)))); }
BENCHMARK(BM_Amf3EncodeTypedReply)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Amf3DecodeTypedReply)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Amf3EncodePlainReply)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Amf3DecodePlainReply)->Arg(1000)->Unit(benchmark::kMillisecond);

// Pumps the main thread's events until `done`, as the program's event loop would.
template <class F>
void pumpUntil(F done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

rt::Ref<rt::SQLConnection> openStore(const QTemporaryDir& dir) {
    auto file = rt::make<rt::File>(dir.path() + QStringLiteral("/updatedSaves"));
    auto c = rt::make<rt::SQLConnection>();
    bool open = false;
    // Listening before openAsync means the OPEN event cannot be missed.
    c->addEventListener(rt::SQLEvent::OPEN, [&](rt::Event&) { open = true; });
    c->openAsync(file);
    auto create = rt::make<rt::SQLStatement>();
    create->setSqlConnection(c);
    create->setText(QStringLiteral("create table SAVED_DATA (ID VARCHAR(1) , VALUE BLOB , DATE INT)"));
    create->execute();
    // Returns only when the connection is open and the create statement has finished, so callers
    // can insert into SAVED_DATA at once.
    pumpUntil([&] { return open && !create->executing(); });
    return c;
}

void closeStore(const rt::Ref<rt::SQLConnection>& c) {
    bool closed = false;
    c->addEventListener(rt::SQLEvent::CLOSE, [&](rt::Event&) { closed = true; });
    c->close();
    // Waiting for CLOSE lets the connection finish with its file before the caller's QTemporaryDir
    // goes out of scope and deletes the directory.
    pumpUntil([&] { return closed; });
}

// One statement, the next insert started from the previous one's RESULT: the store's writer,
// each insert its own transaction.
void BM_SqlAsyncInsertsOneAtATime(benchmark::State& state) {
    const int n = int(state.range(0));
    auto value = rt::ByteArray::fromBytes(QByteArray(600, 'v'));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto c = openStore(dir);
        auto insert = rt::make<rt::SQLStatement>();
        insert->setSqlConnection(c);
        int done = 0;
        auto next = [&] {
            insert->clearParameters();
            // The date is part of the SQL text, so the text changes with each insert. Format 'f'
            // with no decimals writes 1710000000000 in full, where the default format may choose
            // an exponent.
            insert->setText(QStringLiteral("insert into SAVED_DATA  values( @ID , @VALUE , %1 )").arg(1710000000000.0 + done, 0, 'f', 0));
            insert->parameters()->set(QStringLiteral("@ID"), QStringLiteral("GetInboxByFolderReq:ticket*%1*0:10.0.0.1").arg(done));
            insert->parameters()->set(QStringLiteral("@VALUE"), rt::Value(value));
            insert->execute();
        };
        insert->addEventListener(rt::SQLEvent::RESULT, [&](rt::Event&) {
            // Counts first, then compares: with n = 3, next() runs for done = 0, 1 and 2, and the
            // third RESULT starts nothing. The first call comes from outside, so n must be at
            // least 1.
            if (++done < n) next();
        });
        state.ResumeTiming();
        next();
        pumpUntil([&] { return done == n; });
        state.PauseTiming();
        closeStore(c);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// Real time is used because the main thread mostly waits for events, and its processor time would
// leave out work done elsewhere.
BENCHMARK(BM_SqlAsyncInsertsOneAtATime)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Every insert queued at once inside one transaction: the worker's own throughput.
void BM_SqlAsyncInsertsQueuedInATransaction(benchmark::State& state) {
    const int n = int(state.range(0));
    auto value = rt::ByteArray::fromBytes(QByteArray(600, 'v'));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto c = openStore(dir);
        state.ResumeTiming();
        int done = 0;
        c->begin();
        for (int i = 0; i < n; ++i) {
            // Each insert needs its own statement here because all are pending together. The SQL
            // text stays constant and the date is a bound parameter, unlike in the one-at-a-time
            // run.
            auto s = rt::make<rt::SQLStatement>();
            s->setSqlConnection(c);
            s->setText(QStringLiteral("insert into SAVED_DATA values( @ID , @VALUE , @DATE )"));
            s->parameters()->set(QStringLiteral("@ID"), QStringLiteral("key %1").arg(i));
            s->parameters()->set(QStringLiteral("@VALUE"), rt::Value(value));
            s->parameters()->set(QStringLiteral("@DATE"), 1710000000000.0 + i);
            s->addEventListener(rt::SQLEvent::RESULT, [&](rt::Event&) { ++done; });
            s->execute();
        }
        bool committed = false;
        c->addEventListener(rt::SQLEvent::COMMIT, [&](rt::Event&) { committed = true; });
        c->commit();
        // The clock runs until COMMIT is reported, so queuing, inserting and committing are all
        // measured.
        pumpUntil([&] { return committed; });
        state.PauseTiming();
        // COMMIT alone does not show that each insert reported its RESULT. A shortfall marks the
        // run as failed, as the item count below assumes n rows per iteration.
        if (done != n) state.SkipWithError("not every insert reported");
        closeStore(c);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SqlAsyncInsertsQueuedInATransaction)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
