/*
 * Wraps a Qt XML stream reader so that each token read is checked: a DTD, or nesting past the cap,
 * stops the reading with a custom error, and text is counted against a budget shared by reference
 * among the readers of one document's parts. Testo collects the text up to the current element's
 * end, and ErroreXml turns the reader's error into a message naming the part.
 */
#include "import/QtLettoreXml.h"

namespace importa {

// The raised error makes atEnd() true, so callers' loops end after an Invalid.
QXmlStreamReader::TokenType LettoreXml::Avanti()
{
    const auto tipo = xml_.readNext();
    if (tipo == QXmlStreamReader::DTD) {
        xml_.raiseError(QStringLiteral("il documento dichiara una DTD (<!DOCTYPE>), che non è ammessa"));
        return QXmlStreamReader::Invalid;
    }
    // Qt's reader keeps every open element, some 170 bytes each: a small
    // compressed part of nothing but opening tags would fill the memory.
    if (tipo == QXmlStreamReader::StartElement && ++profondita_ > kMassimaProfonditaXml) {
        xml_.raiseError(QStringLiteral("elementi annidati oltre %1 livelli").arg(kMassimaProfonditaXml));
        return QXmlStreamReader::Invalid;
    }
    if (tipo == QXmlStreamReader::EndElement)
        --profondita_;
    return tipo;
}

bool LettoreXml::Conta(qsizetype caratteri)
{
    if (caratteri <= restante_) {
        restante_ -= caratteri;
        return true;
    }
    xml_.raiseError(QStringLiteral("il testo supera il limite di %1 MiB").arg(kMassimoTestoXml / (1024 * 1024)));
    return false;
}

QString LettoreXml::Testo()
{
    QString testo;
    // Starts at 1 for the element already open: <a>x<b>y</b></a> gives "xy" and stops at a's end.
    int profondita = 1;
    while (profondita > 0 && !xml_.atEnd()) {
        switch (Avanti()) {
        case QXmlStreamReader::StartElement:
            ++profondita;
            break;
        case QXmlStreamReader::EndElement:
            --profondita;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            // Past the cap, the raised error ends the reading and the text so far is dropped.
            if (!Conta(xml_.text().size()))
                return {};
            testo += xml_.text();
            break;
        default:
            break;
        }
    }
    return testo;
}

QString ErroreXml(const QXmlStreamReader& xml, const QString& parte)
{
    const QString prefisso = parte.isEmpty() ? QString() : parte + QStringLiteral(": ");
    // Our own reasons carry no line number.
    if (xml.error() == QXmlStreamReader::CustomError)
        return prefisso + xml.errorString();
    return prefisso + QStringLiteral("XML non valido alla riga ") + QString::number(xml.lineNumber())
        + QStringLiteral(" (") + xml.errorString() + QStringLiteral(")");
}

} // namespace importa
