/*
 * Checks the string functions of rt::Str against results written out by hand. Most tests are
 * tables: a loop builds the arguments from a row, calls one function, compares, and streams the
 * row's input into the failure message so that a failing row can be told from its neighbours.
 * Lists are flattened to one line of text first, so a whole result is compared at once. The tests
 * share no state and can run in any order, but within a test a RegExp may serve several calls, and
 * then its lastIndex carries over.
 */
#include <gtest/gtest.h>

#include "support/QStringPrinter.h"

#include <cmath>

#include "runtime/core/Error.h"
#include "runtime/lang/Str.h"

using rt::RegExp;
namespace Str = rt::Str;

namespace {

// Gives "null" for a missing array but an empty text for an empty one. A list holding one empty
// string also prints as nothing, so a test that must tell those two apart has to check the length
// as well.
QString items(const rt::Ref<rt::Array>& a) {
    if (!a) return QStringLiteral("null");
    QStringList out;
    for (const rt::Value& v : a->items()) out.append(v.isUndefined() ? QStringLiteral("undefined") : v.toString());
    return out.join(u'|');
}

// A null piece prints as "<null>" and an empty one as nothing, so "[a|<null>|b]" and "[a||b]"
// differ. An empty list and a list of one empty piece both print as "[]", which is why the split
// tests also check sizes.
QString pieces(const QStringList& list) {
    QStringList out;
    for (const QString& s : list) out.append(s.isNull() ? QStringLiteral("<null>") : s);
    return QStringLiteral("[") + out.join(u'|') + u']';
}

}  // namespace

TEST(StrTest, ReplaceWithTemplate) {
    struct Case {
        const char16_t* subject;
        const char16_t* pattern;
        const char* flags;
        const char16_t* replacement;
        const char16_t* expected;
    };
    // In a replacement $& is the match, $` the text before it, $' the text after it and $$ a
    // dollar sign. For "abc" with b, "$`|$'" becomes "a|c", and between the untouched a and c that
    // gives "aa|cc". Two digits are read as one group number only if that group exists: with
    // eleven groups $11 is "k", with one group $10 is $1 and a "0". An empty match counts too: a*
    // on "aaa" matches the three letters and then nothing at the end, hence "XX".
    const Case cases[] = {
        {u"a-b-c", u"-", "", u"+", u"a+b-c"},                        // first only without "g"
        {u"a-b-c", u"-", "g", u"+", u"a+b+c"},
        {u"John Smith", u"(\\w+)\\s(\\w+)", "", u"$2, $1", u"Smith, John"},
        {u"abc", u"b", "", u"[$&]", u"a[b]c"},
        {u"abc", u"b", "", u"$`|$'", u"aa|cc"},
        {u"abc", u"b", "", u"$$", u"a$c"},
        {u"abc", u"b", "", u"x$", u"ax$c"},
        {u"abc", u"b", "", u"$%", u"a$%c"},
        {u"abc", u"(b)", "", u"$2", u"a$2c"},                        // no such group: as written
        {u"abc", u"(b)", "", u"$10", u"ab0c"},                       // $1 then "0"
        {u"abc", u"(b)", "", u"$01", u"abc"},
        {u"abcdefghijk", u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "", u"$11$10", u"kj"},
        {u"abc", u"(x)?b", "", u"[$1]", u"a[]c"},                    // group that took no part
        {u"aaa", u"a*", "g", u"X", u"XX"},
        {u"abc", u"", "g", u"-", u"-a-b-c-"},
        {u"A-a", u"a", "gi", u"o", u"o-o"},
        {u"سلام", u"ل", "", u"_", u"س_ام"},
        {u"call 0912-345-6789 now", u"(\\d|-){8,}", "gi", u"<a href=\"tel:$&\">$&</a>",
         u"call <a href=\"tel:0912-345-6789\">0912-345-6789</a> now"},
        {u"<div class=x>a</div><br/>b", u"<\\/?div[^>]*>", "gi", u"", u"a<br/>b"},
        {u"www.site.ir and http://x.ir", u"(www|http:\\/\\/)[^ \\n\\r]*", "gi", u"<$&>",
         u"<www.site.ir> and <http://x.ir>"},
    };
    for (const Case& c : cases) {
        // A new RegExp for each row, so the lastIndex left by a "g" row can't change where the
        // next row starts.
        RegExp re(QString::fromUtf16(c.pattern), QString::fromLatin1(c.flags));
        EXPECT_EQ(Str::replace(QString::fromUtf16(c.subject), re, QString::fromUtf16(c.replacement)),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.subject).toStdString() << " /" << QString::fromUtf16(c.pattern).toStdString()
            << "/" << c.flags << " -> " << QString::fromUtf16(c.replacement).toStdString();
    }
}

