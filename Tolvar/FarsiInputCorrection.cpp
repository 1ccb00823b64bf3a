/*
 * Lets a text field be edited through a native StageText laid over it while a separate copy shows
 * the text in its display form. The field itself turns transparent but keeps the plain text, and
 * its events drive everything: manageText builds the editor when the field is on the stage,
 * switchFocuse opens it, saveChanges writes the typed text back, and unLoad takes it down. With
 * onlyNativeText there is no copy and the native text stays in view. Editors with a copy share one
 * channel, through which opening one closes the others.
 */
#include "Tolvar/FarsiInputCorrection.h"

#include <cmath>

#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/Obj.h"
#include "Tolvar/UnicodeStatic.h"
#include "Tolvar/com/quorvapp/StringFunctions.h"
#include "runtime/core/Function.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/Parts.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/Log.h"
#include "runtime/text/FocusEvent.h"
#include "runtime/text/SoftKeyboardEvent.h"
#include "runtime/text/StageText.h"
#include "runtime/text/StageTextInitOptions.h"
#include "runtime/text/TextConstants.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"
#include "runtime/time/Clock.h"

using rt::Event;
using rt::make;
using rt::Ref;

// Read in the constructor, so changing it affects editors made afterwards and not those already
// running.
bool FarsiInputCorrection::preventConvertor = false;
// Read each time the copy is redrawn, so a change also reaches existing editors at their next
// redraw.
bool FarsiInputCorrection::detectArabic = false;

namespace {
// The key code some keyboards send for their "done" key.
constexpr unsigned kDoneKey = 16777230;
// Ends the editing of single-line fields only; in a multiline field it stays an ordinary line
// break.
constexpr unsigned kEnterKey = 13;
}  // namespace

// One dispatcher for the whole process. It outlives the editors that listen to it, which is why
// unLoad has to take its listener off.
rt::EventDispatcher& FarsiInputCorrection::hideAllTexts() {
    static const Ref<rt::EventDispatcher> channel = make<rt::EventDispatcher>();
    return *channel;
}

// A null keyFormat or returnLabel selects the runtime's default; an empty but non-null string is
// passed on as it is.
Ref<FarsiInputCorrection> FarsiInputCorrection::setUp(rt::TextField* field, const QString& keyFormat, bool itsArabic,
                                                      bool correctNums, bool clearInputText, bool onlyNativeText,
                                                      bool editableNativeText, bool listenAll,
                                                      const QString& returnLabel, const Ref<rt::Function>& onDone) {
    return make<FarsiInputCorrection>(field, keyFormat.isNull() ? rt::SoftKeyboardType::DEFAULT : keyFormat,
                                      itsArabic, correctNums, clearInputText, onlyNativeText, editableNativeText,
                                      listenAll, returnLabel.isNull() ? rt::ReturnKeyLabel::DEFAULT : returnLabel,
                                      onDone);
}

// Takes the editor down by sending the event unLoad listens for. The field really stays in its
// parent, and other listeners of that event on the field hear it too.
void FarsiInputCorrection::clear(rt::TextField* field) {
    if (field) field->dispatchEvent(make<Event>(Event::REMOVED_FROM_STAGE));
}

FarsiInputCorrection::FarsiInputCorrection(rt::TextField* field, const QString& keyFormat, bool itsArabic,
                                           bool correctNums, bool clearInputText, bool onlyNativeText,
                                           bool editableNativeText, bool listenAll, const QString& returnLabel,
                                           const Ref<rt::Function>& onDone)
    : oldTextField(field),
      itsArabic(preventConvertor ? false : itsArabic),
      keyFormat(keyFormat),
      returnLable(returnLabel),
      onlyNativeText(onlyNativeText),
      correctNums(correctNums),
      clearInputText(clearInputText),
      editableNativeText(editableNativeText),
      onDone(onDone),
      listenToChangesAllTheTime(listenAll) {
    if (!field) {
        rt::Log::write(QStringLiteral("FarsiInputCorrection: no field to correct"));
        return;
    }
    checkTheItemStage();
}

FarsiInputCorrection::~FarsiInputCorrection() {
    if (focusOutTimeOutId) rt::clearTimeout(focusOutTimeOutId);
}

