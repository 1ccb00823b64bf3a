/*
 * Turns JSON text into runtime values and runtime values back into JSON text. Parsing walks the
 * text once with a single cursor, one recursive method per kind of value, and stops at the first
 * fault by throwing. A reviver then runs as a second pass over the finished tree, children before
 * their container. Writing goes the other way: one step resolves a member's value through toJSON
 * and the replacer, then recurses into objects and arrays while a stack of open containers
 * supplies cycle detection, the depth limit and the indent. A null QString travelling up that
 * recursion means "leave this member out", which differs from any written text, even that of an
 * empty string.
 */
#include "runtime/lang/Json.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/core/Function.h"

namespace rt {

namespace {

// ---- reading -----------------------------------------------------------------------------------

class Reader {
public:
    // Keeps a pointer into the text rather than a copy, so the QString must outlive the reader.
    explicit Reader(const QString& text) : s_(text.constData()), n_(int(text.size())) {}

    // Any kind of value may be the root, a bare number or string included. Only white space may
    // follow it: "1 2" fails at position 2 on the '2'.
    Value document() {
        skipSpace();
        Value v = value(0);
        skipSpace();
        if (i_ < n_) fail(QStringLiteral("unexpected %1 after the end of the value").arg(describe()));
        return v;
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        // Line and column help whoever reads a server reply in the log.
        int line = 1, column = 1;
        for (int k = 0; k < i_ && k < n_; ++k) {
            if (s_[k] == u'\n') { ++line; column = 1; }
            else ++column;
        }
        throw SyntaxError(QStringLiteral("Invalid JSON parse input: %1 at position %2 (line %3, column %4)")
                              .arg(what).arg(i_).arg(line).arg(column),
                          1132);
    }

    QString describe() const {
        if (i_ >= n_) return QStringLiteral("end of text");
        char16_t c = s_[i_].unicode();
        if (c < 0x20 || c == 0x7f) return QStringLiteral("character U+%1").arg(int(c), 4, 16, QLatin1Char('0'));
        return QStringLiteral("'%1'").arg(QChar(c));
    }

    void skipSpace() {
        while (i_ < n_) {
            char16_t c = s_[i_].unicode();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') break;
            ++i_;
        }
    }

    // Moves the cursor only on a full match, so for "nul" the error still names the 'n' where the
    // word began. Text after a match, as in "nullx", is left for the caller to reject.
    bool literal(const char* word) {
        int k = 0;
        for (; word[k]; ++k)
            if (i_ + k >= n_ || s_[i_ + k].unicode() != char16_t(word[k])) return false;
        i_ += k;
        return true;
    }

    // Expects the cursor on the first character of a value and leaves it just past the last one;
    // the methods it calls keep the same rule. White space is the caller's business. A case that
    // breaks out of the switch, such as a misspelt literal, reaches the failure at the end.
    Value value(int depth) {
        if (i_ >= n_) fail(QStringLiteral("unexpected end of text"));
        switch (s_[i_].unicode()) {
        case u'{': return object(depth + 1);
        case u'[': return array(depth + 1);
        case u'"': return Value(string());
        case u't': if (literal("true")) return Value(true); break;
        case u'f': if (literal("false")) return Value(false); break;
        case u'n': if (literal("null")) return Value(nullptr); break;
        default:
            if (s_[i_] == u'-' || (s_[i_] >= u'0' && s_[i_] <= u'9')) return Value(number());
        }
        fail(QStringLiteral("unexpected %1").arg(describe()));
    }

    // The root is read at depth 0 and its container enters at 1, so 512 nested brackets pass and
    // the 513th is refused before anything is built for it.
    void enter(int depth) {
        if (depth > JSON::maxDepth)
            fail(QStringLiteral("nesting deeper than %1 levels").arg(JSON::maxDepth));
    }

