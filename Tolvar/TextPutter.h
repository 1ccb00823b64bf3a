#pragma once
// How every screen puts text into a TextField: a one-line label, a multi-line area, a fixed
// area or a large field. Each filler prepares the field, shapes Persian text through
// UnicodeStatic (or leaves it as it is), fits the field to the text, records the text's
// measurements in the lastInfo_ members and can replace the live field by a picture drawn at a
// higher resolution.
//
//   TextPutter::OnButton(title, UnicodeStatic::convert(name), true);
#include <QString>
#include <cstdint>

#include "runtime/core/Ref.h"

namespace rt {
class Event;
class MovieClip;
class TextField;
}  // namespace rt

class TextPutter {
public:
    static uint32_t lastInfo_numLines;
    static double lastInfo_textWidth;
    static double lastInfo_textHeidth;
    /// Multi-line fills only: the first line's height times the lines without trailing empty ones.
    static double lastInfo_realTextHeight;
    /// Used when a filler is given a resolution of 0 or less.
    static double defaultResolution;
    /// Name of a single-picture snapshot, by which the next fill finds and removes it.
    static QString mustRemove;

    /// The first text field among the clip's direct children becomes `txt`.
    explicit TextPutter(rt::MovieClip* target);
    rt::Ref<rt::MovieClip> target;
    rt::Ref<rt::TextField> txt;

    /// A one-line label: a text too wide is scaled down to the field's width and centred
    /// vertically (with shorten it is first cut to about what fits).
    static void OnButton(rt::TextField* field, const QString& text, bool shape = false, bool snapshot = false,
                         bool useCache = false, bool persianDigits = false, double resolution = 0,
                         bool shorten = false);
    /// A multi-line area sized to its text; snapshots in strips. A verticalHeight other than 0
    /// centres the text block in a box of that height (and takes a snapshot). Answers the text
    /// width.
    static double onTextArea(rt::TextField* field, const QString& text, bool shape = false, bool snapshot = false,
                             bool useCache = false, double resolution = 0, bool justify = true,
                             bool correctHTML = false, int linkColor = -1, bool makeLinks = false,
                             double verticalHeight = 0);
    /// An area that keeps its height.
    static void onStaticArea(rt::TextField* field, const QString& text, bool shape = false, bool snapshot = false,
                             bool useCache = false, double resolution = 0, bool justify = true);
    /// A large multi-line field sized to its text, laid out without the cache or justification.
    static void OnBigField(rt::TextField* field, const QString& text, bool shape = false, bool snapshot = false,
                           double resolution = 0);
    /// Frees the pixels of a snapshot that left the stage.
    static void disposeThisBitmap(rt::Event& e);

private:
    static void takeSnapshot(rt::TextField* field, double resolution);
    static void removeSnapshot(rt::TextField* field);
    static void record(const rt::TextField* field);
    static bool hasParent(const rt::TextField* field, const char* filler);
};
