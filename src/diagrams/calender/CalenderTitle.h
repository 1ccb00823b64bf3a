#pragma once
// One weekday name over a column of the calendar, centred in its column with room on both sides.
// A name too long for its column is drawn smaller; the widget then draws all names at the size of
// the smallest, so that the row reads evenly:
//
//   title->setWidth(columnWidth);
//   title->setText(name);
//   ...
//   for (auto& t : titles) t->drawAtScale(smallest);
#include "diagrams/calender/CalenderText.h"
#include "runtime/display/MovieClip.h"

class CalenderTitle : public rt::MovieClip {
    RT_OBJECT("diagrams.calender::CalenderTitle")
public:
    /// Room left free on each side of a name, in its column.
    static constexpr double columnGap = 8;

    CalenderTitle();

    rt::Ref<CalenderText> myText;

    /// Shows the name, drawn smaller when it does not fit its column.
    void setText(const QString& text);
    /// The column's width: the name is fitted inside it, columnGap in from both sides.
    void setWidth(double w) override;
    void setHeight(double h) override;
    /// The row's height: that of a name at full size, however small the names are drawn.
    double height() const override { return rowHeight; }

    /// The size the name is drawn at since setText: 1, or less when it had to shrink.
    double fittingScale() const;
    /// Draws the name at `scale` of its full size (never larger than it fits), centred.
    void drawAtScale(double scale);

private:
    double room() const;
    /// Holds the name's field (and the picture taken of it), placed to centre it.
    rt::Ref<rt::MovieClip> holder;
    QString name;
    double columnWidth = 0;
    /// The name's width at full size, with the field's margins.
    double fullWidth = 0;
    double rowHeight = 0;
};