    Value object(int depth) {
        enter(depth);
        Ref<Object> o = Object::create();
        ++i_;  // {
        skipSpace();
        // The empty object is accepted here and not inside the loop, so a closing brace right
        // after a comma is refused: {"a":1,} fails where a member name was expected.
        if (i_ < n_ && s_[i_] == u'}') { ++i_; return Value(o); }
        for (;;) {
            skipSpace();
            if (i_ >= n_ || s_[i_] != u'"') fail(QStringLiteral("expected a member name but found %1").arg(describe()));
            QString key = string();
            skipSpace();
            if (i_ >= n_ || s_[i_] != u':') fail(QStringLiteral("expected ':' but found %1").arg(describe()));
            ++i_;
            skipSpace();
            o->set(key, value(depth));
            skipSpace();
            if (i_ < n_ && s_[i_] == u',') { ++i_; continue; }
            if (i_ < n_ && s_[i_] == u'}') { ++i_; return Value(o); }
            fail(QStringLiteral("expected ',' or '}' but found %1").arg(describe()));
        }
    }

    Value array(int depth) {
        enter(depth);
        Ref<Array> a = make<Array>();
        ++i_;  // [
        skipSpace();
        // As with objects, a closing bracket counts as empty only here; in [1,] the loop asks for
        // a value after the comma and fails on the ']'.
        if (i_ < n_ && s_[i_] == u']') { ++i_; return Value(a); }
        for (;;) {
            skipSpace();
            a->push(value(depth));
            skipSpace();
            if (i_ < n_ && s_[i_] == u',') { ++i_; continue; }
            if (i_ < n_ && s_[i_] == u']') { ++i_; return Value(a); }
            fail(QStringLiteral("expected ',' or ']' but found %1").arg(describe()));
        }
    }

    // Answers -1 both for a character that is no hex digit and for a place past the end, so the
    // caller needs no bounds check of its own.
    int hexDigit(int at) const {
        if (at >= n_) return -1;
        char16_t c = s_[at].unicode();
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Plain characters are not copied one by one: runStart marks where the current unescaped
    // stretch began, and the stretch is appended whole at the next backslash or at the closing
    // quote.
    QString string() {
        ++i_;  // opening quote
        QString out;
        int runStart = i_;
        for (;;) {
            if (i_ >= n_) fail(QStringLiteral("unterminated string"));
            char16_t c = s_[i_].unicode();
            if (c == u'"') {
                out.append(s_ + runStart, i_ - runStart);
                ++i_;
                // Appending an empty stretch leaves a fresh QString null, so the text "" would
                // come back as null instead of as an empty string.
                return out.isNull() ? QStringLiteral("") : out;
            }
            if (c < 0x20) fail(QStringLiteral("unescaped control character U+%1 in a string").arg(int(c), 4, 16, QLatin1Char('0')));
            if (c != u'\\') { ++i_; continue; }
            out.append(s_ + runStart, i_ - runStart);
            ++i_;
            if (i_ >= n_) fail(QStringLiteral("unterminated string"));
            switch (s_[i_].unicode()) {
            case u'"': out += u'"'; break;
            case u'\\': out += u'\\'; break;
            case u'/': out += u'/'; break;
            case u'b': out += u'\b'; break;
            case u'f': out += u'\f'; break;
            case u'n': out += u'\n'; break;
            case u'r': out += u'\r'; break;
            case u't': out += u'\t'; break;
            case u'u': {
                // Surrogate pairs arrive as two escapes and simply become two UTF-16 units.
                int code = 0;
                for (int k = 1; k <= 4; ++k) {
                    int d = hexDigit(i_ + k);
                    if (d < 0) {
                        // Moves onto the character that is not a hex digit, so the error points at
                        // it and not at the start of the escape.
                        i_ += k;
                        fail(QStringLiteral("bad \\u escape"));
                    }
                    code = code * 16 + d;
                }
                out += QChar(char16_t(code));
                // Stops on the fourth digit; the shared step after the switch moves past it, as it
                // does for the one-letter escapes.
                i_ += 4;
                break;
            }
            default: fail(QStringLiteral("bad escape \\%1").arg(s_[i_]));
            }
            ++i_;
            runStart = i_;
        }
    }

    // Checks the JSON grammar by hand and converts afterwards, because from_chars alone would also
    // take forms JSON forbids, such as "1." or "inf".
    double number() {
        int start = i_;
        auto digits = [this] {
            int from = i_;
            while (i_ < n_ && s_[i_] >= u'0' && s_[i_] <= u'9') ++i_;
            return i_ - from;
        };
        if (s_[i_] == u'-') ++i_;
        // A leading zero stands alone: in [01] the number ends after the 0, and the array then
        // fails on the '1' where it expected ',' or ']'.
        if (i_ < n_ && s_[i_] == u'0') ++i_;
        else if (digits() == 0) fail(QStringLiteral("expected a digit but found %1").arg(describe()));
        if (i_ < n_ && s_[i_] == u'.') {
            ++i_;
            if (digits() == 0) fail(QStringLiteral("expected a digit after '.' but found %1").arg(describe()));
        }
        if (i_ < n_ && (s_[i_] == u'e' || s_[i_] == u'E')) {
            ++i_;
            if (i_ < n_ && (s_[i_] == u'+' || s_[i_] == u'-')) ++i_;
            if (digits() == 0) fail(QStringLiteral("expected a digit in the exponent but found %1").arg(describe()));
        }
        // from_chars, not strtod: the application's locale may use a decimal comma.
        std::string ascii;
        ascii.reserve(size_t(i_ - start));
        // Narrowing to char loses nothing, since the scan let through only digits, signs, '.', 'e'
        // and 'E'.
        for (int k = start; k < i_; ++k) ascii += char(s_[k].unicode());
        double d = 0;
        auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), d);
        if (ec == std::errc::result_out_of_range) {
            // Too large reads as Infinity, too small as 0, as in the original runtime.
            size_t e = ascii.find_first_of("eE");
            bool tiny = e != std::string::npos && ascii.find('-', e) != std::string::npos;
            d = tiny ? 0.0 : HUGE_VAL;
            // Both substitutes are positive, so the sign is put back here: -1e400 reads as
            // -Infinity and -1e-400 as -0.
            if (ascii[0] == '-') d = -d;
        }
        return d;
    }