void FarsiInputCorrection::checkTheItemStage() {
    rt::TextField* field = oldTextField.unsafeGet();
    // The listener stays: a field taken off the stage and put back gets a fresh editor.
    field->addEventListener(Event::ADDED_TO_STAGE, this, &FarsiInputCorrection::manageText);
    // A field already on the stage gets its editor now; otherwise the listener above builds it on
    // arrival.
    if (field->stage()) manageText();
}

void FarsiInputCorrection::manageText() {
    Ref<rt::TextField> field = oldTextField.lock();
    if (!field) return;
    // Makes an earlier editor of this field unload itself. It has to precede the setup below:
    // unLoad removes the FOCUS_IN listener and sets alpha back to 1, and once this editor listens
    // for the same event, at the end of this method, it would take itself down.
    field->dispatchEvent(make<Event>(REMOVE_OLD_TEXT));
    field->addEventListener(FOCUS_IN, this, &FarsiInputCorrection::focuseOnStageText);
    // Hidden by transparency so that the field stays on the display list, where its position,
    // bounds and frame events are still needed.
    field->setAlpha(0);

    const QString saved = field->text();
    // A one-character text gives getTextFormat something to describe even when the field is empty.
    // The real text is put back right after the format is read.
    field->setText(QStringLiteral("-"));
    field->setSelectable(false);
    const Ref<rt::TextFormat> format = field->getTextFormat(-1, -1);
    field->setText(saved);

    if (!onlyNativeText) {
        newTextField = rt::makePart<rt::TextField>(this);
        newTextField->setDefaultTextFormat(format.get());
        newTextField->setWidth(field->width());
        newTextField->setHeight(field->height());
        newTextField->setX(field->x());
        newTextField->setY(field->y());
        newTextField->setMultiline(field->multiline());
        newTextField->setWordWrap(field->wordWrap());
        // The copy only displays; typing goes to the native text, which a click on the copy opens.
        newTextField->setSelectable(false);
        newTextField->setType(rt::TextFieldType::DYNAMIC);
        newTextField->setDisplayAsPassword(field->displayAsPassword());
        newTextField->setBorder(field->border());
        newTextField->setBorderColor(field->borderColor());
        newTextField->setBackground(field->background());
        newTextField->setBackgroundColor(field->backgroundColor());
        newTextField->setTextColor(field->textColor());
        newTextField->setMaxChars(field->maxChars());
        // A password copy shows its bullets in a device font.
        newTextField->setEmbedFonts(field->displayAsPassword() ? false : field->embedFonts());
        // Sharing the field's parent lets the copy use the field's x and y without conversion.
        if (field->parent()) field->parent()->addChild(newTextField.get());
        changeTheDisplayedText();
    }
    // Turns the initial text into a hint: the field becomes empty while the copy keeps showing the
    // old text in a paler colour. This works because the CHANGE listener that redraws the copy is
    // not attached yet; the first redraw restores the field's own colour.
    if (clearInputText) {
        field->setText(QString());
        if (newTextField) newTextField->setTextColor(grayScale(field->textColor()));
    }

    myStageText = rt::makePart<rt::StageText>(this, make<rt::StageTextInitOptions>(field->multiline()).get());
    myStageText->setStage(field->stage());
    myStageText->setColor(field->textColor());
    myStageText->setAutoCorrect(false);
    myStageText->setAutoCapitalize(rt::AutoCapitalize::NONE);
    myStageText->setDisplayAsPassword(field->displayAsPassword());
    if (editableNativeText) myStageText->setMaxChars(field->maxChars());
    myStageText->setEditable(editableNativeText);
    if (DevicePrefrence::isItPC()) myStageText->setFontFamily(format->font.toStringOrNull());
    // A format without a size falls back to 12, and a fractional size is cut to a whole number, so
    // 14.8 becomes 14.
    myStageText->setFontSize(format->size.isNullish() ? 12 : int(format->size.toNumber()));
    if (editableNativeText) {
        myStageText->setSoftKeyboardType(keyFormat);
        myStageText->setReturnKeyLabel(returnLable);
    }
    myStageText->setTextAlign(format->align.isNullish() ? rt::TextFormatAlign::CENTER : format->align.toString());

    if (onlyNativeText) {
        myStageText->setVisible(true);
        myStageText->setText(correctNativeNewLines(field->text()));
        manageInputPose();
    } else {
        newTextField->addEventListener(rt::MouseEvent::CLICK, this, &FarsiInputCorrection::focuseOnStageText);
    }
    // On iOS the closing keyboard is not used as a signal to save, and loss of focus does that
    // work. Elsewhere both may arrive for one edit; with a copy, the second finds editing false
    // and returns.
    if (!DevicePrefrence::isIOS())
        myStageText->addEventListener(rt::SoftKeyboardEvent::SOFT_KEYBOARD_DEACTIVATE, this,
                                      &FarsiInputCorrection::saveChanges);
    // Optional because it makes the page hear a CHANGE for each edit; without it the field is
    // updated only when saveChanges runs.
    if (listenToChangesAllTheTime)
        myStageText->addEventListener(Event::CHANGE, this, &FarsiInputCorrection::onlyChangeTheCoreText);
    myStageText->addEventListener(rt::FocusEvent::FOCUS_OUT, this, &FarsiInputCorrection::saveChanges);
    myStageText->addEventListener(rt::KeyboardEvent::KEY_UP, this, &FarsiInputCorrection::traceTheKeyCode, false, 1000);

    if (onlyNativeText) {
        field->addEventListener(Event::CHANGE, this, &FarsiInputCorrection::changeTheStageText);
    } else {
        hideAllTexts().addEventListener(HIDE_OTEHER_TEXTS, this, &FarsiInputCorrection::saveChanges, false, 0,
                                        true);
        // Until switchFocuse opens it, the native text waits invisible and without a stage,
        // leaving the copy in view.
        myStageText->setVisible(false);
        myStageText->setStage(nullptr);
        manageInputPose();
        field->addEventListener(Event::CHANGE, this, &FarsiInputCorrection::changeTheDisplayedText);
    }
    // The native text does not move with the display list, so its place is worked out again on
    // each frame.
    field->addEventListener(Event::ENTER_FRAME, this, &FarsiInputCorrection::manageInputPose);
    field->addEventListener(Event::REMOVED_FROM_STAGE, this, &FarsiInputCorrection::unLoad);
    field->addEventListener(REMOVE_OLD_TEXT, this, &FarsiInputCorrection::unLoad);
    // Set last: switchFocuse refuses to open an editor that is not fully built.
    attached_ = true;
}

