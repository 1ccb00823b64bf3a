#pragma once
// The calendar's fixed names, fonts, colours and sizes: Persian weekday names from Saturday,
// month names from Farvardin, and the look of the day boxes.
#include <QString>
#include <QStringList>
#include <cstdint>

class CalenderConstants {
public:
    /// Day boxes appear and go at once; false fades them in one after another.
    static inline bool Debug_instantShow = true;
    /// Whether the contents of a day box are clipped to their rounded area.
    static inline bool maskAvailable = false;

    static const QString d0, d1, d2, d3, d4, d5, d6;
    /// Saturday first, Friday last: the columns from right to left.
    static const QStringList dayNames;
    static const QString m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11;
    /// Farvardin first.
    static const QStringList monthNames;

    static inline const QString Font_title = QStringLiteral("B Yekan Bold Bold");
    static inline const QString Font_boxNames = QStringLiteral("B Yekan Regular");
    static inline const QString Font_contents_name = QStringLiteral("B Yekan Regular");

    static constexpr uint32_t Color_boxBackGround = 0xFFFFFF;
    static constexpr uint32_t Color_boxBackGround_friday = 0x555555;
    static constexpr uint32_t Color_boxBackGround_currentDay = 0xF46E31;
    static constexpr uint32_t Color_TitleText = 0x000000;
    static constexpr uint32_t Color_boxNames = 0x000000;
    static constexpr uint32_t Color_content_text = 0x222222;

    static constexpr double Font_size_contents = 20;
    static constexpr double LineSpacing_content_box = -8;
    static constexpr double Font_size_titles = 25;
    static constexpr double Font_size_dates = 25;
};
