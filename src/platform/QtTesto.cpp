/*
 * Converts between the program's byte strings and QString: Windows-1252 through the model's
 * code-page table, UTF-8 through Qt's own conversions.
 */
#include "platform/QtTesto.h"

#include "model/Testo1252.h"

QString DaCp1252(const std::string& testo)
{
    QString uscita;
    uscita.reserve(static_cast<qsizetype>(testo.size()));
    // One QChar per byte, so the result has as many characters as the input has bytes.
    for (unsigned char byte : testo)
        uscita += QChar(static_cast<char16_t>(CodicePuntoCp1252(byte)));
    return uscita;
}

std::string ACp1252(const QString& testo)
{
    std::string uscita;
    // Character by character, so one the code page lacks costs only itself.
    for (const QChar c : testo) {
        const QByteArray uno = QString(c).toUtf8();
        const auto byte = Cp1252DaUtf8(std::string_view(uno.constData(), static_cast<size_t>(uno.size())));
        // Each UTF-16 unit becomes one byte: its code-page byte, or "?" when Cp1252DaUtf8 finds
        // none.
        uscita += byte ? *byte : std::string("?");
    }
    return uscita;
}

QString DaUtf8(const std::string& testo) { return QString::fromUtf8(testo.data(), static_cast<qsizetype>(testo.size())); }

std::string AUtf8(const QString& testo)
{
    const QByteArray utf8 = testo.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}
