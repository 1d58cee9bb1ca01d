/*
 * Abstract page layout that IWordDocument::PageSetup() hands out by reference: each virtual setter
 * stands for one PageSetup property of the word processor and reports its outcome as an Esito, so
 * an implementation may accept some properties and refuse others.
 */
#pragma once

#include "model/Esito.h"

#include <cstdint>

// The page layout of a document (PageSetup). Lengths are in points. Each
// setter fails alone; the builder ignores such failures one by one.
class IWordPageSetup {
public:
    virtual ~IWordPageSetup() = default;

    virtual Esito SetLineNumberingActive(bool attiva) = 0;
    virtual Esito SetOrientation(int32_t orientamento) = 0; // word::wdOrientPortrait
    virtual Esito SetTopMargin(double punti) = 0;
    virtual Esito SetBottomMargin(double punti) = 0;
    virtual Esito SetLeftMargin(double punti) = 0;
    virtual Esito SetRightMargin(double punti) = 0;
    virtual Esito SetGutter(double punti) = 0;
    virtual Esito SetHeaderDistance(double punti) = 0;
    virtual Esito SetFooterDistance(double punti) = 0;
    virtual Esito SetPageWidth(double punti) = 0;
    virtual Esito SetPageHeight(double punti) = 0;
    // Tray setters take a printer bin code such as word::wdPrinterDefaultBin.
    virtual Esito SetFirstPageTray(int32_t vassoio) = 0;
    virtual Esito SetOtherPagesTray(int32_t vassoio) = 0;
    virtual Esito SetSectionStart(int32_t inizio) = 0; // word::wdSectionNewPage
    // Whether odd and even pages, and the first page, get headers and footers of their own.
    virtual Esito SetOddAndEvenPagesHeaderFooter(bool diverse) = 0;
    virtual Esito SetDifferentFirstPageHeaderFooter(bool diversa) = 0;
    virtual Esito SetVerticalAlignment(int32_t allineamento) = 0; // word::wdAlignVerticalTop
    virtual Esito SetSuppressEndnotes(bool sopprimi) = 0;
    virtual Esito SetMirrorMargins(bool speculari) = 0;
    // Booklet and two-up printing switches; the sheet count goes with book-fold printing.
    virtual Esito SetTwoPagesOnOne(bool dueInUna) = 0;
    virtual Esito SetBookFoldPrinting(bool libretto) = 0;
    virtual Esito SetBookFoldRevPrinting(bool librettoInverso) = 0;
    virtual Esito SetBookFoldPrintingSheets(int32_t fogli) = 0;
    virtual Esito SetGutterPos(int32_t posizione) = 0; // word::wdGutterPosLeft
};
