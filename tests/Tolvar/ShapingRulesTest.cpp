// The shaper against the shaping rules written out the slow, literal way: whole-string
// replacements for the normalisation, a fresh left-to-right test for every character, the
// directions of numbers and punctuation settled one rule at a time, the output built by
// prepending and the nine lam-alef passes one after another. Over real office lines and
// over random strings of the characters where the rules have corners (harakat, no-break spaces
// between lam and alef, shaped input, floating characters, parentheses, digits), in every
// setting the shell and the tests use, both must give the same string and leave the same
// direction in `lastRtlStatus`.
#include <gtest/gtest.h>

#include <QHash>
#include <cstdint>
#include <random>

#include "PersianForms.h"
#include "PersianLines.h"
#include "TextTestHelpers.h"
#include "Tolvar/Unicode.h"

namespace {

class LiteralShaper {
public:
    explicit LiteralShaper(bool mapDigits) : mapDigits_(mapDigits) {
        for (const LetterCase& c : kLetterCases) {
            // Right-joining letters have their final form in the medial slot and their isolated
            // form in the initial slot; the fillers are never read.
            const char16_t medial = c.dual ? c.medial : c.final;
            const char16_t initial = c.dual ? c.initial : c.isolated;
            table_.insert(c.key, u16({c.isolated, u' ', c.final, u' ', medial, u' ', initial}));
        }
        table_.insert(0x061F, u16({0x061F}));
        table_.insert(0x0640, QString(6, QChar(0x0640)));
        const char16_t mirrors[][2] = {{0xAB, 0xBB}, {0xBB, 0xAB}, {u'[', u']'}, {u']', u'['}, {u'(', u')'}, {u')', u'('}};
        for (const auto& m : mirrors) table_.insert(m[0], u16({m[1]}));
        table_.insert(0x066A, QStringLiteral("%"));
        for (char16_t h : {0x064B, 0x064D, 0x064E, 0x0652, 0x064F, 0x0650, 0x0651}) table_.insert(h, u16({h, h}));
        table_.insert(0x064C, u16({0xE824, 0xE824}));
        table_.insert(u',', u16({0x060C}));
    }

    QString toUnicode(const QString& text, int edges) {
        if (text.isEmpty()) return QStringLiteral("");
        last = true;
        QString s = text;
        s.replace(u16({0x0627, 0x0653}), u16({0x0622}));
        s.replace(QChar(0x06CC), QChar(0x064A));
        s.replace(QChar(0x00AC), QChar(u' '));
        if (s.isEmpty()) return QStringLiteral("");
        const int n = int(s.size());

        // The direction of each character: "R", "L", "N" (punctuation or space, left to right by
        // the test, or low punctuation the test calls right to left), "Z" (a control that is not
        // written), "ZR" and "ZL" (the direction marks).
        QStringList dir;
        QString glyph = s;
        bool anyR = false;
        for (int i = 0; i < n; ++i) {
            QChar c = s[i];
            const char16_t u = c.unicode();
            if (isControl(u)) {
                dir << (u == 0x200F || u == 0x061C ? "ZR" : u == 0x200E ? "ZL" : "Z");
                continue;
            }
            if (!isEnglish(c, &s, i, n, false)) {
                if (u < 0x0589) {
                    dir << "N";
                } else {
                    dir << "R";
                    anyR = true;
                }
                continue;
            }
            if (c == u'(' || c == u')') {
                const QString p = i > 0 ? QString(s[i - 1]) : QString();
                const QString q = i + 1 < n ? QString(s[i + 1]) : QString();
                const int pE = (p.isEmpty() || p == QStringLiteral(" ")) ? 0 : (isEnglish(p[0]) ? 1 : -1);
                const bool qE = !q.isEmpty() && q != QStringLiteral(" ") && isEnglish(q[0]);
                if (pE != 1 && !qE) glyph[i] = c == u'(' ? QChar(u')') : QChar(u'(');
            }
            if (mapDigits_ && u >= 0x0660 && u <= 0x0669) glyph[i] = QChar(u - 0x0660 + 0x06F0);
            const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= 0x80 && c.isLetterOrNumber());
            const bool neutral = !digit(u) && c != u'(' && c != u')' && !Unicode::forceToEnglish.contains(c) &&
                                 (u < 0x80 ? !letter : ((u == 0xA0 || !letter) && !Unicode::adad.contains(c)));
            dir << (neutral ? "N" : "L");
        }
        // A lone separator between two digits is part of the number.
        for (int i = 1; i + 1 < n; ++i) {
            if (QStringLiteral(u"/:.,-+\u066B\u066C").contains(s[i]) && digit(s[i - 1].unicode()) &&
                digit(s[i + 1].unicode())) {
                dir[i] = "L";
                glyph[i] = s[i];
            }
        }
        // In a line with R the line reads right to left: a run of N (with controls among it) is L
        // only when L stands on both its sides, else R. The start and the end count as R; a digit
        // counts as L when the nearest strong character before it is L, else as R.
        if (anyR) {
            const QStringList given = dir;
            auto numberPart = [&](int j) {
                return digit(s[j].unicode()) || QStringLiteral(u"/:.,-+\u066B\u066C").contains(s[j]);
            };
            auto sideIsR = [&](int j) {
                if (j < 0 || j >= n) return true;
                if (given[j] == "R" || given[j] == "ZR") return true;
                if (given[j] != "L" || !digit(s[j].unicode())) return false;
                for (int k = j - 1; k >= 0; --k) {
                    if (given[k] == "R" || given[k] == "ZR") return true;
                    if ((given[k] == "L" && !numberPart(k)) || given[k] == "ZL") return false;
                }
                return true;
            };
            for (int i = 0; i < n; ++i) {
                if (given[i] != "N") continue;
                int end = i;
                while (end < n && (given[end] == "N" || given[end] == "Z")) ++end;
                int b = i - 1;
                while (b >= 0 && given[b] == "Z") --b;
                if (sideIsR(b) || sideIsR(end))
                    for (int k = i; k < end; ++k)
                        if (dir[k] == "N") dir[k] = "R";
                i = end - 1;
            }
        }
        for (QString& d : dir)
            if (d == "N") d = "L";

