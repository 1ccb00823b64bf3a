#pragma once
// Fuses lam + alef into the lam-alef ligatures in shaped, visual-order text (the alef's form comes
// first there). A class of one static operation; it has no state.
#include <QString>

class UnicodeLaCorrector {
public:
    static QString laCorrection(const QString& text);
};
