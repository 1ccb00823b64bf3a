#pragma once
// The measurements of one line of a text field.
namespace rt {

struct TextLineMetrics {
    double x = 0;        // left edge of the line's first character, in field coordinates
    double width = 0;    // the characters' advances
    double height = 0;   // ascent + descent + leading
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

}  // namespace rt
