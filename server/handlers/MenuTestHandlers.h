#pragma once
// Test operations of the side menu's counters.
#include "HandlerKit.h"

namespace office {

class MenuTestHandlers {
public:
    /// "TestFolderCounts"(mode): from then on the employee-folder counts of every box answer
    /// "normal", or with "extraCount" one count more, for a folder no folder list names (counts
    /// that do not fit the folders).
    static void addTestOperations(HandlerMap& handlers, OfficeStore& store);
    /// Whether the employee-folder counts carry the extra count.
    static bool extraFolderCount(OfficeStore& store);
    /// The id of the folder no list names.
    static constexpr qint64 kStrayFolderId = 999999;
};

}  // namespace office
