#include "runtime/lang/RegExp.h"

#include <QHash>
#include <QLoggingCategory>
#include <list>
#include <mutex>
#include <pcre2.h>

namespace rt {

namespace {

Q_LOGGING_CATEGORY(lcRegExp, "rt.regexp")

// Bounds on one match attempt: a pattern that backtracks without end (nested repeats over a long
// text) fails with a debug message instead of hanging the program.
constexpr uint32_t kMatchLimit = 10'000'000;
constexpr uint32_t kHeapLimitKiB = 256 * 1024;
// Reserved, not committed: the JIT uses about 30 bytes per repeat of a group, so a pattern that
// repeats a group per character gets through a text of two million characters.
constexpr size_t kJitStackMax = 64 * 1024 * 1024;
constexpr size_t kCacheSize = 128;

// The syntax of the original runtime's expressions on top of PCRE2's: \uXXXX and \xXX escapes,
// $ at the very end only (unless "m"), [] as an empty class, a back-reference to a group that
// did not take part matching the empty text, and an unknown escape such as \q or \@ standing for
// the letter itself. Subjects may hold lone surrogates; they simply match nothing but themselves.
constexpr uint32_t kBaseOptions = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY |
                                  PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF;

PCRE2_SPTR16 units(const QString& s) { return reinterpret_cast<PCRE2_SPTR16>(s.utf16()); }

QString pcreMessage(int code) {
    PCRE2_UCHAR16 buffer[256];
    int n = pcre2_get_error_message(code, buffer, 256);
    return n < 0 ? QStringLiteral("error %1").arg(code)
                 : QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n);
}

// Per thread: the limits and the JIT stack every match runs with.
struct MatchEnv {
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* jitStack = nullptr;
    MatchEnv() {
        context = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(context, kMatchLimit);
        pcre2_set_heap_limit(context, kHeapLimitKiB);
        jitStack = pcre2_jit_stack_create(32 * 1024, kJitStackMax, nullptr);
        if (jitStack) pcre2_jit_stack_assign(context, nullptr, jitStack);
    }
    ~MatchEnv() {
        pcre2_jit_stack_free(jitStack);
        pcre2_match_context_free(context);
    }
};

MatchEnv& matchEnv() {
    thread_local MatchEnv env;
    return env;
}

}  // namespace

// A compiled pattern, shared read-only by every RegExp of the same source and options.
class RegExp::Compiled {
public:
    Compiled(const QString& source, uint32_t options) {
        pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
        pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
        pcre2_set_compile_extra_options(context, PCRE2_EXTRA_BAD_ESCAPE_IS_LITERAL);
        int errorCode = 0;
        PCRE2_SIZE errorOffset = 0;
        code = pcre2_compile(units(source), PCRE2_SIZE(source.size()), options, &errorCode, &errorOffset,
                             context);
        pcre2_compile_context_free(context);
        if (!code) {
            error =
                QStringLiteral("%1 at offset %2").arg(pcreMessage(errorCode)).arg(qulonglong(errorOffset));
            return;
        }
        // Without JIT (an unsupported CPU, no executable memory) matching still works, only slower.
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
        uint32_t count = 0;
        pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
        captureCount = int(count);
    }
    ~Compiled() { pcre2_code_free(code); }
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;

    pcre2_code* code = nullptr;
    int captureCount = 0;
    QString error;
};

namespace {

// Recently used compiled patterns by options and source.
class PatternCache {
public:
    std::shared_ptr<const RegExp::Compiled> get(const QString& source, uint32_t options) {
        const QString key = QString::number(options, 16) + u'/' + source;
        std::lock_guard lock(mutex_);
        auto found = index_.find(key);
        if (found != index_.end()) {
            order_.splice(order_.begin(), order_, found.value());
            return found.value()->second;
        }
        auto compiled = std::make_shared<const RegExp::Compiled>(source, options);
        order_.emplace_front(key, compiled);
        index_.insert(key, order_.begin());
        if (order_.size() > kCacheSize) {
            index_.remove(order_.back().first);
            order_.pop_back();
        }
        return compiled;
    }

private:
    using Entry = std::pair<QString, std::shared_ptr<const RegExp::Compiled>>;
    std::mutex mutex_;
    std::list<Entry> order_;
    QHash<QString, std::list<Entry>::iterator> index_;
};

PatternCache& patternCache() {
    static PatternCache cache;
    return cache;
}

}  // namespace

