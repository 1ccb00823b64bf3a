// Shaping of short office lines, side by side on the same lines (items = characters): our shaper
// cold (every line shaped), our shaper answered from the shaped-text cache (a list shown again
// from the same strings, and from equal texts in new strings, as after a reply is read again),
// and GNU FriBidi's reordering with Arabic shaping as the yardstick. FriBidi gets its best case:
// the lines are already in its 32-bit form and its output buffer is made once.
#include <benchmark/benchmark.h>

#include <fribidi.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "Tolvar/UnicodeStatic.h"
#include "tests/Tolvar/PersianLines.h"

namespace {

const QStringList& lines() {
    static const QStringList list = persianLines();
    return list;
}

qsizetype characters(const QStringList& list) {
    qsizetype n = 0;
    for (const QString& s : list) n += s.size();
    return n;
}

void BM_ShapeLinesCold(benchmark::State& state) {
    const QStringList& list = lines();
    for (auto _ : state)
        for (const QString& line : list) benchmark::DoNotOptimize(UnicodeStatic::convert(line));
    state.SetItemsProcessed(state.iterations() * characters(list));
}
BENCHMARK(BM_ShapeLinesCold);

void BM_ShapeLinesCached(benchmark::State& state) {
    const QStringList& list = lines();
    for (const QString& line : list) UnicodeStatic::convert(line, true);
    for (auto _ : state)
        for (const QString& line : list) benchmark::DoNotOptimize(UnicodeStatic::convert(line, true));
    state.SetItemsProcessed(state.iterations() * characters(list));
}
BENCHMARK(BM_ShapeLinesCached);

void BM_ShapeLinesCachedEqualCopies(benchmark::State& state) {
    const QStringList& list = lines();
    QStringList copies;
    for (const QString& line : list) {
        UnicodeStatic::convert(line, true);
        copies << QString(line.constData(), line.size());
    }
    for (auto _ : state)
        for (const QString& line : copies) benchmark::DoNotOptimize(UnicodeStatic::convert(line, true));
    state.SetItemsProcessed(state.iterations() * characters(list));
}
BENCHMARK(BM_ShapeLinesCachedEqualCopies);

void BM_ShapeLinesFriBidi(benchmark::State& state) {
    std::vector<std::vector<FriBidiChar>> logical;
    size_t longest = 0;
    for (const QString& line : lines()) {
        const QList<uint> ucs4 = line.toUcs4();
        logical.emplace_back(ucs4.cbegin(), ucs4.cend());
        longest = std::max(longest, logical.back().size());
    }
    std::vector<FriBidiChar> visual(longest + 1);

    // The yardstick must really shape: the first line's letters come back as presentation forms.
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    fribidi_log2vis(logical[0].data(), FriBidiStrIndex(logical[0].size()), &direction, visual.data(),
                    nullptr, nullptr, nullptr);
    if (!std::any_of(visual.begin(), visual.begin() + qsizetype(logical[0].size()),
                     [](FriBidiChar c) { return c >= 0xFE70 && c <= 0xFEFF; })) {
        state.SkipWithError("FriBidi did not shape");
        return;
    }

    for (auto _ : state) {
        for (const auto& line : logical) {
            direction = FRIBIDI_PAR_RTL;
            benchmark::DoNotOptimize(fribidi_log2vis(line.data(), FriBidiStrIndex(line.size()), &direction,
                                                     visual.data(), nullptr, nullptr, nullptr));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * characters(lines()));
}
BENCHMARK(BM_ShapeLinesFriBidi);

}  // namespace
