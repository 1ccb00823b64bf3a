#pragma once
// A referral's text as the referral rows show it. The server may send it as HTML: the tags are
// removed, and where a paragraph, a line or a list item ended the text goes on on a new line,
// so the words on either side of it stay apart.
//
//   referTextMC->setUpMultiline(ReferralText::plain(r.ReferText), true, 0);
#include <QString>

struct ReferralText {
    /// The text without its tags, a line break where a block or a <br> ended; "" for null.
    static QString plain(const QString& html);
};
