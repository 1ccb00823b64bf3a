#pragma once
// The unread-letters badge: a number badge (the PopNumber3 look) that shows the unread count of
// every dashboard reply the login manager's shared request receives, cached replies included.
// It listens weakly, for as long as it exists.
#include "runtime/display/MovieClip.h"

class PopNumber;

class UnReadLettersNumber : public rt::MovieClip {
    RT_OBJECT("delmora.displayElements::UnReadLettersNumber")
public:
    UnReadLettersNumber();
    explicit UnReadLettersNumber(const rt::Symbol* art);

    void updateUnreads();

    rt::Ref<PopNumber> myNumber;
};