    const QChar* s_;
    int n_;
    // Index of the next unread UTF-16 unit; it only moves forward.
    int i_ = 0;
};

// ---- members of objects and arrays alike -------------------------------------------------------

Value memberOf(const Object& holder, const QString& key) {
    // An array's key was made by QString::number in revive's index loop, so toInt gives back the
    // same index.
    if (auto* a = dynamic_cast<const Array*>(&holder)) return a->at(key.toInt());
    return holder.get(key);
}

// Replaces the children first and then hands the finished value to the reviver. For {"a":[1,2]}
// the calls come with keys "0", "1", "a" and "". The result is returned, and storing it in the
// holder is left to the caller.
Value revive(const Ref<Object>& holder, const QString& key, const Function& reviver) {
    Value v = memberOf(*holder, key);
    if (Object* o = v.object(); o && !dynamic_cast<Function*>(o)) {
        Ref<Object> keep(o);
        if (auto* a = dynamic_cast<Array*>(o)) {
            // The length is read again on each turn, so a reviver that shortens or extends the
            // array changes how far the loop goes.
            for (int i = 0; i < a->length(); ++i) {
                Value nv = revive(keep, QString::number(i), reviver);
                a->setAt(i, nv);  // undefined stands for the removed element
            }
        } else {
            // A copy of the names, because the loop deletes and sets members of the same object as
            // it goes.
            const QStringList names = o->keys();
            for (const QString& name : names) {
                Value nv = revive(keep, name, reviver);
                if (nv.isUndefined()) o->deleteProperty(name);
                else o->set(name, nv);
            }
        }
    }
    return reviver.call({Value(key), v, Value(holder)});
}

// ---- writing -----------------------------------------------------------------------------------

void quote(const QString& s, QString& out) {
    static const char hex[] = "0123456789abcdef";
    auto unicodeEscape = [&out](char16_t c) {
        out += QLatin1String("\\u");
        for (int shift = 12; shift >= 0; shift -= 4) out += QLatin1Char(hex[(c >> shift) & 0xf]);
    };
    out += u'"';
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        char16_t c = s[i].unicode();
        switch (c) {
        case u'"': out += QLatin1String("\\\""); continue;
        case u'\\': out += QLatin1String("\\\\"); continue;
        case u'\b': out += QLatin1String("\\b"); continue;
        case u'\f': out += QLatin1String("\\f"); continue;
        case u'\n': out += QLatin1String("\\n"); continue;
        case u'\r': out += QLatin1String("\\r"); continue;
        case u'\t': out += QLatin1String("\\t"); continue;
        default: break;
        }
        if (c < 0x20) {
            unicodeEscape(c);
        } else if (QChar::isHighSurrogate(c)) {
            // A complete surrogate pair is copied as it is and the index steps over its low half.
            // A lone half is escaped instead, so the output stays well-formed UTF-16 and survives
            // conversion to UTF-8.
            if (i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
                out += QChar(c);
                out += s[++i];
            } else {
                unicodeEscape(c);
            }
        } else if (QChar::isLowSurrogate(c)) {
            unicodeEscape(c);  // a low half without its high half
        } else {
            out += QChar(c);
        }
    }
    out += u'"';
}

