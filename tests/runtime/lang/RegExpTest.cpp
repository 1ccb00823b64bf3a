#include <gtest/gtest.h>

#include "support/QStringPrinter.h"

#include <QStringList>
#include <QtGlobal>

#include "runtime/lang/RegExp.h"
#include "runtime/lang/Str.h"

using rt::RegExp;

namespace {

// Collects the debug messages written while it lives.
class MessageLog {
public:
    MessageLog() {
        messages().clear();
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            messages().append(m);
        });
    }
    ~MessageLog() { qInstallMessageHandler(previous_); }
    QString all() const { return messages().join(u'\n'); }

private:
    static QStringList& messages() {
        static QStringList m;
        return m;
    }
    QtMessageHandler previous_;
};

QString items(const rt::Ref<rt::Array>& a) {
    if (!a) return QStringLiteral("null");
    QStringList out;
    for (const rt::Value& v : a->items()) out.append(v.isUndefined() ? QStringLiteral("undefined") : v.toString());
    return out.join(u'|');
}

}  // namespace

TEST(RegExpTest, ExecGivesMatchGroupsIndexAndInput) {
    RegExp re(QStringLiteral("(\\d+)-(x)?(\\d+)"));
    rt::Ref<rt::Array> m = re.exec(QStringLiteral("tel 0912-345"));
    ASSERT_TRUE(m);
    EXPECT_EQ(items(m), "0912-345|0912|undefined|345");
    EXPECT_EQ(m->get("index").toNumber(), 4);
    EXPECT_EQ(m->get("input").toString(), "tel 0912-345");
    EXPECT_FALSE(re.exec(QStringLiteral("no digits")));
    EXPECT_TRUE(rt::Value(re.exec(QStringLiteral("none"))).isNull());
}

// Under "g" exec walks the matches from lastIndex and starts over once none is left; without
// "g" lastIndex plays no part.
TEST(RegExpTest, GlobalExecWalksFromLastIndex) {
    const QString s = QStringLiteral("a1b22c333");
    RegExp re(QStringLiteral("\\d+"), QStringLiteral("g"));
    QStringList found;
    while (rt::Ref<rt::Array> m = re.exec(s))
        found.append(QStringLiteral("%1@%2-%3").arg(m->at(0).toString()).arg(m->get("index").toNumber()).arg(re.lastIndex()));
    EXPECT_EQ(found.join(u' '), "1@1-2 22@3-5 333@6-9");
    EXPECT_EQ(re.lastIndex(), 0);

    re.setLastIndex(4);
    EXPECT_EQ(items(re.exec(s)), "2");
    re.setLastIndex(100);
    EXPECT_FALSE(re.exec(s));
    EXPECT_EQ(re.lastIndex(), 0);

    RegExp once(QStringLiteral("\\d+"));
    once.setLastIndex(4);
    EXPECT_EQ(items(once.exec(s)), "1");
    EXPECT_EQ(once.lastIndex(), 4);
}

TEST(RegExpTest, GlobalTestMovesLastIndex) {
    RegExp re(QStringLiteral("a"), QStringLiteral("g"));
    const QString s = QStringLiteral("aa");
    EXPECT_TRUE(re.test(s));
    EXPECT_EQ(re.lastIndex(), 1);
    EXPECT_TRUE(re.test(s));
    EXPECT_FALSE(re.test(s));
    EXPECT_EQ(re.lastIndex(), 0);
    EXPECT_TRUE(re.test(s));
}

// The original's pattern syntax and flags, as page code writes them.
TEST(RegExpTest, SyntaxAndFlags) {
    struct Case {
        const char16_t* pattern;
        const char* flags;
        const char16_t* subject;
        const char16_t* expected;  // the first match, or nullptr for none
    };
    const Case cases[] = {
        {u"ABC", "i", u"xabcx", u"abc"},
        {u"^b", "", u"a\nb", nullptr},
        {u"^b", "m", u"a\nb", u"b"},
        {u"a$", "", u"a\n", nullptr},          // $ is the very end only
        {u"a$", "m", u"a\nb", u"a"},
        {u"a.b", "", u"a\nb", nullptr},
        {u"a.b", "s", u"a\nb", u"a\nb"},
        {u"a b # comment", "x", u"xaby", u"ab"},
        {u"\\u0627\\u0644", "", u"xالy", u"ال"},
        {u"\\x41", "", u"zA", u"A"},
        {u"\\d+", "", u"۱۲۳ 45", u"45"},          // \d is ASCII digits only
        {u"[a-z\\.\\-_]*\\@[a-z]*", "gi", u"mail info@site now", u"info@site"},
        {u"(\\d|-){8,}", "g", u"call 0912-345-6789", u"0912-345-6789"},
        {u"a(?!b)", "", u"abac", u"a"},
        {u"\\q", "", u"aqb", u"q"},             // unknown escapes stand for the letter
        {u"(a)|\\1b", "", u"b", u"b"},          // a group that did not take part matches ""
        {u"[]", "", u"abc", nullptr},
        {u"\\s", "", u"a\tb", u"\t"},
        {u".", "", u"😀", u"😀"},               // a surrogate pair is one character
        {u"\\bcat\\b", "", u"concat cat", u"cat"},
    };
    for (const Case& c : cases) {
        RegExp re(QString::fromUtf16(c.pattern), QString::fromLatin1(c.flags));
        EXPECT_TRUE(re.isValid()) << QString::fromUtf16(c.pattern).toStdString() << ": " << re.errorString().toStdString();
        rt::Ref<rt::Array> m = re.exec(QString::fromUtf16(c.subject));
        const QString got = m ? m->at(0).toString() : QStringLiteral("(none)");
        const QString want = c.expected ? QString::fromUtf16(c.expected) : QStringLiteral("(none)");
        EXPECT_EQ(got, want) << "/" << QString::fromUtf16(c.pattern).toStdString() << "/" << c.flags;
    }
}

