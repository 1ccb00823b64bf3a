#pragma once
// Shared pieces of the text tests: fields made in one line, measuring with a probe field, and
// Persian words as the shaper hands them over (presentation forms in visual order).
#include <gtest/gtest.h>

#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"
#include "support/QStringPrinter.h"

namespace texttest {

// سلام: meem (isolated), lam-alef (final), seen (initial), in visual order: all but the meem join.
inline const QString SALAM = QStringLiteral(u"\uFEE1\uFEFC\uFEB3");
// بسم: meem (final), seen (medial), beh (initial), in visual order: one joined word.
inline const QString BESM = QStringLiteral(u"\uFEE2\uFEB4\uFE91");
// کتاب: beh (final), alef (final), teh (medial), keheh (initial).
inline const QString KETAB = QStringLiteral(u"\uFE90\uFE8E\uFE98\uFB90");

/// A field in the Persian face at `size`, `width` wide, with word wrap as asked.
inline rt::Ref<rt::TextField> field(const QString& text, double width = 400, bool wrap = false, double size = 20) {
    auto f = rt::make<rt::TextField>();
    f->setDefaultTextFormat(rt::make<rt::TextFormat>(u"B Yekan Regular"_qs, size).get());
    f->setWordWrap(wrap);
    f->setMultiline(wrap);
    f->setWidth(width);
    f->setText(text);
    return f;
}

/// The advances of `text` on one line, as a field without word wrap measures them.
inline double measure(const QString& text, double size = 20) { return field(text, 4000, false, size)->textWidth(); }

/// Every line's text, in order.
inline QStringList lineTexts(const rt::TextField& f) {
    QStringList out;
    for (int i = 0; i < f.numLines(); ++i) out << f.getLineText(i);
    return out;
}

}  // namespace texttest
