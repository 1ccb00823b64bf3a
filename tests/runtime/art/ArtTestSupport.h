#pragma once
// Shared pieces of the art tests: the example library of Data/art/examples (the README's
// examples), the class it binds, frame ticks, and reading a snippet of art for its problems.
#include <gtest/gtest.h>

#include "runtime/art/ArtLibrary.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MovieClip.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

namespace arttest {

inline QString examplesDir() { return testenv::sourceDir() + QStringLiteral("/Data/art/examples"); }

/// Loads the example library (once per program; loading it again changes nothing).
inline void loadExamples() {
    static const bool ok = rt::ArtLibrary::load(examplesDir() + QStringLiteral("/examples.xml"));
    ASSERT_TRUE(ok) << rt::ArtLibrary::errors().join(u'\n').toStdString();
}

/// The problems reading `xml` adds to the library's list.
inline QStringList problemsOf(const QString& xml) {
    const qsizetype before = rt::ArtLibrary::errors().size();
    rt::ArtLibrary::loadText(xml, examplesDir(), QStringLiteral("case.xml"));
    return rt::ArtLibrary::errors().mid(before);
}

/// Runs exactly `n` frame ticks.
inline void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
        const quint64 start = rt::Clock::frameCount();
        while (rt::Clock::frameCount() == start) rt::Clock::advance(1);
    }
}

/// The card of the example library, as a screen class writes it: its parts are taken by name in
/// the constructor, and a subclass may hand it other art.
class Card : public rt::MovieClip {
    RT_OBJECT("examples::Card")
public:
    Card() : Card(rt::Symbol::of<Card>()) {}
    explicit Card(const rt::Symbol* art) : rt::MovieClip(art) {
        title = rt::Symbol::part<rt::TextField>(this, QStringLiteral("title_txt"));
        badge = rt::Symbol::part<rt::MovieClip>(this, QStringLiteral("badge_mc"));
        partsInConstructor = numChildren();
        constructed = true;
    }
    rt::Ref<rt::TextField> title;
    rt::Ref<rt::MovieClip> badge;
    int partsInConstructor = -1;
    bool constructed = false;
};

}  // namespace arttest