// Text emptied by a replacement is the empty String, not the null value.
TEST(StrTest, EmptyResultsAreEmptyStringsNotNull) {
    const QString abc = QStringLiteral("abc");
    // Two of the calls are given a null QString as the replacement, and one gets it back from the
    // function. Even then the result has to be a non-null empty text.
    const QString results[] = {
        Str::replace(abc, RegExp(QStringLiteral("abc")), QString()),
        Str::replace(QStringLiteral(""), RegExp(QStringLiteral("x"), QStringLiteral("g")), QStringLiteral("y")),
        Str::replace(abc, RegExp(QStringLiteral("."), QStringLiteral("g")), [](const rt::Args&) { return QString(); }),
        Str::replace(abc, QStringLiteral("abc"), QString()),
        Str::split(QStringLiteral("a,"), QStringLiteral(",")).last(),
        Str::split(QStringLiteral(",a"), RegExp(QStringLiteral(","))).first(),
        Str::substr(abc, 3),
        Str::substring(abc, 1, 1),
        Str::slice(abc, 2, 1),
        Str::charAt(abc, 3),
        Str::decodeURI(QStringLiteral("")),
    };
    for (const QString& r : results) {
        EXPECT_TRUE(r.isEmpty());
        // This is the check that separates the two cases: isEmpty() is true for a null QString as
        // well.
        EXPECT_TRUE(rt::Value(r).isString());
    }
    // The pattern matches the empty text at 0 and its group takes part with nothing in it. Both
    // entries are therefore empty strings, unlike a group that took no part, which is undefined.
    rt::Ref<rt::Array> m = Str::match(QStringLiteral(""), RegExp(QStringLiteral("(x*)")));
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->at(0).isString());
    EXPECT_TRUE(m->at(1).isString());
}

// The function gets (match, groups..., index, input) for each match; its text replaces it.
TEST(StrTest, ReplaceWithFunction) {
    std::vector<rt::Args> calls;
    RegExp re(QStringLiteral("(\\d)(x)?"), QStringLiteral("g"));
    const QString out = Str::replace(QStringLiteral("a1b2x"), re, [&](const rt::Args& a) {
        // Copied, so that the arguments can be examined after replace has returned.
        calls.push_back(a);
        return QStringLiteral("<") + a[0].toString() + u'>';
    });
    EXPECT_EQ(out, "a<1>b<2x>");
    ASSERT_EQ(calls.size(), 2u);
    // Five arguments: the match, two groups, the index and the input. The count stays the same
    // when a group took no part, so the index is found at the same place for each match.
    EXPECT_EQ(calls[0].size(), 5u);
    EXPECT_EQ(calls[0][1].toString(), "1");
    // No "x" follows the 1, so the optional group took no part and is undefined, not an empty
    // string.
    EXPECT_TRUE(calls[0][2].isUndefined());
    EXPECT_EQ(calls[0][3].toNumber(), 1);
    EXPECT_EQ(calls[0][4].toString(), "a1b2x");
    EXPECT_EQ(calls[1][2].toString(), "x");
    // The second match starts at the 2 in "a1b2x". The index refers to the input, not to the text
    // built so far, which is already longer.
    EXPECT_EQ(calls[1][3].toNumber(), 3);

    // Unicode escapes written as "u0633" turned into their characters, as a runtime function.
    auto correct = rt::Function::of([](const rt::Args& a) -> rt::Value {
        // mid(1) drops the "u" and the rest is read as hexadecimal: "u0633" gives 0x633, the
        // letter seen.
        return Str::fromCharCode(Str::parseInt(a[0].toString().mid(1), 16));
    }, 1);
    RegExp escape(QStringLiteral("u[0-9a-f][0-9a-f][0-9a-f][0-9a-f]"), QStringLiteral("gi"));
    // The pattern takes exactly four digits, so the "A" after u0644 stays as text although it is a
    // hexadecimal digit too. The backslash is not part of the pattern and stays as well. The "i"
    // flag is what lets "06CC" match.
    EXPECT_EQ(Str::replace(QStringLiteral("\\u0633u0644AMu06CC"), escape, correct), u"\\سلAMی");

    RegExp first(QStringLiteral("o"));
    EXPECT_EQ(Str::replace(QStringLiteral("foo"), first, [](const rt::Args&) { return QStringLiteral("0"); }), "f0o");
}