// Holds the state of one stringify call. The replacer and the name list are borrowed pointers that
// must outlive it; null means that there is none.
class Writer {
public:
    Writer(const Function* replacer, const QStringList* names, QString gap)
        : replacer_(replacer), names_(names), gap_(std::move(gap)) {}

    /// The text of holder[key], or a null QString when the member is left out.
    QString property(const Ref<Object>& holder, const QString& key, Value value) {
        if (Object* o = value.object()) {
            Value own = o->toJSON(key);
            // An undefined answer from toJSON keeps the object itself. toJSON is asked once per
            // member: neither its result nor an object returned by the replacer is asked again,
            // though their own members are.
            if (!own.isUndefined()) value = own;
        }
        if (replacer_) value = replacer_->call({Value(key), value, Value(holder)});
        switch (value.type()) {
        case Value::Type::Undefined: return QString();
        case Value::Type::Null: return QStringLiteral("null");
        case Value::Type::Boolean: return value.toBoolean() ? QStringLiteral("true") : QStringLiteral("false");
        case Value::Type::Number: {
            double d = value.toNumber();
            return std::isfinite(d) ? Value::numberToString(d) : QStringLiteral("null");
        }
        case Value::Type::String: {
            QString out;
            quote(value.toString(), out);
            return out;
        }
        case Value::Type::Object: break;
        }
        Object* o = value.object();
        // Functions are objects too, so they must be sorted out before the object branch would
        // write them as a set of members.
        if (dynamic_cast<Function*>(o)) return QString();
        if (auto* a = dynamic_cast<Array*>(o)) return array(*a);
        return object(*o);
    }

private:
    // Marks a container as open for as long as its members are being written. The destructor
    // undoes this even when a callback throws.
    struct Level {
        Writer& w;
        QString stepBack;
        Level(Writer& writer, const Object& o) : w(writer), stepBack(writer.indent_) {
            // Only containers still open are compared, so an object that appears twice side by
            // side is written twice; one found inside itself is a cycle.
            for (const Object* seen : w.stack_)
                if (seen == &o) throw TypeError(QStringLiteral("JSON.stringify: cyclic structure"), 1129);
            // Both checks come before the stack and the indent change, since a constructor that
            // throws gets no destructor call to undo them. With 512 containers open the next is
            // refused, the same limit as in reading.
            if (int(w.stack_.size()) >= JSON::maxDepth)
                throw RangeError(QStringLiteral("JSON.stringify: nesting deeper than %1 levels").arg(JSON::maxDepth));
            w.stack_.push_back(&o);
            w.indent_ += w.gap_;
        }
        ~Level() {
            w.stack_.pop_back();
            w.indent_ = stepBack;
        }
    };