TEST(RegExpTest, FlagsAndText) {
    RegExp re(QStringLiteral("a/b"), QStringLiteral("gimx"));
    EXPECT_TRUE(re.global());
    EXPECT_TRUE(re.ignoreCase());
    EXPECT_TRUE(re.multiline());
    EXPECT_TRUE(re.extended());
    EXPECT_FALSE(re.dotall());
    EXPECT_EQ(re.source(), "a/b");
    EXPECT_EQ(re.toString(), "/a/b/gimx");
    EXPECT_EQ(re.className(), "RegExp");
}

// A pattern made of the user's text, unescaped, matches nothing and says why in the log.
TEST(RegExpTest, BadPatternMatchesNothing) {
    for (const char* bad : {"(", "[abc", "a{2,1}", "*a", "(?<", "a)"}) {
        MessageLog log;
        RegExp re(QString::fromLatin1(bad), QStringLiteral("g"));
        EXPECT_FALSE(re.isValid()) << bad;
        EXPECT_FALSE(re.errorString().isEmpty());
        EXPECT_TRUE(log.all().contains(QString::fromLatin1(bad))) << bad << " not in: " << log.all().toStdString();
        const QString s = QStringLiteral("text with ( and [abc and *a");
        EXPECT_FALSE(re.exec(s));
        EXPECT_FALSE(re.test(s));
        EXPECT_EQ(rt::Str::replace(s, re, QStringLiteral("X")), s);
        EXPECT_EQ(rt::Str::search(s, re), -1);
        EXPECT_EQ(rt::Str::match(s, re)->length(), 0);
        EXPECT_EQ(rt::Str::split(s, re), QStringList{s});
    }
}

// Runaway backtracking stops at the match limits: no match, a log line, no hang.
TEST(RegExpTest, RunawayBacktrackingGivesUp) {
    MessageLog log;
    RegExp re(QStringLiteral("^(\\w+\\s?)*$"));
    const QString s = QString(40, u'a') + u'!';
    EXPECT_FALSE(re.exec(s));
    EXPECT_TRUE(log.all().contains(QStringLiteral("gave up"))) << log.all().toStdString();
}

// Escaping the inner quotes of JSON values: a pattern that keeps a backtracking point per
// character, run until the text stops changing, also over a value a megabyte long.
TEST(RegExpTest, DeepPatternOnLongText) {
    const QString pattern = QStringLiteral(
        "(\":\"((?!\"\\},\\{)(?!\",\")(?!\"\\}\\])(?!\"\\})(.))*[^\\\\])\"((?!\\},\\{)(?!,\")(?!\\}\\])(?!\\}))");
    ASSERT_EQ(pattern.size(), 81);
    RegExp re(pattern, QStringLiteral("gi"));
    ASSERT_TRUE(re.isValid()) << re.errorString().toStdString();
    auto escapeQuotes = [&re](QString text) {
        for (QString before; before != text;) {
            before = text;
            text = rt::Str::replace(text, re, QStringLiteral("$1\\\""));
        }
        return text;
    };
    EXPECT_EQ(escapeQuotes(QStringLiteral("{\"a\":\"say \"hi\" now\"}")), "{\"a\":\"say \\\"hi\\\" now\"}");
    const QString list = QStringLiteral("[{\"a\":\"x\",\"b\":\"y\"},{\"a\":\"z\"}]");
    EXPECT_EQ(escapeQuotes(list), list);

    const QString longValue = QStringLiteral("{\"a\":\"") + QString(1000000, u'x') + QStringLiteral("\"q\"}");
    const QString once = rt::Str::replace(longValue, re, QStringLiteral("$1\\\""));
    EXPECT_TRUE(once.endsWith(QStringLiteral("x\\\"q\"}"))) << once.right(20).toStdString();
}

// Subjects with lone surrogates and searches starting inside a pair do not fail.
TEST(RegExpTest, BrokenUtf16Subjects) {
    RegExp re(QStringLiteral("b"), QStringLiteral("g"));
    QString s = QStringLiteral("a");
    s += QChar(0xD800);
    s += QStringLiteral("b");
    rt::Ref<rt::Array> m = re.exec(s);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->get("index").toNumber(), 2);

    const QString pair = QStringLiteral("😀b");
    re.setLastIndex(1);  // between the two halves of the emoji
    m = re.exec(pair);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->get("index").toNumber(), 2);
    EXPECT_EQ(rt::Str::replace(pair, RegExp(QString(), QStringLiteral("g")), QStringLiteral("-")), "-😀-b-");
}
