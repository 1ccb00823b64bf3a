#pragma once
// Renders a letter into a PDF as such letters are printed: a letterhead with the organisation's
// logo and name, the number, date and attachment line in the top left corner, the addressees
// and the subject, the text in paragraphs, the sender's name and title where the signature goes,
// and the copies apart under their mark; a footer with the page on every A4 page. Right to left,
// in fonts with Persian letters that Qt's text engine shapes, every digit a Persian one.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace office {

struct LetterPrint {
    QString organisation;
    QString logoFile;  // a picture file; empty for none
    QString subject;
    QString number;    // empty for a draft
    QString date;      // Solar date, "1405/09/26"
    bool hasAttachments = false;
    QString senderName;
    QString senderTitle;
    QStringList receivers;  // "name - title"
    QStringList copies;     // likewise; blind copies are not printed
    QString text;           // paragraphs, one per line
    // A letter written as a picture or drawn with a pen is printed as its page instead of the
    // text: the picture fitted to the page, or the drawing over its template, both to the page.
    QByteArray pagePicture;
    QByteArray drawing;
    QString templateFile;   // the template picture under a drawing; empty for none
};

class LetterPdf {
public:
    /// Writes the PDF to `file`; false (with `error`) when it cannot be written.
    static bool write(const LetterPrint& letter, const QString& file, QString* error);
    /// The text with Persian digits in place of ASCII ones.
    static QString persianDigits(QString text);
};

}  // namespace office
