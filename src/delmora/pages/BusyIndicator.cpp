/*
 * Instantiates the library's spinner, or an empty clip where that yields no MovieClip.
 */
#include "delmora/pages/BusyIndicator.h"

#include "runtime/art/ArtLibrary.h"

rt::Ref<rt::MovieClip> BusyIndicator::make() {
    rt::Ref<rt::MovieClip> clip = rt::ArtLibrary::instantiate(QStringLiteral("ListBusySpinner")).cast<rt::MovieClip>();
    return clip ? clip : rt::make<rt::MovieClip>();
}
