/*
 * Collects the field definitions of a form as plain data. Each add method fixes the settings its
 * kind does not offer and hands a full set to append, which writes one entry to each parallel
 * list. A field is therefore one index across all the lists, and its number in popFieldType tells
 * which of the other entries matter.
 */
#include "popForm/PopMenuFields.h"

#include "popForm/PopMenuFieldTypes.h"
#include "runtime/core/Error.h"
#include "runtime/lang/Date.h"
#include "runtime/system/Log.h"

// Every list must grow here, even for a kind that has no use for it; skipping one would shift the
// entries of all later fields. Neighbouring parameters share types (three bools, then five
// numbers), so a swapped pair compiles without an error.
void PopMenuFields::append(const QString& tagName, const QString& defaultText, const rt::Ref<rt::Date>& date,
                           const QStringList& values, const QString& keyboard, bool isPassword, bool editable,
                           bool isArabic, uint32_t numLines, uint32_t direction, uint32_t color, uint32_t type,
                           uint32_t maxChars) {
    tagNames.push_back(tagName);
    fieldDefaults.push_back(defaultText);
    fieldDefaultDate.push_back(date);
    fieldDefaultBooleans.push_back(values);
    keyBoards.push_back(keyboard);
    isPassWorld.push_back(isPassword);
    this->editable.push_back(editable);
    this->isArabic.push_back(isArabic);
    this->numLines.push_back(numLines);
    languageDirection.push_back(direction);
    backColor.push_back(color);
    popFieldType.push_back(type);
    maxCharacters.push_back(maxChars);
}

void PopMenuFields::addField(const QString& tagName, const QString& defaultText, const QString& keyboard,
                             bool isPassword, bool editable, bool isArabic, uint32_t numLines,
                             uint32_t frameForDirection, uint32_t fieldColorFrame, uint32_t maxChars) {
    // Only a null keyboard is replaced; an empty but non-null text is stored as given.
    append(tagName, defaultText, nullptr, {}, keyboard.isNull() ? QStringLiteral("default") : keyboard, isPassword,
           editable, isArabic, numLines, frameForDirection, fieldColorFrame, PopMenuFieldTypes::STRING, maxChars);
}

void PopMenuFields::addPhoneField(const QString& tagName, const QString& defaultText, bool isArabic,
                                  uint32_t frameForDirection, uint32_t fieldColorFrame, bool editable) {
    // `editable` comes last in this method's parameters but before `isArabic` in append.
    append(tagName, defaultText, nullptr, {}, QStringLiteral("number"), false, editable, isArabic, 1,
           frameForDirection, fieldColorFrame, PopMenuFieldTypes::PHONE, 50);
}

void PopMenuFields::addClickField(const QString& tagName, const QString& defaultText, bool isArabic,
                                  uint32_t numLines, uint32_t frameForDirection, uint32_t fieldColorFrame) {
    // Stored as editable with a null keyboard and no length limit, since the caller has no say in
    // these.
    append(tagName, defaultText, nullptr, {}, QString(), false, true, isArabic, numLines, frameForDirection,
           fieldColorFrame, PopMenuFieldTypes::CLICK, 0);
}

void PopMenuFields::addDateField(const QString& tagName, const rt::Ref<rt::Date>& date, bool editable,
                                 bool isArabic, uint32_t frameForDirection, uint32_t fieldColorFrame) {
    // The value travels in the date list, which may hold null, and the default text stays empty.
    append(tagName, QStringLiteral(""), date, {}, QString(), false, editable, isArabic, 1, frameForDirection,
           fieldColorFrame, PopMenuFieldTypes::DATE, 0);
}

void PopMenuFields::addTimeField(const QString& tagName, const rt::Ref<rt::Date>& date, bool editable,
                                 bool isArabic, uint32_t frameForDirection, uint32_t fieldColorFrame) {
    // Differs from a date field only in the stored type; the whole date is kept, not just its
    // time.
    append(tagName, QStringLiteral(""), date, {}, QString(), false, editable, isArabic, 1, frameForDirection,
           fieldColorFrame, PopMenuFieldTypes::TIME, 0);
}

void PopMenuFields::addBooleanField(const QString& tagName, const std::vector<rt::Value>& fieldBooleanBalues,
                                    const QString& selected, bool isArabic, uint32_t frameForDirection,
                                    uint32_t fieldColorFrame) {
    // The values are turned into texts here, so their original types are lost: a number 1 and a
    // text "1" become the same entry.
    QStringList values;
    for (const rt::Value& v : fieldBooleanBalues) values << v.toString();
    append(tagName, selected, nullptr, values, QString(), false, true, isArabic, 1, frameForDirection,
           fieldColorFrame, PopMenuFieldTypes::RadioButton, 0);
    rt::trace(rt::Error(QStringLiteral("Continue to complete Boolean fielsd")).toString());
    rt::trace(QStringLiteral("PopMenuFields.addBooleanField(tagName, fieldBooleanBalues, Editable, isArabic_v, "
                             "frameForDirection, fieldColorFrame)"));
}
