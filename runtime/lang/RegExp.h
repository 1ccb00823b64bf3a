#pragma once
// A regular expression with the original runtime's syntax and flags: "g" (global), "i" (ignore
// case), "m" (multi-line ^ and $), "s" (dot matches new lines), "x" (extended: white space and #
// comments in the pattern ignored). Indices and lengths are UTF-16 code units.
//
// Patterns are often built from what the user typed, unescaped. A pattern that does not compile
// is not an error to the caller: it matches nothing, and the reason goes to the debug log. A
// match that runs past the backtracking limits is treated the same way.
//
// Compiled patterns are shared between RegExp objects of the same source and flags, so building
// a RegExp per call, as page code does, costs a lookup after the first time. One RegExp object
// is used by one thread at a time; different objects may run on different threads.
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/core/Array.h"

namespace rt {

class RegExp : public Object {
    RT_OBJECT("RegExp")
public:
    explicit RegExp(const QString& source, const QString& flags = QString());
    ~RegExp() override;

    const QString& source() const { return source_; }
    bool global() const { return global_; }
    bool ignoreCase() const { return ignoreCase_; }
    bool multiline() const { return multiline_; }
    bool dotall() const { return dotall_; }
    bool extended() const { return extended_; }
    /// Where the next exec/test of a global expression starts; set to the end of each match and
    /// back to 0 when no match is left.
    int lastIndex() const { return lastIndex_; }
    void setLastIndex(int index) { lastIndex_ = index; }

    /// Whether the pattern compiled; when not, errorString() says why.
    bool isValid() const;
    QString errorString() const;

    /// The match as an Array (the matched text, then each group, undefined for a group that took
    /// no part) with the dynamic properties "index" and "input"; null when there is none. A global
    /// expression searches from lastIndex and moves it.
    Ref<Array> exec(const QString& s);
    /// Whether exec would find a match, moving lastIndex the same way.
    bool test(const QString& s);

    /// "/source/flags"
    QString toString() const override;

    /// Where one match and its groups lie: spans[0] is the whole match, spans[i] group i, and
    /// (-1, -1) a group that did not take part.
    struct Match {
        std::vector<std::pair<int, int>> spans;
        int index() const { return spans[0].first; }
        int end() const { return spans[0].second; }
        int groupCount() const { return int(spans.size()) - 1; }
        /// The text of span i, or undefined for a group that did not take part.
        Value group(const QString& s, int i) const;
        /// The match as exec answers it: match and groups, with "index" and "input".
        Ref<Array> toArray(const QString& s) const;
    };
    /// The first match at or after `from`, ignoring the flags "g" and lastIndex; for the string
    /// helpers and other runtime code that walk matches themselves.
    std::optional<Match> matchFrom(const QString& s, int from) const;
    /// The string helpers leave a global expression's lastIndex at 0, as the original does.
    void resetLastIndex() const { lastIndex_ = 0; }

    /// The index after `index` when stepping past an empty match: a surrogate pair is stepped
    /// over whole.
    static int advance(const QString& s, int index);

    /// The compiled pattern, shared read-only between RegExp objects (defined in the .cpp).
    class Compiled;

private:
    QString source_;
    bool global_ = false;
    bool ignoreCase_ = false;
    bool multiline_ = false;
    bool dotall_ = false;
    bool extended_ = false;
    mutable int lastIndex_ = 0;
    std::shared_ptr<const Compiled> code_;
};

}  // namespace rt
