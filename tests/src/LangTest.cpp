/*
 * Checks how Lang reads language files and answers for their keys. The fixture points the
 * process-wide application directory at a temporary folder, the cases write small XML files there
 * and load them by name, and TearDown puts the former directory back. Loaded wordings stay in Lang
 * and later files are laid over them, so the order of the loads matters within a case. The last
 * test loads the shipped file instead and needs the real directory in place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Lang.h"
#include "runtime/system/Paths.h"
#include "src/support/SoapTestSupport.h"

namespace {

// Language files written into a temporary application folder for the length of a test.
class LangFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The old directory has to be read before it is replaced, or there would be nothing to go
        // back to.
        saved_ = rt::Paths::applicationDirectory();
        rt::Paths::setApplicationDirectory(dir_.path());
    }
    void TearDown() override { rt::Paths::setApplicationDirectory(saved_); }
    // The file is closed when f goes out of scope, so the text is complete on disk before a load
    // that follows. A failed open ends only this helper, not the calling case.
    void write(const QString& name, const QString& text) {
        QFile f(QDir(dir_.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

private:
    QTemporaryDir dir_;
    QString saved_;
};

}  // namespace

TEST_F(LangFiles, EntriesGiveTheWordingOfTheCurrentLanguage) {
    // Four situations in one file: a key in both languages, one without the current language, one
    // given twice, and one in a second texts block, which is not read.
    write(QStringLiteral("first.xml"), QStringLiteral(
        "<language><currentlang>fa</currentlang><texts>"
        "<t_both><en>Back</en><fa>بازگشت</fa></t_both>"
        "<t_only_en><en>Only</en></t_only_en>"
        "<t_twice><fa>اول</fa></t_twice><t_twice><fa>دوم</fa></t_twice>"
        "</texts><texts><t_second_texts><fa>نه</fa></t_second_texts></texts></language>"));
    ASSERT_TRUE(Lang::load(QStringLiteral("first.xml")));
    EXPECT_EQ(Lang::currentLang, QStringLiteral("fa"));
    EXPECT_EQ(Lang::t(QStringLiteral("t_both")), QStringLiteral("بازگشت"));
    EXPECT_EQ(Lang::t(QStringLiteral("t_only_en")), QStringLiteral(""));
    // Qt compares an empty and a null string as equal, so this needs its own check. Empty means
    // that the key exists without a wording in the current language; null means that the key is
    // unknown.
    EXPECT_FALSE(Lang::t(QStringLiteral("t_only_en")).isNull());
    EXPECT_EQ(Lang::t(QStringLiteral("t_twice")), QStringLiteral("دوم"));
    EXPECT_TRUE(Lang::t(QStringLiteral("t_second_texts")).isNull());
    EXPECT_TRUE(Lang::t(QStringLiteral("t_not_there")).isNull());

    // A second file adds its keys and replaces equal ones; a file that cannot be read changes
    // nothing.
    write(QStringLiteral("second.xml"), QStringLiteral(
        "<language><currentlang>en</currentlang><texts><t_both><en>Return</en></t_both><t_new><en>New</en></t_new></texts></language>"));
    ASSERT_TRUE(Lang::load(QStringLiteral("second.xml")));
    EXPECT_EQ(Lang::t(QStringLiteral("t_both")), QStringLiteral("Return"));
    EXPECT_EQ(Lang::t(QStringLiteral("t_new")), QStringLiteral("New"));
    // The key is absent from the second file, so its Persian wording stays although the current
    // language is now English.
    EXPECT_EQ(Lang::t(QStringLiteral("t_twice")), QStringLiteral("دوم"));
    write(QStringLiteral("broken.xml"), QStringLiteral("<language><texts>"));
    EXPECT_FALSE(Lang::load(QStringLiteral("broken.xml")));
    EXPECT_FALSE(Lang::load(QStringLiteral("missing.xml")));
    EXPECT_EQ(Lang::t(QStringLiteral("t_new")), QStringLiteral("New"));
}

TEST_F(LangFiles, ALabelIsSetApartFromWhatFollowsItByOneSpace) {
    write(QStringLiteral("labels.xml"), QStringLiteral(
        "<language><currentlang>fa</currentlang><texts>"
        "<l_from><fa>فرستنده: </fa></l_from><l_empty><fa></fa></l_empty>"
        "</texts></language>"));
    ASSERT_TRUE(Lang::load(QStringLiteral("labels.xml")));
    EXPECT_EQ(Lang::label(QStringLiteral("l_from")) + QStringLiteral("رضا"), QStringLiteral("فرستنده: رضا"));
    // The separating space is added only after a wording, so an empty or unknown label gives an
    // empty string.
    EXPECT_EQ(Lang::label(QStringLiteral("l_empty")), QString()) << "no wording, no stray space";
    EXPECT_EQ(Lang::label(QStringLiteral("l_missing")), QString());
}

TEST(ShippedLanguageFile, HoldsAPersianWordingForEveryKeyInUse) {
    ASSERT_TRUE(Lang::load(QStringLiteral("Data/language.xml")));
    EXPECT_EQ(Lang::currentLang, QStringLiteral("fa"));
    for (const char* key : {"back", "search", "yes", "no", "please_wait", "no_internet", "please_login_again",
                            "login_values_are_wrong", "server_activity_problem"}) {
        const QString text = Lang::t(QString::fromLatin1(key));
        EXPECT_FALSE(text.isEmpty()) << key;
        // One character from the Arabic block is enough, so a wording may mix in Latin letters but
        // may not consist of them alone.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")))) << key;
    }
}
