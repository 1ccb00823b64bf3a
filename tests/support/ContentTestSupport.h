#pragma once
// A page table and configuration of the test's own: each test gets a temporary application folder
// holding the shipped descriptor and language file, and the engine's content state as before
// start-up. RootTestSupport.h builds the application root on it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "appManager/event/AppEventContent.h"
#include "appManager/pageManager/History.h"
#include "contents/Contents.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/system/Paths.h"
#include "support/QStringPrinter.h"

namespace roottest {

/// A page table holding the home page (the design size as its content box) and these pages.
inline QString pageTable(const QStringList& pages) {
    return QStringLiteral(R"(<pages><page id="home"><type>home</type><content w="768" h="1024"/></page>)") +
           pages.join(QString()) + QStringLiteral("</pages>");
}

struct ContentTest : ::testing::Test {
    void SetUp() override {
        rt::ArtLibrary::loadDefault();  // from the shipped folder, before the test's folder stands in
        shippedDir_ = rt::Paths::applicationDirectory();
        QDir().mkpath(appDir_.path() + QStringLiteral("/Data"));
        for (const char* file : {"application.xml", "language.xml"})
            QFile::copy(shippedDir_ + QStringLiteral("/Data/") + QLatin1String(file),
                        appDir_.path() + QStringLiteral("/Data/") + QLatin1String(file));
        rt::Paths::setApplicationDirectory(appDir_.path());
        writeData(pageTable({}));
        writeConfig(QStringLiteral("<config/>"));
        resetContent();
    }
    void TearDown() override {
        resetContent();
        rt::Paths::setApplicationDirectory(shippedDir_);
    }

    void writeData(const QString& xml) { write(QStringLiteral("Data/data.xml"), xml); }
    void writeConfig(const QString& xml) { write(QStringLiteral("Data/config.xml"), xml); }
    void write(const QString& relative, const QString& text) {
        QFile f(appDir_.path() + QLatin1Char('/') + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    void remove(const QString& relative) { QFile::remove(appDir_.path() + QLatin1Char('/') + relative); }

    static void resetContent() {
        Contents::reset();
        History::clear();
        AppEventContent::currentLink = nullptr;
    }

private:
    QTemporaryDir appDir_;
    QString shippedDir_;
};

}  // namespace roottest
