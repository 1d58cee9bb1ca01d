#pragma once

#include "generator/ucsPasso.h"

#include <QPixmap>

class QLabel;

namespace lastrafo {

// Step 3, the layout: two previews with their captions, "Su più righe" and
// "Su più colonne"; a click on a preview or on its caption chooses it. Forward
// stays off until the first choice, however the step is reached.
class ucsFormato : public ucsPasso {
    Q_OBJECT

public:
    explicit ucsFormato(QWidget* parent = nullptr);

    std::string AHeader() const override;
    std::string ADescription() const override;
    void Initialize() override;
    void Enter() override;
    bool Validate() override;

    // The previews drawn on the two pictures.
    static QPixmap AnteprimaRighe(QSize dimensione);
    static QPixmap AnteprimaColonne(QSize dimensione);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void picFormat_Click(int indice);

    QLabel* lbHeaderFormato[2] = {};
    QLabel* picFormat[2] = {};
};

} // namespace lastrafo