        QString out, run;
        for (int i = 0; i < n; ++i) {
            if (dir[i].startsWith(u'Z')) continue;
            if (dir[i] == "L" || dir[i] == "N") {
                run += glyph[i];
                continue;
            }
            const QChar c = s[i];
            out = runForm(run) + out;
            run.clear();
            const int t = type(c);
            int j = i - 1;
            while (j >= 0 && type(s[j]) == 4) --j;
            int prev = j < 0 ? 0 : type(s[j]);
            j = i + 1;
            while (j < n && type(s[j]) == 4) ++j;
            int next = j >= n ? 0 : type(s[j]);
            if (i == 0 && (edges == 1 || edges == 3)) prev = 3;
            if (i == n - 1 && (edges == 2 || edges == 3)) next = 3;
            int form = 0;
            if (t == 4) {
                form = (prev & 1) | (next & 2);
            } else {
                if ((prev & 2) && (t & 1)) form |= 1;
                if ((next & 1) && (t & 2)) form |= 2;
            }
            out = letterForm(c, form) + out;
        }
        out = runForm(run) + out;

        const char16_t passes[][3] = {{0xFE8E, 0xFEDF, 0xFEFB}, {0x00A0, 0, 0}, {0xFE84, 0xFEE0, 0xFEF8},
                                      {0xFE88, 0xFEE0, 0xFEFA}, {0xFE82, 0xFEE0, 0xFEF6}, {0xFE8E, 0xFEE0, 0xFEFC},
                                      {0xFE84, 0xFEDF, 0xFEF7}, {0xFE82, 0xFEDF, 0xFEF5}, {0xFE88, 0xFEDF, 0xFEF9}};
        for (const auto& p : passes) {
            if (p[1] == 0) out.remove(QChar(p[0]));
            else out.replace(u16({p[0], p[1]}), u16({p[2]}));
        }
        return out;
    }

    bool last = true;  // lastRtlStatus as the rules leave it

private:
    bool isEnglish(QChar ch, const QString* text = nullptr, int index = 0, int length = 0, bool noRemember = false) {
        if (Unicode::smartTextAlign && text) {
            if (Unicode::floatingChars.contains(ch)) {
                const bool r = index + 1 < length ? isEnglish((*text)[index + 1], text, index + 1, length, true) : last;
                if (!noRemember) last = r;
                return r;
            }
            if (noRemember && Unicode::notSureChars.contains(ch)) return last;
        }
        const bool r = Unicode::forceToEnglish.contains(ch)
                       || (!table_.contains(ch.unicode()) && ch.unicode() < 1417 && !Unicode::estesna.contains(ch))
                       || Unicode::adad.contains(ch);
        if (!noRemember && !Unicode::notSureChars.contains(ch)) last = r;
        return r;
    }

    static bool isControl(char16_t u) {
        return (u >= 0x200B && u <= 0x200F) || (u >= 0x202A && u <= 0x202E) || (u >= 0x2060 && u <= 0x2064) ||
               (u >= 0x2066 && u <= 0x2069) || u == 0x061C || u == 0xFEFF;
    }
    static bool digit(char16_t u) {
        return (u >= u'0' && u <= u'9') || (u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9);
    }

    int type(QChar ch) const {
        // The non-joiner joins nothing, the joiner joins both ways, the other controls are
        // transparent.
        if (ch.unicode() == 0x200C) return 0;
        if (ch.unicode() == 0x200D) return 3;
        if (isControl(ch.unicode())) return 4;
        const auto it = table_.constFind(ch.unicode());
        if (it == table_.cend()) return 0;
        const QString& v = *it;
        auto at = [&](int i) { return i < v.size() ? int(v[i].unicode()) : -1; };
        if (v.size() == 6 && at(2) == at(1)) return 3;
        if (v.size() == 1) return 0;
        if (v.size() == 2) return 4;
        if (at(4) == at(2)) return 1;
        if (at(4) == at(6)) return 2;
        return at(0) == at(4) ? 0 : 3;
    }