    // Runs while the level is still open: indent_ is the depth of the parts, stepBack that of the
    // closing bracket. With a gap of two blanks, [1] is written as '[', newline, two blanks, 1,
    // newline, ']'. An empty container stays on one line whatever the gap.
    QString wrap(const QStringList& parts, QChar open, QChar close, const QString& stepBack) const {
        if (parts.isEmpty()) return QString(open) + close;
        if (gap_.isEmpty()) return open + parts.join(u',') + close;
        QString sep = QStringLiteral(",\n") + indent_;
        return open + QStringLiteral("\n") + indent_ + parts.join(sep) + QStringLiteral("\n") + stepBack + close;
    }

    QString object(Object& o) {
        Level level(*this, o);
        Ref<Object> holder(&o);
        // With a name list, members come out in the order of the list, not of the object. The keys
        // are copied, so a replacer that adds or removes members does not disturb the loop.
        const QStringList keys = names_ ? *names_ : o.keys();
        QStringList parts;
        for (const QString& key : keys) {
            QString text = property(holder, key, o.get(key));
            if (text.isNull()) continue;
            QString member;
            quote(key, member);
            member += gap_.isEmpty() ? QStringLiteral(":") : QStringLiteral(": ");
            member += text;
            parts.append(member);
        }
        return wrap(parts, u'{', u'}', level.stepBack);
    }

    QString array(Array& a) {
        Level level(*this, a);
        Ref<Object> holder(&a);
        QStringList parts;
        // The length is re-read each step: a replacer may change the array it is called for.
        for (int i = 0; i < a.length(); ++i) {
            QString text = property(holder, QString::number(i), a.at(i));
            // An element that would be left out is written null, so that those after it keep their
            // index.
            parts.append(text.isNull() ? QStringLiteral("null") : text);
        }
        return wrap(parts, u'[', u']', level.stepBack);
    }

    const Function* replacer_;
    const QStringList* names_;
    QString gap_;
    QString indent_;
    std::vector<const Object*> stack_;
};

QString gapOf(const Value& space) {
    if (space.isNumber()) {
        double d = space.toNumber();
        // NaN is sorted out first because clamp would pass it on and converting it to int is
        // undefined. Clamping before the conversion keeps huge values in range: 2.9 gives 2, -3
        // gives 0, infinity gives 10.
        int n = std::isnan(d) ? 0 : int(std::clamp(std::trunc(d), 0.0, 10.0));
        return QString(n, u' ');
    }
    if (space.isString()) return space.toString().left(10);
    return QString();
}

QString write(const Value& value, const Function* replacer, const QStringList* names, const Value& space) {
    Writer w(replacer, names, gapOf(space));
    // The replacer needs a holder even for the root, so the value is placed in a wrapper under the
    // key "". The wrapper is not pushed on the stack and takes no level from the depth limit.
    Ref<Object> root = Object::create();
    root->set(QStringLiteral(""), value);
    return w.property(root, QStringLiteral(""), value);
}

}  // namespace

Value JSON::parse(const QString& text, const Ref<Function>& reviver) {
    Value result = Reader(text).document();
    if (!reviver) return result;
    Ref<Object> root = Object::create();
    root->set(QStringLiteral(""), result);
    // The reviver's answer for the key "" becomes the result, so answering undefined there makes
    // the whole parse undefined.
    return revive(root, QStringLiteral(""), *reviver);
}

QString JSON::stringify(const Value& value, const Ref<Function>& replacer, const Value& space) {
    return write(value, replacer.get(), nullptr, space);
}

QString JSON::stringify(const Value& value, const Ref<Array>& propertyList, const Value& space) {
    // A null list means no filter, while an empty list lets no name through and writes every
    // object as {}.
    if (!propertyList) return write(value, nullptr, nullptr, space);
    QStringList names;
    for (const Value& item : propertyList->items()) {
        if (!item.isString() && !item.isNumber()) continue;
        QString name = item.toString();
        // Compared as text, so the number 1 and the string "1" are one name; the first occurrence
        // sets its place in the output.
        if (!names.contains(name)) names.append(name);
    }
    return write(value, nullptr, &names, space);
}

QString JSON::stringify(const Value& value, std::nullptr_t, const Value& space) {
    return write(value, nullptr, nullptr, space);
}

}  // namespace rt
