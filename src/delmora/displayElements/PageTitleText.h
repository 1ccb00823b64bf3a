#pragma once
// The page title in the top bar: one line centred on the bar, cut to about 50 characters at a
// word boundary, and further, with "...", where it would reach the bar's buttons: a long title
// stops before the icons around it instead of running over them or shrinking. The room is the
// widest stretch centred on the title's middle that keeps clear of every button shown in the bar;
// it is measured again whenever the bar's menu changes. The shape flag is passed on; the label's
// own defaults apply to the rest.
#include "appManager/displayContentElemets/TitleText.h"

class PageTitleText : public TitleText {
    RT_OBJECT("PageTitleText")
public:
    static constexpr uint32_t maxTitleLength = 50;
    /// Kept free between the title and the nearest button on each side.
    static constexpr double buttonGap = 8;

    PageTitleText();
    explicit PageTitleText(const rt::Symbol* art);

    void setUp(const QString& text, bool arabicText = true, bool splitIfToLong = false, uint32_t resolution = 0,
               bool replaceByBitmap = true) override;
    /// The width the title may take now.
    double room() const;

private:
    void fit();
    void menuChanged();
    /// The longest start of the text that, with "...", is no wider than `width` once shaped.
    QString cutTo(const QString& text, double width) const;

    double fullWidth_ = 0;
    QString given_;
    bool arabic_ = true;
    double fittedRoom_ = -1;
    bool listening_ = false;
};
