#include "Tolvar/UnicodeLaCorrector.h"

QString UnicodeLaCorrector::laCorrection(const QString& text) {
    // Each pass replaces every occurrence before the next one starts, in this order: removing the
    // no-break spaces after the first pass lets the later passes fuse pairs it separated.
    struct Pair { char16_t alef, lam, ligature; };
    static constexpr Pair kFirst = {0xFE8E, 0xFEDF, 0xFEFB};
    static constexpr Pair kRest[] = {
        {0xFE84, 0xFEE0, 0xFEF8}, {0xFE88, 0xFEE0, 0xFEFA}, {0xFE82, 0xFEE0, 0xFEF6},
        {0xFE8E, 0xFEE0, 0xFEFC}, {0xFE84, 0xFEDF, 0xFEF7}, {0xFE82, 0xFEDF, 0xFEF5},
        {0xFE88, 0xFEDF, 0xFEF9},
    };
    auto fuse = [](QString& s, const Pair& p) {
        const QChar pair[2] = {QChar(p.alef), QChar(p.lam)};
        s.replace(QString(pair, 2), QString(QChar(p.ligature)));
    };

    QString s = text;
    fuse(s, kFirst);
    s.remove(QChar(0x00A0));
    for (const Pair& p : kRest) fuse(s, p);
    return s;
}
