// Text fields and the art library: laying out a 2,000-character Persian paragraph (visual-order
// presentation forms, as the shaper hands them over) in a 600-pixel word-wrapped field, the
// line-by-line probing the Persian layout does with it, drawing it, and making a 50-part symbol.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QStringList>

#include "Tolvar/Unicode.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/RenderContext.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

namespace {

QString fromCodes(std::initializer_list<char16_t> codes) {
    QString s;
    for (char16_t c : codes) s.append(QChar(c));
    return s;
}

// A Persian paragraph of `length` characters, shaped into visual order.
QString shapedParagraph(int length) {
    const QStringList words = {
        fromCodes({0x0633, 0x0644, 0x0627, 0x0645}),                  // salam
        fromCodes({0x0646, 0x0627, 0x0645, 0x0647}),                  // name
        fromCodes({0x0645, 0x06CC, 0x200C, 0x0634, 0x0648, 0x062F}),  // mishavad
        fromCodes({0x0627, 0x062F, 0x0627, 0x0631, 0x0647}),          // edare
        fromCodes({0x06AF, 0x0632, 0x0627, 0x0631, 0x0634}),          // gozaresh
        fromCodes({0x06F1, 0x06F4, 0x06F0, 0x06F3}),                  // 1403
    };
    QString logical;
    for (int i = 0; logical.size() < length; ++i) logical += words[i % words.size()] + u' ';
    Unicode shaper(true);
    QString shaped = shaper.toUnicode(logical.left(length), 0);
    while (shaped.size() < length) shaped += u' ';
    return shaped.left(length);
}

rt::Ref<rt::TextField> persianField(double width) {
    auto f = rt::make<rt::TextField>();
    f->setDefaultTextFormat(rt::make<rt::TextFormat>(u"B Yekan Regular"_qs, 20, 0x333333).get());
    f->setMultiline(true);
    f->setWordWrap(true);
    f->setWidth(width);
    return f;
}

// Laying the paragraph out from scratch: set the text and ask for the lines.
void BM_TextFieldLayOutPersianParagraph(benchmark::State& state) {
    const QString text = shapedParagraph(2000);
    auto f = persianField(600);
    for (auto _ : state) {
        f->setText(text);
        benchmark::DoNotOptimize(f->numLines());
    }
    state.SetItemsProcessed(state.iterations() * text.size());
    state.counters["lines"] = f->numLines();
}
BENCHMARK(BM_TextFieldLayOutPersianParagraph);

// What the Persian plain layout does per line: prepend a filler character and count the lines
// again, many times over.
void BM_TextFieldFillerProbe(benchmark::State& state) {
    const QString text = shapedParagraph(2000);
    auto f = persianField(600);
    int probes = 0;
    for (auto _ : state) {
        QString filler;
        const int lines = (f->setText(text), f->numLines());
        for (int i = 0; i < 40; ++i) {
            filler += u'-';
            f->setText(filler + text);
            benchmark::DoNotOptimize(f->numLines() != lines);
            ++probes;
        }
    }
    state.SetItemsProcessed(probes);
}
BENCHMARK(BM_TextFieldFillerProbe);

// Reading every character's box, as the rich layout measures a line.
void BM_TextFieldCharBoundaries(benchmark::State& state) {
    const QString text = shapedParagraph(2000);
    auto f = persianField(600);
    f->setText(text);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < text.size(); ++i)
            if (auto box = f->getCharBoundaries(i)) sum += box->width;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_TextFieldCharBoundaries);

// Drawing the laid-out paragraph into a picture.
void BM_TextFieldDrawPersianParagraph(benchmark::State& state) {
    auto f = persianField(600);
    f->setText(shapedParagraph(2000));
    f->setHeight(f->textHeight() + 4);
    QImage image(600, int(f->height()) + 1, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        rt::RenderContext ctx;
        ctx.painter = &p;
        f->render(ctx);
    }
    state.SetItemsProcessed(state.iterations() * f->length());
}
BENCHMARK(BM_TextFieldDrawPersianParagraph);

// A list row of 50 parts: backgrounds, labels, icons from a nested symbol, a tweened marker.
void BM_ArtInstantiateFiftyPartSymbol(benchmark::State& state) {
    static const bool loaded = [] {
        QString xml = u"<library><symbol name=\"BenchIcon\"><circle radius=\"6\" fill=\"#2060c0\"/>"
                      "<rect x=\"-2\" y=\"-2\" width=\"4\" height=\"4\" fill=\"#ffffff\"/></symbol>"
                      "<symbol name=\"BenchRow\" length=\"10\">"_qs;
        for (int i = 0; i < 50; ++i) {
            const QString name = u"part%1"_qs.arg(i);
            switch (i % 5) {
            case 0: xml += u"<rect name=\"%1\" x=\"%2\" width=\"40\" height=\"30\" radius=\"4\" fill=\"#eeeeee\" stroke=\"#cccccc\"/>"_qs.arg(name).arg(i * 10); break;
            case 1: xml += u"<text name=\"%1\" x=\"%2\" width=\"80\" height=\"30\" align=\"right\">\uFEE1\uFEFC\uFEB3</text>"_qs.arg(name).arg(i * 10); break;
            case 2: xml += u"<use symbol=\"BenchIcon\" name=\"%1\" x=\"%2\" y=\"15\"/>"_qs.arg(name).arg(i * 10); break;
            case 3: xml += u"<path name=\"%1\" x=\"%2\" d=\"M0 0 L10 0 L5 8 Z\" fill=\"#888888\"/>"_qs.arg(name).arg(i * 10); break;
            case 4: xml += u"<circle name=\"%1\" x=\"%2\" radius=\"3\" fill=\"#d92c5c\"><key frame=\"10\" x=\"%3\" ease=\"out\"/></circle>"_qs.arg(name).arg(i * 10).arg(i * 10 + 20); break;
            }
        }
        xml += u"</symbol></library>"_qs;
        return rt::ArtLibrary::loadText(xml, QString(), u"bench.xml"_qs);
    }();
    if (!loaded) {
        state.SkipWithError("the benchmark's art did not load");
        return;
    }
    for (auto _ : state) {
        auto row = rt::ArtLibrary::instantiate(u"BenchRow"_qs);
        benchmark::DoNotOptimize(row.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ArtInstantiateFiftyPartSymbol);

}  // namespace
