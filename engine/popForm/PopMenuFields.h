#pragma once
// The form of a pop-up content: one entry per field in thirteen parallel lists, shown in the order
// the fields were added. Each value comes back in the result under the field's title.
//
//   auto form = rt::make<PopMenuFields>();
//   form->addField(Lang::t("search"));
//   form->addDateField(u"تاریخ"_qs, today);
#include <QStringList>
#include <cstdint>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/lang/Date.h"

namespace rt {
class Date;
}

class PopMenuFields : public rt::Object {
    RT_OBJECT("popForm::PopMenuFields")
public:
    std::vector<QString> tagNames;
    /// The initial text (a radio field's first value); a null text shows nothing.
    std::vector<QString> fieldDefaults;
    std::vector<rt::Ref<rt::Date>> fieldDefaultDate;
    /// A radio field's values as texts; empty for the other kinds.
    std::vector<QStringList> fieldDefaultBooleans;
    /// Soft keyboard names ("default", "number"); a null text for kinds without a keyboard.
    std::vector<QString> keyBoards;
    std::vector<bool> isPassWorld;
    std::vector<bool> editable;
    std::vector<bool> isArabic;
    /// 0: as many lines as the text needs (fields that are only shown).
    std::vector<uint32_t> numLines;
    /// The frame of the widget's timeline: its layout by writing direction.
    std::vector<uint32_t> languageDirection;
    /// The frame of the widget's background: its colour.
    std::vector<uint32_t> backColor;
    std::vector<uint32_t> popFieldType;
    /// 0: no limit.
    std::vector<uint32_t> maxCharacters;

    /// A text field. A null keyboard means "default".
    void addField(const QString& tagName, const QString& defaultText = QStringLiteral(""),
                  const QString& keyboard = QStringLiteral("default"), bool isPassword = false, bool editable = true,
                  bool isArabic = true, uint32_t numLines = 1, uint32_t frameForDirection = 1,
                  uint32_t fieldColorFrame = 1, uint32_t maxChars = 0);
    /// A phone number: the number keyboard, one line, at most 50 characters.
    void addPhoneField(const QString& tagName, const QString& defaultText = QStringLiteral(""), bool isArabic = true,
                       uint32_t frameForDirection = 1, uint32_t fieldColorFrame = 1, bool editable = true);
    /// A field that reports itself when tapped.
    void addClickField(const QString& tagName, const QString& defaultText = QStringLiteral(""), bool isArabic = true,
                       uint32_t numLines = 1, uint32_t frameForDirection = 1, uint32_t fieldColorFrame = 1);
    void addDateField(const QString& tagName, const rt::Ref<rt::Date>& date = nullptr, bool editable = true,
                      bool isArabic = true, uint32_t frameForDirection = 1, uint32_t fieldColorFrame = 1);
    /// Only the hours and minutes of the date count.
    void addTimeField(const QString& tagName, const rt::Ref<rt::Date>& date = nullptr, bool editable = true,
                      bool isArabic = true, uint32_t frameForDirection = 1, uint32_t fieldColorFrame = 1);
    /// A selector over the values, each taken as its text, showing `selected` first.
    void addBooleanField(const QString& tagName, const std::vector<rt::Value>& fieldBooleanBalues,
                         const QString& selected, bool isArabic = true, uint32_t frameForDirection = 1,
                         uint32_t fieldColorFrame = 1);

    int length() const { return int(tagNames.size()); }

private:
    void append(const QString& tagName, const QString& defaultText, const rt::Ref<rt::Date>& date,
                const QStringList& values, const QString& keyboard, bool isPassword, bool editable, bool isArabic,
                uint32_t numLines, uint32_t direction, uint32_t color, uint32_t type, uint32_t maxChars);
};
