#pragma once
// Driving the file browser in the application's large window as a user does: its folder
// "FileManager" emptied for the test, the buttons the window shows, and a tap on one of them by
// its caption.
//
//   const QString base = browsertest::emptyFileManager();
//   FileBrowser::browsToLoad([] {});
//   browsertest::choose(u"docs"_qs);
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include "PopMenu1.h"
#include "popForm/PopButton.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuContent.h"
#include "runtime/storage/File.h"
#include "support/PopupTestSupport.h"
#include "support/RootTestSupport.h"

namespace browsertest {

/// The browser's base folder, removed with everything in it; answers its path.
inline QString emptyFileManager() {
    const QString base = rt::File::applicationStorageDirectory()->nativePath() + QStringLiteral("/FileManager");
    QDir(base).removeRecursively();
    return base;
}

inline PopMenuContenDisplay& column() { return *PopMenu1::ME1.lock()->myContent; }

/// The window's main text as given (before shaping).
inline QString mainText() {
    auto content = PopMenu1::ME1.lock()->cashedContents;
    return content ? content->mainTXT : QString();
}

/// The captions of the shown buttons, in order.
inline QStringList captions() {
    QStringList out;
    for (PopButton* b : poptest::buttonsOf(column())) out << b->title;
    return out;
}

/// Lets the window open (or change), taps the button with that caption and lets the next window
/// open.
inline void choose(const QString& caption, int ticksAfter = 12) {
    roottest::tick(12);
    PopButton* button = poptest::buttonTitled(column(), caption);
    ASSERT_TRUE(button) << "no button " << caption.toStdString() << " in " << captions().join(u" | ").toStdString();
    roottest::tap(button);
    roottest::tick(ticksAfter);
}

}  // namespace browsertest
