#pragma once
// What a page class offers the page area: it takes its page record through setUp. The page area
// builds the page from the class named by the record's `type` and, when the page implements this,
// hands it the record.
#include "runtime/core/Ref.h"

class PageData;

class DisplayPageInterface {
public:
    static inline const char* const interfaceName = "contents.interFace.DisplayPageInterface";

    virtual ~DisplayPageInterface() = default;
    virtual void setUp(const rt::Ref<PageData>& pageData) = 0;
    /// Asked for again while it is leaving, a page comes back as it is; one that has finished its
    /// work answers false and is made anew instead.
    virtual bool comesBackAsItIs() const { return true; }
};