void FarsiInputCorrection::focuseOnStageText() { switchFocuse(); }

void FarsiInputCorrection::switchFocuse() {
    Ref<rt::TextField> field = oldTextField.lock();
    if (editing || !attached_ || !field || !myStageText) return;
    // This editor hears its own broadcast too, but editing is still false, so its saveChanges
    // returns at once. Sending it after hideTextField would close the editor being opened.
    hideAllTexts().dispatchEvent(make<Event>(HIDE_OTEHER_TEXTS));
    if (!attached_ || !myStageText) {
        // An editor that closed just now made its page set this field up again: the field's new
        // editor takes the tap that was meant for this one.
        field->dispatchEvent(make<Event>(FOCUS_IN));
        return;
    }
    rt::Stage* stage = field->stage();
    if (stage) stage->setFocus(nullptr);
    // The order counts: the native text needs its stage and must be visible before manageInputPose
    // will place it, and hideTextField fills in the text before the caret is set.
    myStageText->setStage(stage);
    myStageText->setVisible(true);
    hideTextField();
    manageInputPose();
    myStageText->assignFocus();
    // Puts the caret behind the last character. The length is taken from the native text because
    // its line breaks may take more characters than the field's.
    const int end = int(myStageText->text().size());
    myStageText->selectRange(end, end);
}

// Moves the text from view to editor: the native text receives the field's plain text, not the
// converted form in the copy, and the copy is emptied so the two do not show on top of each other.
// From here on saveChanges will write back.
void FarsiInputCorrection::hideTextField() {
    Ref<rt::TextField> field = oldTextField.lock();
    myStageText->setText(correctNativeNewLines(field->text()));
    if (!onlyNativeText && newTextField) newTextField->setText(QString());
    editing = true;
}

