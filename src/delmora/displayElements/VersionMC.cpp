#include "VersionMC.h"

#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/Obj.h"
#include "Tolvar/UnicodeStatic.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Error.h"
#include "runtime/lang/Xml.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/text/TextField.h"

VersionMC::VersionMC() : VersionMC(rt::Symbol::of<VersionMC>()) {}

VersionMC::VersionMC(const rt::Symbol* art) : rt::MovieClip(art) {
    versinTF = Obj::findThisClass<rt::TextField>(this);
    if (!versinTF) return;
    try {
        // The descriptor as the runtime gives it, as XML text without the file's declaration. The
        // number is read by a user, so its digits are Persian like every other number shown.
        const QString descriptor = rt::NativeApplication::nativeApplication()->applicationDescriptor()->toXMLString();
        versinTF->setText(UnicodeStatic::arabicNumber(clearXML(descriptor)->child(QStringLiteral("versionNumber"))->toString()));
    } catch (const rt::Error& e) {
        rt::trace(QStringLiteral("The version cannot be read from the application descriptor:"), e.toString());
    }
}

rt::Ref<rt::XML> VersionMC::clearXML(const QString& text) { return DevicePrefrence::clearXML(text); }

RT_REGISTER_CLASS(VersionMC, "delmora.displayElements.VersionMC", "rt.display.MovieClip")