TEST(StrTest, ReplaceWithStringPatternReplacesTheFirstOnly) {
    // The dot is looked for literally. Read as a pattern it would match the "a".
    EXPECT_EQ(Str::replace(QStringLiteral("a.b.c"), QStringLiteral("."), QStringLiteral("-")), "a-b.c");
    EXPECT_EQ(Str::replace(QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral("-")), "abc");
    // An empty pattern is found at position 0, so the replacement goes in front.
    EXPECT_EQ(Str::replace(QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("-")), "-abc");
    EXPECT_EQ(Str::replace(QStringLiteral("a;\">b;\">"), QStringLiteral(";\">"), QStringLiteral("\">")), "a\">b;\">");
    // The $ sequences are expanded for a string pattern just as for a RegExp.
    EXPECT_EQ(Str::replace(QStringLiteral("abc"), QStringLiteral("b"), QStringLiteral("[$&]")), "a[b]c");
}

TEST(StrTest, MatchAndSearch) {
    RegExp tags(QStringLiteral("<[^>]*>"), QStringLiteral("gi"));
    // A "g" match has to start from the beginning whatever lastIndex says. If it began at 5, the
    // "<b>" at 0 would be missing from the list.
    tags.setLastIndex(5);
    const QString html = QStringLiteral("<b>x</b><I>y</I>");
    EXPECT_EQ(items(Str::match(html, tags)), "<b>|</b>|<I>|</I>");
    EXPECT_EQ(tags.lastIndex(), 0);
    // With "g" and no match the list is empty, not null.
    rt::Ref<rt::Array> none = Str::match(QStringLiteral("plain"), tags);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->length(), 0);
    // The list ends with an empty entry: after "aaa" the pattern matches once more, with nothing,
    // at the end of the text.
    EXPECT_EQ(items(Str::match(QStringLiteral("aaa"), RegExp(QStringLiteral("a*"), QStringLiteral("g")))), "aaa|");

    RegExp once(QStringLiteral("(\\d)(\\d)"));
    rt::Ref<rt::Array> m = Str::match(QStringLiteral("ab123"), once);
    // Without "g" the result is the first match followed by its groups, not a list of all matches.
    EXPECT_EQ(items(m), "12|1|2");
    EXPECT_EQ(m->get("index").toNumber(), 2);
    // Without "g" a failed match gives a null reference, so callers must test it before use.
    EXPECT_FALSE(Str::match(QStringLiteral("abc"), once));

    // The "g" expression has been used above, and search still reports the first tag at 0.
    EXPECT_EQ(Str::search(html, tags), 0);
    EXPECT_EQ(Str::search(QStringLiteral("ab123"), once), 2);
    EXPECT_EQ(Str::search(QStringLiteral("abc"), once), -1);
}