    QString letterForm(QChar ch, int form) const {
        const auto it = table_.constFind(ch.unicode());
        if (it == table_.cend()) return QString(ch);
        static constexpr int kPosition[4] = {0, 2, 6, 4};
        return QString(it->at(std::min(int(it->size()) - 1, kPosition[form])));
    }

    QString runForm(const QString& run) const {
        if (run.size() == 1) {
            const auto it = table_.constFind(run[0].unicode());
            if (it != table_.cend() && it->size() == 1) return *it;
        }
        return run;
    }

    bool mapDigits_;
    QHash<char16_t, QString> table_;
};

// Characters where the rules have corners: letters of every joining type and the alefs and lams
// of the ligatures, harakat and tatweel, the characters the normalisation replaces, no-break
// spaces, presentation forms already shaped, mirrored brackets, digits of three scripts,
// floating and exception punctuation, Latin, and characters either side of U+0589.
const char16_t kCorners[] = {
    0x0644, 0x0644, 0x0627, 0x0627, 0x0623, 0x0625, 0x0622, 0x0653, 0x0628, 0x062F, 0x06CC, 0x064A,
    0x0647, 0x0629, 0x0626, 0x0621, 0x0698, 0x06C0, 0x06A9, 0x064E, 0x064C, 0x0651, 0x0640, 0x200C,
    0x200F, 0x00AC, 0x00A0, 0x00A0, 0xFE8E, 0xFEDF, 0xFEE0, 0xFE84, 0xFE82, 0xFE88, 0x0028, 0x0029,
    0x005B, 0x005D, 0x00AB, 0x00BB, 0x0031, 0x0039, 0x06F5, 0x06F0, 0x0663, 0x066A, 0x002C, 0x002E,
    0x002D, 0x002F, 0x005C, 0x003A, 0x002B, 0x003D, 0x0020, 0x0020, 0x0020, 0x0061, 0x005A, 0x0022,
    0x061F, 0x0588, 0x0589, 0x4E2D, 0xFFFD, 0x200D, 0x200C, 0x200E, 0x200F, 0x061C, 0xFEFF, 0x0021,
    0x003B, 0x066B, 0x066C, 0x0669, 0x0032, 0x06F2,
};

QStringList randomStrings(int count) {
    std::mt19937 random(20240321);
    QStringList list;
    for (int k = 0; k < count; ++k) {
        QString s;
        const int length = int(random() % 25);
        for (int i = 0; i < length; ++i) s.append(QChar(kCorners[random() % std::size(kCorners)]));
        list << s;
    }
    return list;
}

// The settings a shaper reads; each test case sets them before the shapers are made, as the
// shell does at start-up, and they are put back afterwards.
struct Setting {
    const char* name;
    bool mapDigits;
    bool smart;
    QString estesna;
    QString forceToEnglish;
};

class ShapingRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {Unicode::estesna, Unicode::forceToEnglish};
        savedSmart_ = Unicode::smartTextAlign;
    }
    void TearDown() override {
        Unicode::estesna = saved_[0];
        Unicode::forceToEnglish = saved_[1];
        Unicode::smartTextAlign = savedSmart_;
        Unicode::lastRtlStatus = true;
    }

    static std::vector<Setting> settings() {
        const QString shell = u16({0x2D, 0x5B, 0x5D, 0xFFFD, 0xFFFD, 0x22});
        const QString plain = Unicode::estesna;
        return {
            {"defaults", true, false, plain, {}},
            {"the shell's exception list", true, false, shell, {}},
            {"no digit mapping", false, false, plain, {}},
            {"smart alignment", true, true, plain, {}},
            {"smart alignment with the shell's list", true, true, shell, {}},
            {"parentheses forced left to right", true, false, plain, QStringLiteral("()")},
        };
    }

    void expectSameAsRules(const QStringList& texts) {
        for (const Setting& setting : settings()) {
            SCOPED_TRACE(setting.name);
            Unicode::estesna = setting.estesna;
            Unicode::forceToEnglish = setting.forceToEnglish;
            Unicode::smartTextAlign = setting.smart;
            Unicode shaper(setting.mapDigits);
            LiteralShaper rules(setting.mapDigits);
            for (const QString& text : texts) {
                for (int edges = 0; edges < 4; ++edges) {
                    SCOPED_TRACE(::testing::PrintToString(text) + " edges " + std::to_string(edges));
                    ASSERT_EQ(shaper.toUnicode(text, edges), rules.toUnicode(text, edges));
                    ASSERT_EQ(Unicode::lastRtlStatus, rules.last);
                }
            }
        }
    }

private:
    std::array<QString, 2> saved_;
    bool savedSmart_ = false;
};

}  // namespace

TEST_F(ShapingRulesTest, OfficeLinesShapeAsTheRulesSay) {
    QStringList texts = persianLines();
    // The same lines run together, as a paragraph.
    texts << persianLines().join(u' ');
    expectSameAsRules(texts);
}

TEST_F(ShapingRulesTest, CornerCharactersShapeAsTheRulesSay) {
    expectSameAsRules(randomStrings(4000));
}
