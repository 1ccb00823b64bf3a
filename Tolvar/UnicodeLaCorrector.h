#pragma once
// Fuses lam + alef into the lam-alef ligatures in shaped, visual-order text (the alef's form comes
// first there) and drops the no-break spaces. A class of static operations; it has no state.
#include <QString>

class UnicodeLaCorrector {
public:
    static QString laCorrection(const QString& text);
    /// The same in place over n code units of visual-order text; answers the new length.
    static int laCorrection(char16_t* visual, int n);
};
