#pragma once
// Makes a page's input TextField a Persian-capable input without changing how the page reads it.
// The page's field keeps the value in logical order and is made transparent; a display copy laid
// over it shows the value shaped and laid out; the platform's native editor (StageText), which
// handles right-to-left typing itself, is shown over the field while the user edits. Leaving the
// editor writes the typed text back into the field (digits made ASCII when asked) and dispatches
// Event.CHANGE and Event.CLOSE on it. In only-native mode there is no display copy and the native
// editor is the field's face all the time, hidden while something covers the field.
//
//   FarsiInputCorrection::setUp(nameField, rt::SoftKeyboardType::DEFAULT);
//
// Only one editor edits at a time: opening one makes every other write back and close.
#include <QString>

#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"

namespace rt {
class Event;
class EventDispatcher;
class Function;
class KeyboardEvent;
class StageText;
class TextField;
}  // namespace rt

class FarsiInputCorrection : public rt::Object {
    RT_OBJECT("Tolvar::FarsiInputCorrection")
public:
    static inline const QString REMOVE_OLD_TEXT = QStringLiteral("REMOVE_OLD_TEXT");
    /// Dispatched by a page on its field to open the editor.
    static inline const QString FOCUS_IN = QStringLiteral("FOCUS_ON");
    static inline const QString HIDE_OTEHER_TEXTS = QStringLiteral("hideOtherTexts");
    /// The channel every editor listens on for HIDE_OTEHER_TEXTS.
    static rt::EventDispatcher& hideAllTexts();
    /// New editors never force shaping.
    static bool preventConvertor;
    /// Shape the display copy when the value contains Persian, even without itsArabic.
    static bool detectArabic;

    /// A null keyFormat or returnLabel means the default. onDone is called when the user ends
    /// with the return key, with the field when it declares one parameter.
    static rt::Ref<FarsiInputCorrection> setUp(rt::TextField* field, const QString& keyFormat = QStringLiteral("default"),
                                               bool itsArabic = true, bool correctNums = true,
                                               bool clearInputText = false, bool onlyNativeText = false,
                                               bool editableNativeText = true, bool listenAll = true,
                                               const QString& returnLabel = QStringLiteral("default"),
                                               const rt::Ref<rt::Function>& onDone = nullptr);
    /// Detaches whatever editor is bound to the field.
    static void clear(rt::TextField* field);

    FarsiInputCorrection(rt::TextField* field, const QString& keyFormat, bool itsArabic, bool correctNums,
                         bool clearInputText, bool onlyNativeText, bool editableNativeText, bool listenAll,
                         const QString& returnLabel, const rt::Ref<rt::Function>& onDone);
    ~FarsiInputCorrection() override;

    /// Opens the native editor with the field's value, the caret at its end.
    void focuseOnStageText();
    /// Detaches the editor from its field.
    void unLoad();

    rt::TextField* displayField() const { return newTextField.get(); }
    rt::StageText* nativeEditor() const { return myStageText.get(); }
    bool isEditing() const { return editing; }

    /// Halfway from each channel to full intensity.
    static uint32_t grayScale(uint32_t rgb);
    /// Line breaks as the native editor expects them: each break becomes LF CR.
    static QString correctNativeNewLines(const QString& text);
    /// Spaces, tabs and line breaks spelled out, for the log.
    static QString visualString(const QString& text);

private:
    void checkTheItemStage();
    void manageText();
    void switchFocuse();
    void hideTextField();
    void saveChanges();
    void onlyChangeTheCoreText();
    void changeTheDisplayedText();
    void changeTheStageText();
    void manageInputPose();
    void traceTheKeyCode(rt::KeyboardEvent& e);
    void dispatchOnDone();
    void callDone();
    QString writtenBack(const QString& nativeText) const;

    rt::Ref<rt::TextField> newTextField;
    rt::Ref<rt::StageText> myStageText;
    rt::WeakRef<rt::TextField> oldTextField;
    bool itsArabic;
    QString keyFormat;
    QString returnLable;
    bool editing = false;
    bool onlyNativeText;
    bool correctNums;
    bool clearInputText;
    bool editableNativeText;
    rt::Ref<rt::Function> onDone;
    bool listenToChangesAllTheTime;
    unsigned focusOutTimeOutId = 0;
    bool attached_ = false;
};
