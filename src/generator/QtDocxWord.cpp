/*
 * Both factories make the program's own .docx writer; the empty folder selects the user's
 * documents folder.
 */
#include "generator/QtDocxWord.h"

#include "generator/QtDocxApplicazione.h"

std::unique_ptr<IWordApplication> CreaWordDocx()
{
    return std::make_unique<QtDocxApplicazione>(std::string());
}

std::unique_ptr<IWordApplication> CreaWordDocxIn(const std::string& cartellaDocumenti)
{
    return std::make_unique<QtDocxApplicazione>(cartellaDocumenti);
}