void FarsiInputCorrection::manageInputPose() {
    Ref<rt::TextField> field = oldTextField.lock();
    if (!field || !myStageText) return;
    if (onlyNativeText) {
        // A native text is not covered by display objects lying over the field, so it is hidden
        // whenever the field is off the stage or cannot be reached by the mouse.
        myStageText->setVisible(field->stage() && Obj::isAccesibleByMouse(field.get()));
    } else {
        // A closed editor needs no placing, which spares the work on each frame for the fields
        // nobody is editing.
        if (!myStageText->visible()) return;
        if (newTextField) {
            newTextField->setX(field->x());
            newTextField->setY(field->y());
        }
    }
    // The view port is in stage coordinates, so the bounds are asked for relative to the stage and
    // not to the field's parent.
    if (field->stage()) myStageText->setViewPort(field->getBounds(field->stage()));
}

QString FarsiInputCorrection::writtenBack(const QString& nativeText) const {
    // The editor writes its breaks as CR, as the field stores them.
    return correctNums ? UnicodeStatic::numberCorrection(nativeText) : nativeText;
}

void FarsiInputCorrection::saveChanges() {
    // With a copy, only an open editor has something to save; an always native text is saved
    // whenever a signal arrives.
    if (!(editing || onlyNativeText) || !myStageText) return;
    Ref<rt::TextField> field = oldTextField.lock();
    if (!field) return;
    // Cleared before the native text is hidden and the events go out, so a further signal raised
    // by those steps does not save the emptied text over the field.
    editing = false;
    field->setText(writtenBack(myStageText->text()));
    if (!onlyNativeText) {
        myStageText->setVisible(false);
        myStageText->setText(QString());
    }
    // Also redraws the copy, which hideTextField had emptied, through changeTheDisplayedText.
    // CLOSE follows so that its listeners find the new text in place. The local reference keeps
    // the field usable even if a CHANGE listener takes this editor down.
    field->dispatchEvent(make<Event>(Event::CHANGE));
    field->dispatchEvent(make<Event>(Event::CLOSE));
}

void FarsiInputCorrection::onlyChangeTheCoreText() {
    Ref<rt::TextField> field = oldTextField.lock();
    // An invisible native text is skipped, so filling or emptying it in the background never
    // overwrites the field.
    if (!field || !myStageText || !myStageText->visible()) return;
    field->setText(UnicodeStatic::KaafYe(writtenBack(myStageText->text())));
    // The page hears the change; this editor does not react to its own event.
    field->removeEventListener(Event::CHANGE, this, &FarsiInputCorrection::changeTheDisplayedText);
    field->removeEventListener(Event::CHANGE, this, &FarsiInputCorrection::changeTheStageText);
    field->dispatchEvent(make<Event>(Event::CHANGE));
    if (onlyNativeText)
        field->addEventListener(Event::CHANGE, this, &FarsiInputCorrection::changeTheStageText);
    else
        field->addEventListener(Event::CHANGE, this, &FarsiInputCorrection::changeTheDisplayedText);
}

// Carries text set by the page into an always native editor; the page has to dispatch CHANGE on
// the field for it to show.
void FarsiInputCorrection::changeTheStageText() {
    Ref<rt::TextField> field = oldTextField.lock();
    if (!attached_ || !field || !myStageText) return;
    myStageText->setText(field->text());
}

void FarsiInputCorrection::changeTheDisplayedText() {
    if (onlyNativeText) {
        rt::trace(QStringLiteral("This text is only on stageText"));
        return;
    }
    Ref<rt::TextField> field = oldTextField.lock();
    if (!field || !newTextField) return;
    // Copied on each redraw, which also ends the paler colour of a hint.
    newTextField->setTextColor(field->textColor());
    // Conversion is either fixed for the editor by itsArabic or decided anew for each text when
    // detectArabic is on. It is applied to the copy only, so the field keeps the text as typed.
    if (itsArabic || (detectArabic && StringFunctions::isPersian(field->text())))
        UnicodeStatic::fastUnicodeOnLines(*newTextField, field->text(), false);
    else
        newTextField->setText(field->text());
}

void FarsiInputCorrection::traceTheKeyCode(rt::KeyboardEvent& e) {
    rt::trace(QStringLiteral("e.keyCode : ") + QString::number(e.keyCode));
    Ref<rt::TextField> field = oldTextField.lock();
    if (!field) return;
    // The done key ends editing in both kinds of field. Nothing is written back here; that is left
    // to the listeners that call saveChanges.
    if (e.keyCode == kDoneKey || (!field->multiline() && e.keyCode == kEnterKey)) {
        rt::trace(QStringLiteral("On closed event"));
        if (rt::Stage* stage = field->stage()) stage->setFocus(nullptr);
        dispatchOnDone();
    }
}