TEST(StrTest, SplitByString) {
    struct Case {
        const char16_t* subject;
        const char16_t* separator;
        int limit;
        const char* expected;
    };
    // A limit of -1 returns all the pieces and 0 returns none. A separator at the end leaves an
    // empty last piece, so "a,b," has three.
    const Case cases[] = {
        {u"a,b,,c", u",", -1, "[a|b||c]"},
        {u"a,b,", u",", -1, "[a|b|]"},
        {u"", u",", -1, "[]"},            // one empty piece (printed as nothing)
        {u"abc", u"", -1, "[a|b|c]"},
        {u"", u"", -1, "[]"},
        {u"a,b,c", u",", 2, "[a|b]"},
        {u"a,b,c", u",", 0, "[]"},
        {u"abc", u";", -1, "[abc]"},
        {u"a<>b<>c", u"<>", -1, "[a|b|c]"},
    };
    for (const Case& c : cases) {
        const QStringList got = Str::split(QString::fromUtf16(c.subject), QString::fromUtf16(c.separator), c.limit);
        EXPECT_EQ(pieces(got).toStdString(), c.expected) << QString::fromUtf16(c.subject).toStdString();
    }
    // These two print alike, so the size decides: empty text holds one empty piece when the
    // separator isn't found, but none when the separator is empty itself.
    EXPECT_EQ(Str::split(QString(), QStringLiteral(",")).size(), 1);
    EXPECT_EQ(Str::split(QString(), QString()).size(), 0);
}

TEST(StrTest, SplitByRegExp) {
    struct Case {
        const char16_t* subject;
        const char16_t* pattern;
        int limit;
        const char* expected;
    };
    // The limit counts captured groups as well as pieces: "a1b2c" split at (\d) with limit 2 stops
    // after "a" and "1". A group that took no part adds a null piece. Empty matches split between
    // characters but never inside a surrogate pair, so the two code units of the emoji stay
    // together.
    const Case cases[] = {
        {u"a1b2c3", u"\\d", -1, "[a|b|c|]"},
        {u"abc", u"(?:)", -1, "[a|b|c]"},              // empty matches split between characters
        {u"a, b ,c", u"\\s*,\\s*", -1, "[a|b|c]"},
        {u"a1b", u"(\\d)", -1, "[a|1|b]"},              // captured groups are put in between
        {u"a1b", u"(\\d)(x)?", -1, "[a|1|<null>|b]"},
        {u"a1b2c", u"(\\d)", 2, "[a|1]"},
        {u"a1b2c", u"(\\d)", 3, "[a|1|b]"},
        {u" a b ", u" ", -1, "[|a|b|]"},
        {u"", u"x", -1, "[]"},                           // one empty piece
        {u"", u"(?:)", -1, "[]"},
        {u"ab", u"x*", -1, "[a|b]"},
        {u"😀x", u"(?:)", -1, "[😀|x]"},
    };
    for (const Case& c : cases) {
        const QStringList got = Str::split(QString::fromUtf16(c.subject), RegExp(QString::fromUtf16(c.pattern)), c.limit);
        EXPECT_EQ(pieces(got).toStdString(), c.expected)
            << QString::fromUtf16(c.subject).toStdString() << " /" << QString::fromUtf16(c.pattern).toStdString() << "/";
    }
    EXPECT_EQ(Str::split(QString(), RegExp(QStringLiteral("x"))).size(), 1);
    // An empty pattern matches the empty text and leaves no pieces, whereas "x" above fails to
    // match and leaves the text as one piece.
    EXPECT_EQ(Str::split(QString(), RegExp(QString())).size(), 0);
}

TEST(StrTest, CharactersOutsideTheText) {
    const QString s = QStringLiteral("سلام");
    EXPECT_EQ(Str::charAt(s, 0), u"س");
    EXPECT_EQ(Str::charAt(s, -1), "");
    // Needed beside the comparison above, because a null QString also equals "".
    EXPECT_FALSE(Str::charAt(s, -1).isNull());
    EXPECT_EQ(Str::charAt(s, 4), "");
    EXPECT_EQ(Str::charCodeAt(s, 0), 0x633);
    // NaN is not equal to itself, so EXPECT_EQ could never pass here.
    EXPECT_TRUE(std::isnan(Str::charCodeAt(s, 4)));
    EXPECT_TRUE(std::isnan(Str::charCodeAt(s, -1)));
    // The emoji is stored as the pair D83D DE00, and index 1 gives its second half.
    EXPECT_EQ(Str::charCodeAt(QStringLiteral("😀"), 1), 0xDE00);  // code units, not characters
}

