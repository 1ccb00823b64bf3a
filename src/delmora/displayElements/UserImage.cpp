/*
 * Shows one picture, taken either from WebManager::user_image or from an address given by the
 * owner. Construction starts in the following mode, and load() ends it for good unless
 * loadUserImage is called again.
 */
#include "UserImage.h"

#include "Tolvar/Obj.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "webServiceManager/WebManager.h"
#include "webServiceManager/WebManagerDispatcher.h"
#include "webServiceManager/WebManagerEvent.h"

UserImage::UserImage() : UserImage(rt::Symbol::of<UserImage>()) {}

UserImage::UserImage(const rt::Symbol* art) : rt::MovieClip(art) {
    lighImage = Obj::findThisClass<LightImage>(this);
    loadUserImage();
}

void UserImage::loadUserImage() {
    WebManager::webDispatcher().addEventListener(WebManagerEvent::POSITION_CHANGED, this, &UserImage::loadCurrentImage,
                                                 false, 0, true);
    // The event only tells of later changes, so the present picture is loaded at once.
    loadCurrentImage();
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &UserImage::unLoad);
}

void UserImage::loadCurrentImage() { loadURL(WebManager::user_image); }

void UserImage::load(const QString& url) {
    // Following must end first, or the next change of position would replace the picture given
    // here.
    unLoad();
    loadURL(url);
}

void UserImage::loadURL(const QString& url) {
    // Art without a picture element shows nothing, and both modes pass through this check.
    if (!lighImage) return;
    lighImage->animated = false;
    lighImage->setUp(url);
}

void UserImage::unLoad() {
    WebManager::webDispatcher().removeEventListener(WebManagerEvent::POSITION_CHANGED, this,
                                                    &UserImage::loadCurrentImage);
}

RT_REGISTER_CLASS(UserImage, "delmora.displayElements.UserImage", "rt.display.MovieClip")
