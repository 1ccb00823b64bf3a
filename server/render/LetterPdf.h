#pragma once
// Renders a letter into a PDF: a heading with its subject, number, date, sender and addressees,
// then its text, right to left, in a font with Persian letters, over as many A4 pages as it
// needs. Qt's text engine shapes the letters.
#include <QString>
#include <QStringList>

namespace office {

struct LetterPrint {
    QString subject;
    QString number;   // empty for a draft
    QString date;     // display text
    QString sender;
    QStringList receivers;
    QString text;
};

class LetterPdf {
public:
    /// Writes the PDF to `file`; false (with `error`) when it cannot be written.
    static bool write(const LetterPrint& letter, const QString& file, QString* error);
};

}  // namespace office