RegExp::RegExp(const QString& source, const QString& flags) : source_(source) {
    uint32_t options = kBaseOptions;
    for (QChar f : flags) {
        switch (f.unicode()) {
        case 'g': global_ = true; break;
        case 'i':
            ignoreCase_ = true;
            options |= PCRE2_CASELESS;
            break;
        case 'm':
            multiline_ = true;
            options |= PCRE2_MULTILINE;
            break;
        case 's':
            dotall_ = true;
            options |= PCRE2_DOTALL;
            break;
        case 'x':
            extended_ = true;
            options |= PCRE2_EXTENDED;
            break;
        default: break;  // the original ignores flags it does not know
        }
    }
    code_ = patternCache().get(source_, options);
    if (!code_->code)
        qCDebug(lcRegExp).noquote() << QStringLiteral("RegExp /%1/ does not compile (%2); it matches nothing")
                                           .arg(source_, code_->error);
}

RegExp::~RegExp() = default;

bool RegExp::isValid() const { return code_ && code_->code; }

QString RegExp::errorString() const { return code_ ? code_->error : QString(); }

Value RegExp::Match::group(const QString& s, int i) const {
    if (i < 0 || size_t(i) >= spans.size() || spans[size_t(i)].first < 0) return Value();
    QString text = s.mid(spans[size_t(i)].first, spans[size_t(i)].second - spans[size_t(i)].first);
    if (text.isNull()) text = QStringLiteral("");  // an empty match is "", not the null value
    return Value(std::move(text));
}

Ref<Array> RegExp::Match::toArray(const QString& s) const {
    std::vector<Value> items;
    items.reserve(spans.size());
    for (int i = 0; i <= groupCount(); ++i) items.push_back(group(s, i));
    Ref<Array> result = Array::of(std::move(items));
    result->set(QStringLiteral("index"), index());
    result->set(QStringLiteral("input"), s);
    return result;
}

std::optional<RegExp::Match> RegExp::matchFrom(const QString& s, int from) const {
    if (!isValid() || from > s.size()) return std::nullopt;
    if (from < 0) from = 0;
    pcre2_code* code = code_->code;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
    if (!data) return std::nullopt;
    MatchEnv& env = matchEnv();
    int rc = pcre2_match(code, units(s), PCRE2_SIZE(s.size()), PCRE2_SIZE(from), 0, data.get(), env.context);
    // The JIT's stack is bounded; the interpreter keeps its backtracking on the heap and gets
    // further on deep patterns.
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
        rc = pcre2_match(code, units(s), PCRE2_SIZE(s.size()), PCRE2_SIZE(from), PCRE2_NO_JIT, data.get(),
                         env.context);
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (rc < 0) {
        qCDebug(lcRegExp).noquote() << QStringLiteral("RegExp /%1/ gave up on a text of %2 characters: %3")
                                           .arg(source_)
                                           .arg(s.size())
                                           .arg(pcreMessage(rc));
        return std::nullopt;
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
    Match m;
    m.spans.reserve(size_t(code_->captureCount) + 1);
    for (int i = 0; i <= code_->captureCount; ++i) {
        if (i < rc && ov[2 * i] != PCRE2_UNSET)
            m.spans.emplace_back(int(ov[2 * i]), int(ov[2 * i + 1]));
        else
            m.spans.emplace_back(-1, -1);
    }
    return m;
}

int RegExp::advance(const QString& s, int index) {
    if (index + 1 < s.size() && s[index].isHighSurrogate() && s[index + 1].isLowSurrogate()) return index + 2;
    return index + 1;
}

Ref<Array> RegExp::exec(const QString& s) {
    int from = 0;
    if (global_) {
        from = std::max(0, lastIndex_);
        if (from > s.size()) {
            lastIndex_ = 0;
            return {};
        }
    }
    std::optional<Match> m = matchFrom(s, from);
    if (!m) {
        if (global_) lastIndex_ = 0;
        return {};
    }
    if (global_) lastIndex_ = m->end();
    return m->toArray(s);
}

bool RegExp::test(const QString& s) {
    int from = global_ ? std::max(0, lastIndex_) : 0;
    std::optional<Match> m = from <= s.size() ? matchFrom(s, from) : std::nullopt;
    if (global_) lastIndex_ = m ? m->end() : 0;
    return m.has_value();
}

QString RegExp::toString() const {
    QString flags;
    if (global_) flags += u'g';
    if (ignoreCase_) flags += u'i';
    if (multiline_) flags += u'm';
    if (dotall_) flags += u's';
    if (extended_) flags += u'x';
    return u'/' + source_ + u'/' + flags;
}

}  // namespace rt
