#pragma once
// One page of the letters that match the advanced search form, with the number of all of them.
#include "webService/types/AdvancedSearchModel.h"
#include "webService/webCallers/LetterPageCaller.h"

class AdvancedSearchInbox : public LetterPageCaller {
    RT_OBJECT("webService.webCallers::AdvancedSearchInbox")
public:
    AdvancedSearchInbox();

    void load(unsigned pageIndex, unsigned pageSize, const rt::Ref<AdvancedSearchModel>& query);
};