TEST(StrTest, Pieces) {
    const QString s = QStringLiteral("abcdef");
    struct Case {
        const char* what;
        QString got;
        const char* expected;
    };
    // The second number is a length for substr and an end position for substring and slice.
    // Negative numbers count from the end in slice and in the start of substr, so slice 1,-1 ends
    // at 6 - 1 = 5 and gives "bcde"; substring takes them as 0. With start and end reversed,
    // substring swaps them and slice gives nothing.
    const Case cases[] = {
        {"substr 1,3", Str::substr(s, 1, 3), "bcd"},
        {"substr 4", Str::substr(s, 4), "ef"},
        {"substr -2", Str::substr(s, -2), "ef"},
        {"substr -10,2", Str::substr(s, -10, 2), "ab"},
        {"substr 2,-1", Str::substr(s, 2, -1), ""},
        {"substr 9", Str::substr(s, 9), ""},
        {"substring 1,3", Str::substring(s, 1, 3), "bc"},
        {"substring 3,1", Str::substring(s, 3, 1), "bc"},
        {"substring -2,2", Str::substring(s, -2, 2), "ab"},
        {"substring 4,99", Str::substring(s, 4, 99), "ef"},
        {"substring 4", Str::substring(s, 4), "ef"},
        {"slice 1,3", Str::slice(s, 1, 3), "bc"},
        {"slice -2", Str::slice(s, -2), "ef"},
        {"slice 1,-1", Str::slice(s, 1, -1), "bcde"},
        {"slice 3,1", Str::slice(s, 3, 1), ""},
        {"slice -100,2", Str::slice(s, -100, 2), "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(StrTest, IndexOfAndLastIndexOf) {
    const QString s = QStringLiteral("aXbXc");
    const QString x = QStringLiteral("X");
    EXPECT_EQ(Str::indexOf(s, x), 1);
    EXPECT_EQ(Str::indexOf(s, x, 2), 3);
    EXPECT_EQ(Str::indexOf(s, x, 4), -1);
    EXPECT_EQ(Str::indexOf(s, x, -5), 1);
    // An empty text is found at the starting position itself, limited to the length: 99 becomes 5.
    EXPECT_EQ(Str::indexOf(s, QString(), 2), 2);
    EXPECT_EQ(Str::indexOf(s, QString(), 99), 5);
    EXPECT_EQ(Str::indexOf(s, QStringLiteral("x")), -1);  // case matters
    // Overlapping hits are found one position after the last.
    EXPECT_EQ(Str::indexOf(QStringLiteral("aaa"), QStringLiteral("aa"), 1), 1);

    EXPECT_EQ(Str::lastIndexOf(s, x), 3);
    EXPECT_EQ(Str::lastIndexOf(s, x, 3), 3);
    // The position is the last place where a hit may start, so from 2 the "X" at 3 is passed over
    // and the one at 1 is found.
    EXPECT_EQ(Str::lastIndexOf(s, x, 2), 1);
    EXPECT_EQ(Str::lastIndexOf(s, x, 0), -1);
    EXPECT_EQ(Str::lastIndexOf(s, QStringLiteral("Xc")), 3);
    EXPECT_EQ(Str::lastIndexOf(s, QString()), 5);
    EXPECT_EQ(Str::lastIndexOf(s, QStringLiteral("aXbXcd")), -1);
}

TEST(StrTest, CaseAndCharCodes) {
    EXPECT_EQ(Str::toLowerCase(QStringLiteral("PDF Doc.PDF")), "pdf doc.pdf");
    EXPECT_EQ(Str::toUpperCase(QStringLiteral("pdf")), "PDF");
    EXPECT_EQ(Str::toUpperCase(QStringLiteral("i")), "I");  // no locale rules
    EXPECT_EQ(Str::toLowerCase(QStringLiteral("سلام")), u"سلام");
    EXPECT_EQ(Str::fromCharCode(0x633), u"س");
    // Codes are taken modulo 65536: 65601 leaves 65, an "A".
    EXPECT_EQ(Str::fromCharCode(65536 + 65), "A");
    EXPECT_EQ(Str::fromCharCode({0x633, 0x644, 65}), u"سلA");
}

TEST(StrTest, Uris) {
    // Escapes of reserved characters stay escaped, exactly as written.
    EXPECT_EQ(Str::decodeURI(QStringLiteral("file:///a%20b%2Fc%3f%D8%B3.pdf")), u"file:///a b%2Fc%3fس.pdf");
    EXPECT_EQ(Str::decodeURI(QStringLiteral("%23%24%26%2B%2C%3A%3B%3D%40")), "%23%24%26%2B%2C%3A%3B%3D%40");
    // Unlike decodeURI, the component form also turns %2F into a slash.
    EXPECT_EQ(Str::decodeURIComponent(QStringLiteral("a%2Fb%20%F0%9F%98%80")), u"a/b 😀");
    // Characters outside ASCII are written as their UTF-8 bytes, one escape a byte: two for the
    // Arabic letter, four for the emoji.
    EXPECT_EQ(Str::encodeURIComponent(QString::fromUtf16(u"a b/س?-_.!~*'()😀")), "a%20b%2F%D8%B3%3F-_.!~*'()%F0%9F%98%80");
    EXPECT_EQ(Str::encodeURI(QStringLiteral("http://x.ir/a b?q=1#f")), "http://x.ir/a%20b?q=1#f");

    // The ways an escape can fail: cut short, not hexadecimal, a UTF-8 lead byte with no
    // continuation byte after it, an overlong form, an encoded surrogate, and a byte that UTF-8
    // never uses.
    for (const char* broken : {"%", "%2", "%G0", "%D8", "%D8%20", "%C0%80", "%ED%A0%80", "%FF"}) {
        try {
            Str::decodeURI(QString::fromLatin1(broken));
            // Records the failure and goes on, so the remaining inputs are still tried.
            ADD_FAILURE() << broken << " decoded";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.name(), "URIError") << broken;
        }
    }
    // Half a surrogate pair has no UTF-8 form. The first call has a high half with nothing after
    // it, the second a low half with no high one before it.
    EXPECT_THROW(Str::encodeURIComponent(QString(QChar(0xD800))), rt::Error);
    EXPECT_THROW(Str::encodeURIComponent(QString(QChar(0xDC00)) + u'a'), rt::Error);
}

TEST(StrTest, ParseInt) {
    struct Case {
        const char16_t* text;
        int radix;
        double expected;  // NAN for none
    };
    // Radix 0 lets the text decide: 16 after a "0x", otherwise 10. Reading stops at the first
    // character that isn't a digit in the radix, so "0x10" is 16 in radix 16 but 0 in radix 10,
    // where it stops at the "x". No digit at all, or a radix outside 2 to 36, gives NaN. The last
    // row is 2^53 + 1, which a double can't hold and which rounds to 2^53.
    const Case cases[] = {
        {u"0xFF8800", 0, 16746496},
        {u"0x1G", 0, 1},
        {u"0X10", 0, 16},
        {u"0x", 0, NAN},
        {u"  42px", 0, 42},
        {u"\u00A0\t7", 0, 7},
        {u"-17", 0, -17},
        {u"+5", 0, 5},
        {u"-0x10", 0, -16},
        {u"010", 0, 10},  // not octal
        {u"3.9", 0, 3},
        {u"1e3", 0, 1},
        {u"abc", 0, NAN},
        {u"", 0, NAN},
        {u"- 1", 0, NAN},
        {u"ff", 16, 255},
        {u"0x10", 16, 16},
        {u"0x10", 10, 0},
        {u"z", 36, 35},
        {u"101", 2, 5},
        {u"12", 1, NAN},
        {u"12", 37, NAN},
        {u"۱۲", 0, NAN},  // Persian digits are not digits here
        {u"9007199254740993", 0, 9007199254740992},
    };
    for (const Case& c : cases) {
        const double got = Str::parseInt(QString::fromUtf16(c.text), c.radix);
        // NaN needs its own branch because it compares unequal even to itself.
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(got)) << QString::fromUtf16(c.text).toStdString();
        else EXPECT_EQ(got, c.expected) << QString::fromUtf16(c.text).toStdString() << " radix " << c.radix;
    }
}

