/*
 * Factory functions that each build a QtDocxApplicazione. Those taking no folder pass an empty
 * string, and those taking no type leave the type and the opening flag to that class's defaults.
 */
#include "generator/wordprocessor/QtDocxWord.h"

#include "generator/wordprocessor/QtDocxApplicazione.h"

std::unique_ptr<IWordApplication> CreaWordDocx()
{
    return std::make_unique<QtDocxApplicazione>(std::string());
}

std::unique_ptr<IWordApplication> CreaWordDocxIn(const std::string& cartellaDocumenti)
{
    return std::make_unique<QtDocxApplicazione>(cartellaDocumenti);
}

std::unique_ptr<IWordApplication> CreaWord(TipoDocumento tipo)
{
    return std::make_unique<QtDocxApplicazione>(std::string(), tipo);
}

std::unique_ptr<IWordApplication> CreaWordIn(TipoDocumento tipo, const std::string& cartellaDocumenti, bool apri)
{
    return std::make_unique<QtDocxApplicazione>(cartellaDocumenti, tipo, apri);
}
