/*
 * Builds the description of one pop-up button from its arguments.
 */
#include "popForm/PopButtonData.h"

#include "runtime/system/ClassRegistry.h"

// A null picture is stored as "", so code reading the description need not expect a null string
// there.
PopButtonData::PopButtonData(QString title, uint32_t buttonFrame, const rt::Value& id, bool selectable,
                             bool singleLine, bool ignoreButtonFrameOnLining, QString buttonImage)
    : title(std::move(title)), selectable(selectable), singleLine(singleLine), buttonFrame(buttonFrame),
      buttonImage(buttonImage.isNull() ? QStringLiteral("") : std::move(buttonImage)),
      ignoreButtonFrameOnLining(ignoreButtonFrameOnLining) {
    // Skipped for null, which leaves id undefined and not null.
    if (!id.isNullish()) this->id = id;
}

RT_REGISTER_CLASS(PopButtonData, "popForm.PopButtonData", "")
