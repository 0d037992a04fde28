#pragma once

#include <QDialog>

namespace varno {

// The report window "Movimento Bancário por Conta Contábil".
class TF_RResumoEmpenhoBancario : public QDialog {
    Q_OBJECT

public:
    explicit TF_RResumoEmpenhoBancario(QWidget* owner = nullptr);
};

// The newest report window.
extern TF_RResumoEmpenhoBancario* F_RResumoEmpenhoBancario;

} // namespace varno
