#include "MenuTestHandlers.h"

namespace office {

namespace {
// The mode the test operation sets; a server without test operations stays "normal".
const QString kModeSetting = QStringLiteral("TestFolderCounts");
}  // namespace

void MenuTestHandlers::addTestOperations(HandlerMap& h, OfficeStore& store) {
    h.insert(QStringLiteral("TestFolderCounts"), [&store](Call& call) {
        const QString mode = HandlerKit::text(call, "mode");
        if (mode != QLatin1String("normal") && mode != QLatin1String("extraCount")) HandlerKit::badArgument(QStringLiteral("mode"));
        store.setSetting(kModeSetting, mode);
        return HandlerKit::done();
    });
}

bool MenuTestHandlers::extraFolderCount(OfficeStore& store) { return store.setting(kModeSetting) == QLatin1String("extraCount"); }

}  // namespace office
