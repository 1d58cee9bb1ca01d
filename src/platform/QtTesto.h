#pragma once

#include <QString>
#include <string>

// The screen edge of the program's texts: bank, session and log texts are
// Windows-1252 bytes, messages and captions in the code are UTF-8.
QString DaCp1252(const std::string& testo);
std::string ACp1252(const QString& testo); // characters the code page lacks become "?"
QString DaUtf8(const std::string& testo);
std::string AUtf8(const QString& testo);

// Geometry is designed in twips: 15 to a device-independent pixel.
constexpr int Twips(int twips) { return twips / 15; }
constexpr int ATwips(int pixel) { return pixel * 15; }
