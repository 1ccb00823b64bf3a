#pragma once
// The shaper. Text fields draw characters strictly left to right and neither join Arabic-script
// letters nor reorder right-to-left text, so every Persian text is turned here into the string a
// field draws correctly: each letter replaced by its isolated, final, medial or initial
// presentation form, the whole reversed, left-to-right runs kept in their own order as blocks,
// brackets mirrored and lam + alef fused into their ligatures.
//
// The application shares one instance (made by UnicodeStatic). The class-wide settings below are
// read by every instance; the application shell replaces `estesna` at start-up.
//
// A shaped text is in visual order, so a field that wrapped it itself would put the end of a
// paragraph on its first line. The layout members below therefore cut shaped text into lines
// themselves and hand the field explicit line breaks; `htmlCorrect` brings the server's HTML down
// to the subset a text field understands.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace rt {
class TextField;
}

class Unicode {
public:
    /// Turns on direction-neutral characters (`floatingChars` take the direction of what follows).
    static bool smartTextAlign;
    /// Direction of the last strongly directed character seen (true = left to right).
    static bool lastRtlStatus;
    /// Where a laid-out line may be cut.
    static QStringList splitters;
    /// Characters that always belong to left-to-right runs: Arabic-Indic and Persian digits,
    /// U+FFFD and the Arabic percent sign.
    static QString adad;
    /// Characters below U+0589 that are nevertheless right to left.
    static QString estesna;
    /// Characters always treated as left to right.
    static QString forceToEnglish;
    static QString floatingChars;
    /// Characters whose direction is never recorded in `lastRtlStatus`.
    static QString notSureChars;

    /// Builds the forms table. With mapDigits Arabic-Indic digits are written as Persian digits;
    /// without it every digit keeps its glyph. Persian and ASCII digits always keep theirs.
    explicit Unicode(bool mapDigits = true);

    /// The visual-order string of presentation forms for a text in logical order. edges: 1 = the
    /// first character joins as if a dual-joining letter preceded it, 2 = the last joins as if one
    /// followed it, 3 = both. A null or empty text gives the empty string.
    ///
    /// A number keeps its left-to-right order together with the separators inside it (1403/05/20,
    /// 10:30, 25,000). Punctuation and spaces after right-to-left text go with that text, so the
    /// full stop of a sentence stays at the left end of its last word. Zero-width controls take
    /// no room and are not written out: the non-joiner parts the letters either side of it, the
    /// joiner joins them, and the direction marks count as a letter of their direction.
    QString toUnicode(const QString& text, int edges = 0);

    /// The normalisation applied before shaping: alef + madda above to alef with madda, Farsi yeh
    /// to Arabic yeh, U+00AC to a space.
    QString farsiCorrection(const QString& text) const;
    /// Persian and Arabic-Indic digits to ASCII digits.
    QString numCorrection(const QString& text) const;
    /// ASCII and Arabic-Indic digits to Persian digits; the second argument is accepted and ignored.
    QString NumberChange(const QString& text, const QString& zero = QStringLiteral(u"\u06F0")) const;
    /// Positions of ch in text, searched from index 1 (an occurrence at index 0 is not reported),
    /// at most 101 of them.
    QList<int> getChars(const QString& text, const QString& ch = QStringLiteral(" ")) const;

    // ---- line layout ---------------------------------------------------------------------------

    /// Every CR becomes LF, then each LF LF pair (taken left to right, once) one LF: three line
    /// feeds give two.
    QString entersCorrection(const QString& text) const;
    /// Lays plain text into a field that has its width, font and format set and wraps words:
    /// each paragraph is shaped, then cut into lines by measuring with the field so that the
    /// first line holds its logical beginning, and the lines are written with explicit breaks.
    /// A paragraph still wider than one line after 1000 cuts is written whole.
    void fastUnicodeOnLines(rt::TextField& field, const QString& text, bool = true);
    /// Lays HTML into the field the same way, measuring each character near a line's end; with
    /// justify every line but a paragraph's last gets the spaces that fill its free width.
    /// Turns the field's word wrap off.
    void HTMLfastUnicodeOnLines(rt::TextField& field, const QString& html, bool justify = true);

    /// Shaped HTML in visual order with its tags kept: each stretch between two tags is shaped on
    /// its own and each element's content turns round as a unit inside its own tags. The HTML is
    /// corrected first (htmlCorrect); when a closing tag closes nothing, the corrected HTML comes
    /// back unshaped.
    QString HTMLUnicode(const QString& html);
    /// Justifies one line of a field's rich-text XML: `count` extra spaces go to the words between
    /// the first ">(" and the last ")<", spread by randGen, so the last word never gets one. A line
    /// of one word, or XML without a text run, comes back unchanged.
    QString insertSpaceInXML(const QString& xml, int count = 0, bool = true) const;
    /// floor(index * range * 0.9) mod range: a fixed spread of positions below `range`.
    uint randGen(uint index, uint range) const;

    /// The server's HTML brought down to what a text field shows: div tags go, br and (with
    /// keepParagraphs) closing p tags become line feeds, links take the colour wrapper when a
    /// colour is given, strong and the named span sizes become FONT sizes around `size`, and every
    /// other span a plain FONT, so that the span closings stay balanced.
    static QString htmlCorrect(const QString& html, int color = -1, bool keepParagraphs = false,
                               double size = 20);

    // ---- helpers of the older single-call layout -------------------------------------------------

