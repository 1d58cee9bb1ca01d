#pragma once

#include <QString>
#include <QXmlStreamReader>

// Qt's XML reader as the importers use it on files from anywhere: no recursion
// over the depth of the elements, no DTD (its entities could expand a small
// file into gigabytes), and a cap on the text a document may give.
namespace importa {

// The text a whole document may give, in characters.
constexpr qsizetype kMassimoTestoXml = 64 * 1024 * 1024;
// How deep elements may nest; real files nest a few levels.
constexpr int kMassimaProfonditaXml = 250000;

class LettoreXml {
public:
    // `restante`: the text still allowed, shared by the readers of one document's parts.
    LettoreXml(QXmlStreamReader& xml, qsizetype& restante)
        : xml_(xml)
        , restante_(restante)
    {
    }

    // The next token; a DTD, or elements nested too deep, stop the reading with an error.
    QXmlStreamReader::TokenType Avanti();

    // The text of the element just started, its children's text included; leaves
    // the reader at the element's end.
    QString Testo();

    // Counts `caratteri` against the document's cap: false (and the reading
    // stopped with an error) past it.
    bool Conta(qsizetype caratteri);

    QXmlStreamReader& xml() { return xml_; }

private:
    QXmlStreamReader& xml_;
    qsizetype& restante_;
    int profondita_ = 0;
};

// "PARTE: XML non valido alla riga N (reason)", or the reason alone when it is ours.
QString ErroreXml(const QXmlStreamReader& xml, const QString& parte);

} // namespace importa