TEST(StrTest, ParseFloat) {
    struct Case {
        const char* text;
        double expected;
    };
    // The longest start of the text that forms a number is used. An exponent without digits is
    // dropped, so "1e+" is 1, and there is no hexadecimal form: "0x10" stops after the 0.
    const Case cases[] = {
        {"3.14abc", 3.14}, {".5", 0.5},   {"-.5e2x", -50}, {"1e", 1},     {"1e+", 1},
        {"2E-2", 0.02},    {"  12", 12},  {"1.2.3", 1.2},  {"5.", 5},     {"-Infinityx", -INFINITY},
        {"abc", NAN},      {"", NAN},     {".", NAN},      {"-", NAN},    {"0x10", 0},
    };
    for (const Case& c : cases) {
        const double got = Str::parseFloat(QString::fromLatin1(c.text));
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(got)) << c.text;
        else EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(StrTest, NumberToStringInARadix) {
    struct Case {
        double n;
        int radix;
        const char* expected;
    };
    // Fractions are written in the radix too: 0.25 is 4/16, so 10.25 becomes "a.4".
    // 1152921504606846976 is 2^60, or 16^15, a 1 and fifteen zeros. Only radix 10 turns to an
    // exponent at 1e21; radix 16 writes all the digits.
    const Case cases[] = {
        {16711680, 16, "ff0000"},
        {255, 16, "ff"},
        {0, 16, "0"},
        {-255, 16, "-ff"},
        {5, 2, "101"},
        {0.5, 2, "0.1"},
        {10.25, 16, "a.4"},
        {1152921504606846976.0, 16, "1000000000000000"},
        {1e21, 16, "3635c9adc5dea00000"},
        {1e21, 10, "1e+21"},
        {1709617023000, 10, "1709617023000"},
        {35, 36, "z"},
        {NAN, 16, "NaN"},
        {-INFINITY, 2, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(Str::toString(c.n, c.radix), c.expected) << c.n << " radix " << c.radix;
    // A radix outside 2 to 36 throws here, whereas parseInt answers it with NaN.
    EXPECT_THROW(Str::toString(10, 1), rt::Error);
    EXPECT_THROW(Str::toString(10, 37), rt::Error);
}

TEST(StrTest, ToFixed) {
    struct Case {
        double n;
        int digits;
        const char* expected;
    };
    // Rounding goes by the exact binary value: 1.45 is stored slightly below 1.45 and gives "1.4",
    // while 2.5 is an exact half and gives "3". A negative number that rounds to zero keeps its
    // sign, and from 1e21 on the digit count is ignored in favour of the exponent form.
    const Case cases[] = {
        {1.005, 2, "1.00"},  // 1.005 is a little below in binary
        {2.5, 0, "3"},       // exact halves go away from zero
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {1.45, 1, "1.4"},
        {123.456, 2, "123.46"},
        {999.5, 0, "1000"},
        {0, 2, "0.00"},
        {-0.001, 2, "-0.00"},
        {0.000001, 7, "0.0000010"},
        {1e20, 2, "100000000000000000000.00"},
        {1e21, 2, "1e+21"},
        {NAN, 2, "NaN"},
        {3, 20, "3.00000000000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Str::toFixed(c.n, c.digits), c.expected) << c.n << " to " << c.digits;
    // The digit count may run from 0 to 20; the last row of the table uses the upper end.
    EXPECT_THROW(Str::toFixed(1, 21), rt::Error);
    EXPECT_THROW(Str::toFixed(1, -1), rt::Error);
}