    /// Lays text (HTML allowed) into the field one centred paragraph per line, growing a line a
    /// character at a time until the field shows it on two lines, then cutting at the last cut
    /// character; keeps the field's own paragraph alignment. With justify each line but the last
    /// is stretched with tatweels. An empty text empties the field.
    void UnicodeSet(rt::TextField& field, const QString& text, bool justify = false, bool autoSize = true);
    /// The HTML as it is, in a field that grows around its centre when autoSize is on.
    void justHTML(rt::TextField& field, const QString& html, bool autoSize = true);
    /// The line lengthened with tatweels as long as the field still shows it on one line; the
    /// line as given when fewer than two fit.
    QString justifyUnicode(rt::TextField& field, const QString& line);

    /// Which attribute getPorp and setPorp work on.
    enum class Porp { Color, Size, Align, Leading };

    /// The largest index below length - 2, outside tags, holding a cut character; 0 when none.
    int getLastSplit(const QString& text) const;
    /// [head, tail] cut at index, the cut moved off a tag: a cut inside a tag moves the tag to the
    /// tail (or closes a FONT element in the head), a cut inside a FONT element closes it in the
    /// head and opens it again in the tail.
    QStringList htmlSplit(const QString& text, int index) const;
    /// The value of the attribute's first occurrence, as the upper-cased HTML spells it; a null
    /// string when there is none.
    QString getPorp(const QString& html, Porp which) const;
    /// Every occurrence of the attribute (matched in upper case) given `value`.
    QString setPorp(const QString& html, const QString& value, Porp which) const;
    /// The tag's name: "</" removed, then the text up to the first space, or to the first ">".
    QString TagName(const QString& tag) const;
    /// The text with one tatweel put between two joining letters, at a position picked at random
    /// among those from `seed` (modulo the length) on, outside tags and not already after a
    /// tatweel; none when there is no such position.
    std::optional<QString> putJUnicode(const QString& text, int seed);

private:
    // The direction each character of the text being shaped takes.
    enum class Dir : uint8_t { Rtl, Ltr, Neutral, Control, MarkRtl, MarkLtr };
    /// Fills dirs_ and glyphs_ for the normalised text: the left-to-right test of each character,
    /// numbers held together across their separators, and in a line with right-to-left text the
    /// punctuation and spaces turned right to left unless Latin stands on both their sides.
    /// Zero-width controls are `Control` or a mark.
    /// inRightToLeft: the text is a stretch of right-to-left text (between two tags of it), so a
    /// stretch of nothing but punctuation is right to left too.
    void classify(const char16_t* s, int n, bool smart, bool inRightToLeft);
    void resolveNeutrals(const char16_t* s, int n);
    QString shape(const QString& text, int edges, bool inRightToLeft);
    /// Punctuation and spaces: left to right by the test, but of no direction of their own.
    /// Classified once per shaper, like the left-to-right test.
    bool isNeutral(char16_t c);

    bool isEnglish(QChar ch, const char16_t* text = nullptr, uint index = 0, uint length = 0,
                   bool noRemember = false);
    /// The left-to-right test of one character without the floating characters, classified once
    /// per shaper; it leaves `lastRtlStatus` alone.
    bool leftToRight(char16_t ch);
    int findeType(QChar ch);
    int joiningType(char16_t ch) {
        const int8_t t = typeHirostic[ch];
        return t >= 0 ? t : findeType(QChar(ch));
    }
    /// A parenthesis of a left-to-right run, mirrored unless a left-to-right character stands
    /// before it or after it.
    char16_t runParenthesis(const char16_t* s, int i, int n, bool smart);
    /// The direction the left-to-right tests of a shaping left in `lastRtlStatus`, found from the
    /// end of the text: the last character asked about that is not in `notSureChars`.
    bool lastDirectionOf(const char16_t* s, int n);

    /// First index at or after `from` whose character does not float (text length when none);
    /// remembered for the text being shaped so that a run of floating characters is walked once.
    uint floatingRunEnd(const char16_t* text, uint from, uint length);
    void rememberDirection(QChar ch, bool result, bool noRemember) const;

    // The forms table: a value string per code unit that has one, and the four forms read from
    // it (isolated, final, initial, medial). Later assignments of a key replace earlier ones.
    class FormsTable {
    public:
        FormsTable();
        void assign(char16_t key, QString value);
        const QString* find(char16_t key) const;
        /// The form of a character: 0 isolated, 1 final, 2 initial, 3 medial; itself without an
        /// entry.
        char16_t form(char16_t key, int form) const {
            const uint8_t s = slot_[key];
            return s ? forms_[s - 1][form] : key;
        }
        /// A left-to-right run of this one character: its replacement when the entry is exactly
        /// one character, else itself.
        char16_t single(char16_t key) const {
            const uint8_t s = slot_[key];
            return s && values_[s - 1].size() == 1 ? forms_[s - 1][0] : key;
        }

    private:
        std::vector<uint8_t> slot_;      // 0: no entry, else 1 + index into values_
        std::vector<QString> values_;
        std::vector<std::array<char16_t, 4>> forms_;
    };

    bool mapDigits_;
    FormsTable listChr;
    std::vector<int8_t> helperObject;    // left-to-right test per code unit, -1 until asked
    std::vector<int8_t> typeHirostic;    // joining type per code unit, -1 until asked
    std::vector<int8_t> neutral_;        // isNeutral per code unit, -1 until asked
    std::vector<char16_t> normalised_;   // the text being shaped, after farsiCorrection
    std::vector<Dir> dirs_;              // per character of normalised_
    std::vector<char16_t> glyphs_;       // what a left-to-right character is written as
    std::vector<uint8_t> numberAfterLatin_;  // per character: Latin is the last strong text before it

    const char16_t* floatingText_ = nullptr;
    uint floatingFrom_ = 0;
    uint floatingEnd_ = 0;
};
