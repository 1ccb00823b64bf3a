// Persian shaping throughput (characters per second), cold and through the shaped-text cache, on
// a long mixed Persian/Latin paragraph and on a list of short titles; line layout of a long
// paragraph in a narrow field, plain and rich, and through the cache; and Solar Hijri date
// conversions.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "Tolvar/DateManager/DateShamsi.h"
#include "Tolvar/Shamsi.h"
#include "Tolvar/Unicode.h"
#include "Tolvar/UnicodeStatic.h"
#include "runtime/lang/Date.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

namespace {

QString fromCodes(std::initializer_list<char16_t> codes) {
    QString s;
    for (char16_t c : codes) s.append(QChar(c));
    return s;
}

// Words of a letter: Persian words with lam-alef, ZWNJ, harakat and Persian digits, Latin words,
// ASCII numbers and punctuation, parentheses and guillemets.
QStringList words() {
    return {
        fromCodes({0x0633, 0x0644, 0x0627, 0x0645}),                               // salam
        fromCodes({0x0646, 0x0627, 0x0645, 0x0647}),                               // name
        fromCodes({0x0645, 0x06CC, 0x200C, 0x0634, 0x0648, 0x062F}),               // mishavad
        fromCodes({0x0627, 0x062F, 0x0627, 0x0631, 0x0647}),                       // edare
        QStringLiteral("report"),
        fromCodes({0x06F1, 0x06F4, 0x06F0, 0x06F3}),                               // 1403 in Persian digits
        QStringLiteral("(") + fromCodes({0x067E, 0x06CC, 0x0648, 0x0633, 0x062A}) + QStringLiteral(")"),
        QStringLiteral("2024-03-20"),
        fromCodes({0x00AB, 0x06A9, 0x062A, 0x0627, 0x0628, 0x00BB}),               // <<ketab>>
        fromCodes({0x0628, 0x064E, 0x0631, 0x064E, 0x0627, 0x06CC}),               // with harakat
        QStringLiteral("PDF,"),
        fromCodes({0x06AF, 0x0632, 0x0627, 0x0631, 0x0634}),                       // gozaresh
    };
}

QString paragraph(int length) {
    const QStringList w = words();
    QString p;
    for (int i = 0; p.size() < length; ++i) p += w[i % w.size()] + u' ';
    return p.left(length);
}

QStringList titles(int count) {
    const QStringList w = words();
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << w[i % w.size()] + u' ' + w[(i * 7 + 3) % w.size()] + u' ' + QString::number(i);
    return list;
}

qsizetype totalLength(const QStringList& list) {
    qsizetype n = 0;
    for (const QString& s : list) n += s.size();
    return n;
}

// A shaper made afresh for every paragraph: its per-character tables start empty.
void BM_ShapeParagraphNewShaper(benchmark::State& state) {
    const QString text = paragraph(int(state.range(0)));
    for (auto _ : state) {
        Unicode uni;
        benchmark::DoNotOptimize(uni.toUnicode(text));
    }
    state.SetItemsProcessed(state.iterations() * text.size());
    state.SetLabel("items = characters");
}
BENCHMARK(BM_ShapeParagraphNewShaper)->Arg(2000)->Arg(20000);

// The shared shaper, whose character tables are filled, without the cache.
void BM_ShapeParagraph(benchmark::State& state) {
    const QString text = paragraph(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(UnicodeStatic::convert(text));
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ShapeParagraph)->Arg(2000)->Arg(20000);

void BM_ShapeParagraphCached(benchmark::State& state) {
    const QString text = paragraph(int(state.range(0)));
    UnicodeStatic::convert(text, true);
    for (auto _ : state) benchmark::DoNotOptimize(UnicodeStatic::convert(text, true));
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ShapeParagraphCached)->Arg(2000)->Arg(20000);

void BM_ShapeTitleList(benchmark::State& state) {
    const QStringList list = titles(1000);
    for (auto _ : state)
        for (const QString& t : list) benchmark::DoNotOptimize(UnicodeStatic::convert(t));
    state.SetItemsProcessed(state.iterations() * totalLength(list));
}
BENCHMARK(BM_ShapeTitleList);

// A list shown again: every title is answered from the cache.
void BM_ShapeTitleListCached(benchmark::State& state) {
    const QStringList list = titles(1000);
    for (const QString& t : list) UnicodeStatic::convert(t, true);
    for (auto _ : state)
        for (const QString& t : list) benchmark::DoNotOptimize(UnicodeStatic::convert(t, true));
    state.SetItemsProcessed(state.iterations() * totalLength(list));
}
BENCHMARK(BM_ShapeTitleListCached);

void BM_HtmlShapeParagraph(benchmark::State& state) {
    const QStringList w = words();
    QString html;
    for (int i = 0; html.size() < 2000; ++i)
        html += (i % 5 == 0 ? QStringLiteral("<strong>") + w[i % w.size()] + QStringLiteral("</strong> ")
                            : w[i % w.size()] + u' ');
    Unicode uni;
    for (auto _ : state) benchmark::DoNotOptimize(uni.HTMLUnicode(html));
    state.SetItemsProcessed(state.iterations() * html.size());
}
BENCHMARK(BM_HtmlShapeParagraph);

rt::Ref<rt::TextField> narrowField() {
    auto f = rt::make<rt::TextField>();
    f->setDefaultTextFormat(rt::make<rt::TextFormat>(QStringLiteral("B Yekan Regular"), 16).get());
    f->setEmbedFonts(true);
    f->setWidth(220);  // a phone's narrow column
    f->setMultiline(true);
    f->setWordWrap(true);
    return f;
}

// The plain layout probes the field a character at a time at each line's end.
void BM_LayoutPlainParagraph(benchmark::State& state) {
    const QString text = paragraph(int(state.range(0)));
    Unicode uni(true);
    auto f = narrowField();
    for (auto _ : state) {
        uni.fastUnicodeOnLines(*f, text);
        benchmark::DoNotOptimize(f->numLines());
    }
    state.SetItemsProcessed(state.iterations() * text.size());
    state.counters["lines"] = f->numLines();
}
BENCHMARK(BM_LayoutPlainParagraph)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_LayoutRichParagraph(benchmark::State& state) {
    const QString text = QStringLiteral("<b>") + paragraph(200) + QStringLiteral("</b>") + paragraph(int(state.range(0)) - 200);
    Unicode uni(true);
    auto f = narrowField();
    for (auto _ : state) {
        uni.HTMLfastUnicodeOnLines(*f, text, true);
        benchmark::DoNotOptimize(f->numLines());
    }
    state.SetItemsProcessed(state.iterations() * text.size());
    state.counters["lines"] = f->numLines();
}
BENCHMARK(BM_LayoutRichParagraph)->Arg(2000)->Unit(benchmark::kMillisecond);

// A page shown again: the facade answers the laid-out HTML from its cache.
void BM_LayoutRichParagraphCached(benchmark::State& state) {
    const QString text = paragraph(int(state.range(0)));
    auto f = narrowField();
    UnicodeStatic::resetTemp();
    UnicodeStatic::htmlText(*f, text);
    for (auto _ : state) {
        UnicodeStatic::htmlText(*f, text);
        benchmark::DoNotOptimize(f->numLines());
    }
    state.SetItemsProcessed(state.iterations() * text.size());
    UnicodeStatic::resetTemp();
}
BENCHMARK(BM_LayoutRichParagraphCached)->Arg(2000)->Unit(benchmark::kMillisecond);

// 100,000 Gregorian days to Solar Hijri and back, by the day arithmetic alone.
void BM_ShamsiConversions100k(benchmark::State& state) {
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < 50000; ++i) {
            const auto s = Shamsi::MiladiToShamsi(1990 + i % 60, 1 + i % 12, 1 + i % 28);
            const auto g = Shamsi::ShamsiToMiladi(s[0], s[1], s[2]);
            sum += g[2];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ShamsiConversions100k)->Unit(benchmark::kMillisecond);

// 100,000 conversions through the runtime's Date in the device's zone, time of day included.
void BM_DateShamsiConversions100k(benchmark::State& state) {
    rt::Date::setTimeZone("Asia/Tehran");
    const double start = 1710885600000.0;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 50000; ++i) {
            const rt::Date d(start + double(i) * 3600000.0 * 7);
            const auto s = DateShamsi::miladiToShamsi(d);
            sum += DateShamsi::shamsiToMiladi(s)->time();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_DateShamsiConversions100k)->Unit(benchmark::kMillisecond);

}  // namespace
