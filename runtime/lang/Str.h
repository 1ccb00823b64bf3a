#pragma once
// The original runtime's String and Number methods that QString has no exact match for, with
// their rules kept: positions out of range give "" or NaN rather than failing, replace with a
// String replaces the first occurrence only, split and match follow the original's rules for
// captured groups and empty matches, parseInt reads the longest number at the start. All
// positions and lengths are UTF-16 code units.
#include <QString>
#include <QStringList>
#include <climits>
#include <functional>
#include <initializer_list>

#include "runtime/core/Array.h"
#include "runtime/core/Function.h"
#include "runtime/lang/RegExp.h"

namespace rt::Str {

/// What a replacement function gets: the match, each group (undefined when it took no part), the
/// index of the match and the whole input.
using Replacer = std::function<QString(const Args& matchGroupsIndexInput)>;

/// Replaces the first match, or every match under "g". In the replacement "$&" is the match,
/// "$1".."$99" a group ("" when it took no part), "$`" the text before, "$'" the text after and
/// "$$" a dollar sign; a "$" followed by anything else is itself.
QString replace(const QString& s, const RegExp& re, const QString& replacement);
QString replace(const QString& s, const RegExp& re, const Replacer& replacer);
/// A runtime function called with (match, groups..., index, input); its result's text replaces.
QString replace(const QString& s, const RegExp& re, const Ref<Function>& replacer);
/// Replaces the first occurrence of `pattern` only ("$&" and the other forms as above).
QString replace(const QString& s, const QString& pattern, const QString& replacement);

/// Without "g": what exec gives (match and groups, "index", "input") or null. With "g": every
/// matched text, an empty Array when there is none (as the original; not null).
Ref<Array> match(const QString& s, const RegExp& re);
/// The index of the first match, -1 when none; "g" and lastIndex play no part.
int search(const QString& s, const RegExp& re);

/// At most `limit` pieces (a negative limit means all). An empty separator splits into code
/// units; the empty text split by a non-empty separator is one empty piece.
QStringList split(const QString& s, const QString& separator, int limit = -1);
/// Pieces between matches, each match's groups put in between (a group that took no part comes
/// back as a null QString). An empty match never splits at the very start or end.
QStringList split(const QString& s, const RegExp& separator, int limit = -1);

/// "" outside the text.
QString charAt(const QString& s, int index);
/// The code unit, NaN outside the text.
double charCodeAt(const QString& s, int index);
/// `length` code units from `start`; a negative start counts from the end.
QString substr(const QString& s, int start, int length = INT_MAX);
/// Between two positions in either order, each clamped to the text.
QString substring(const QString& s, int start, int end = INT_MAX);
/// From start to end, negative positions counting from the end.
QString slice(const QString& s, int start, int end = INT_MAX);
/// -1 when absent; `from` is clamped to the text, so an empty needle is found at min(from, length).
int indexOf(const QString& s, const QString& needle, int from = 0);
/// The last occurrence starting at or before `from`; -1 when absent.
int lastIndexOf(const QString& s, const QString& needle, int from = INT_MAX);
/// Locale-free case mapping.
QString toLowerCase(const QString& s);
QString toUpperCase(const QString& s);
/// Each code taken modulo 2^16.
QString fromCharCode(double code);
QString fromCharCode(std::initializer_list<double> codes);

/// Resolves %XX escapes of UTF-8, except those standing for a character that a URI reserves
/// (";/?:@&=+$,#"), which stay escaped. Throws a URIError for a broken escape.
QString decodeURI(const QString& s);
/// Resolves every escape; throws a URIError for a broken escape.
QString decodeURIComponent(const QString& s);
/// Escapes all but letters, digits and "-_.!~*'()" as UTF-8 (upper-case hex); throws a URIError
/// for a lone surrogate.
QString encodeURIComponent(const QString& s);
/// As encodeURIComponent, also leaving the reserved ";/?:@&=+$,#" unescaped.
QString encodeURI(const QString& s);

/// The longest integer at the start after white space and a sign: radix 0 means 10, or 16 after
/// "0x"; "0x1G" gives 1, "12px" 12, "px" NaN. A radix outside 2..36 gives NaN.
double parseInt(const QString& s, int radix = 0);
/// The longest decimal number (or "Infinity") at the start after white space; NaN when none.
double parseFloat(const QString& s);

/// Number.toString(radix): lower-case digits, no leading zeros ("ff0000"); radix 10 gives the
/// shortest round-trip text. Throws a RangeError for a radix outside 2..36.
QString toString(double n, int radix = 10);
/// Number.toFixed(digits): exactly `digits` decimals (0..20), halves rounded away from zero on
/// the number's exact binary value; numbers of 1e21 and more in their plain text. Throws a
/// RangeError for other digit counts.
QString toFixed(double n, int digits = 0);

}  // namespace rt::Str