void FarsiInputCorrection::dispatchOnDone() {
    // Cancelling the pending call first makes two quick key events end in a single onDone.
    if (focusOutTimeOutId) rt::clearTimeout(focusOutTimeOutId);
    focusOutTimeOutId = 0;
    if (!onDone) return;
    Ref<FarsiInputCorrection> self(this);
    // The delay lets the current key event finish before the page's function runs, and the
    // captured reference keeps this object alive until then.
    focusOutTimeOutId = rt::setTimeout([self] { self->callDone(); }, 1);
}

void FarsiInputCorrection::callDone() {
    // Zero means that no timer is pending; the one that led here has already fired and must not be
    // cleared later.
    focusOutTimeOutId = 0;
    if (!onDone) return;
    // The field is passed only to a function declared with exactly one parameter; others are
    // called without arguments.
    if (onDone->length() == 1) onDone->call({rt::Value(oldTextField.lock())});
    else onDone->call();
}

// Undoes manageText but leaves the ADDED_TO_STAGE listener, so a field that returns to the stage
// is set up again. The listeners of both modes are removed without asking which one was in use.
void FarsiInputCorrection::unLoad() {
    Ref<FarsiInputCorrection> keep(this);  // removing the last listener may drop the last holder
    if (Ref<rt::TextField> field = oldTextField.lock()) {
        field->removeEventListener(Event::ENTER_FRAME, this, &FarsiInputCorrection::manageInputPose);
        field->removeEventListener(Event::REMOVED_FROM_STAGE, this, &FarsiInputCorrection::unLoad);
        field->removeEventListener(REMOVE_OLD_TEXT, this, &FarsiInputCorrection::unLoad);
        field->removeEventListener(Event::CHANGE, this, &FarsiInputCorrection::changeTheDisplayedText);
        field->removeEventListener(Event::CHANGE, this, &FarsiInputCorrection::changeTheStageText);
        field->removeEventListener(FOCUS_IN, this, &FarsiInputCorrection::focuseOnStageText);
        // Restores full opacity, whatever alpha the field had before manageText.
        field->setAlpha(1);
    }
    hideAllTexts().removeEventListener(HIDE_OTEHER_TEXTS, this, &FarsiInputCorrection::saveChanges);
    if (newTextField) {
        Obj::remove(newTextField.get());
        newTextField = nullptr;
    }
    if (myStageText) {
        myStageText->setStage(nullptr);
        myStageText->dispose();
        myStageText = nullptr;
    }
    // An onDone still waiting is dropped together with the editor.
    if (focusOutTimeOutId) rt::clearTimeout(focusOutTimeOutId);
    focusOutTimeOutId = 0;
    editing = false;
    attached_ = false;
}

// Moves each colour channel halfway to white: black 0x000000 becomes 0x7F7F7F, since (0 + 255) / 2
// is 127, and red 0xFF0000 becomes 0xFF7F7F. White stays white, and bits above the lowest 24 are
// discarded.
uint32_t FarsiInputCorrection::grayScale(uint32_t rgb) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const uint32_t c = (rgb >> shift) & 0xFF;
        out |= ((c + 255) / 2) << shift;
    }
    return out;
}

QString FarsiInputCorrection::correctNativeNewLines(const QString& text) {
    QString s = text;
    // Breaks are first brought to the single form \r, then each becomes \n\r: "a\nb" turns into
    // "a\rb" and then "a\n\rb". In the opposite order the inserted \n would be replaced as well.
    s.replace(QChar(u'\n'), QChar(u'\r'));
    s.replace(QChar(u'\r'), QStringLiteral("\n\r"));
    return s;
}

QString FarsiInputCorrection::visualString(const QString& text) {
    // Spaces go first because two of the later labels contain one; replaced last, "[NEWLINE R]"
    // would become "[NEWLINE[SPACE]R]".
    QString s = text;
    s.replace(QChar(u' '), QStringLiteral("[SPACE]"));
    s.replace(QChar(u'\t'), QStringLiteral("[TAB]"));
    s.replace(QChar(u'\r'), QStringLiteral("[NEWLINE R]"));
    s.replace(QChar(u'\n'), QStringLiteral("[NEWLINE N]"));
    return s;
}
