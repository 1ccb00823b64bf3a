#include "Tolvar/UnicodeLaCorrector.h"

namespace {

constexpr char16_t kNoBreakSpace = 0x00A0;
constexpr char16_t kLamInitial = 0xFEDF, kLamMedial = 0xFEE0;

// The ligature of an alef form followed (in visual order) by a lam form; 0 when the pair has
// none. The rules fuse alef final + lam initial first, then remove the no-break spaces, then fuse
// the other seven pairs: so that pair fuses only when no no-break space stood between its two
// halves, the others also across one.
char16_t ligature(char16_t alef, char16_t lam, bool acrossNoBreakSpace) {
    if (lam == kLamInitial) {
        switch (alef) {
        case 0xFE8E: return acrossNoBreakSpace ? 0 : 0xFEFB;
        case 0xFE84: return 0xFEF7;
        case 0xFE82: return 0xFEF5;
        case 0xFE88: return 0xFEF9;
        default: return 0;
        }
    }
    switch (alef) {
    case 0xFE84: return 0xFEF8;
    case 0xFE88: return 0xFEFA;
    case 0xFE82: return 0xFEF6;
    case 0xFE8E: return 0xFEFC;
    default: return 0;
    }
}

}  // namespace

int UnicodeLaCorrector::laCorrection(char16_t* v, int n) {
    // No alef form is a lam form, so the pairs never overlap and one pass finds them all.
    int r = 0;
    while (r < n && v[r] != kNoBreakSpace && v[r] != kLamInitial && v[r] != kLamMedial) ++r;
    int w = r;
    bool acrossNoBreakSpace = false;
    for (; r < n; ++r) {
        const char16_t c = v[r];
        if (c == kNoBreakSpace) {
            acrossNoBreakSpace = true;
            continue;
        }
        if ((c == kLamInitial || c == kLamMedial) && w > 0) {
            if (const char16_t fused = ligature(v[w - 1], c, acrossNoBreakSpace)) {
                v[w - 1] = fused;
                acrossNoBreakSpace = false;
                continue;
            }
        }
        v[w++] = c;
        acrossNoBreakSpace = false;
    }
    return w;
}

QString UnicodeLaCorrector::laCorrection(const QString& text) {
    QString s = text;
    if (s.isEmpty()) return s;
    s.truncate(laCorrection(reinterpret_cast<char16_t*>(s.data()), int(s.size())));
    return s;
}
