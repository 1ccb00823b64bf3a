#pragma once
// Reads one art library file (see Data/art/README.md) into symbols. It checks what it reads, so
// that mistakes in hand-written files show up at load time with their file and line: unknown
// elements and attributes, values that are not numbers or colours, frames outside a timeline,
// labels not declared, eases that do not exist, pictures that are missing.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QXmlStreamReader;

namespace rt {

class Symbol;
struct ArtProps;

class ArtReader {
public:
    /// `sourceName` names the file in messages; pictures are found relative to `baseDir`.
    ArtReader(QString sourceName, QString baseDir);

    std::vector<std::shared_ptr<Symbol>> read(const QString& xml);
    /// "file:line: message" for each problem found.
    const QStringList& errors() const { return errors_; }

private:
    struct Attributes;

    std::shared_ptr<Symbol> readSymbol(QXmlStreamReader& r);
    bool readChild(QXmlStreamReader& r, Symbol& s);
    void readPart(QXmlStreamReader& r, Symbol& s);
    static void readPlacement(Attributes& a, ArtProps& p);
    void finishSymbol(Symbol& s, int line);

    void error(int line, const QString& message);
    /// A frame number or a label declared so far; 0 (and an error) for anything else.
    int frameOf(const Symbol& s, const QString& text, int line);
    static int quietFrame(const Symbol& s, const QString& text);

    QString source_;
    QString baseDir_;
    QStringList errors_;
};

}  // namespace rt
