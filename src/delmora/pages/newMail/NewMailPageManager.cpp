#include "NewMailPageManager.h"

void NewMailPageManager::changeNewMailPageType(const QString& kind) { kind_ = kind; }
