#include "report/resumo_empenho_bancario.h"

namespace varno {

TF_RResumoEmpenhoBancario* F_RResumoEmpenhoBancario = nullptr;

TF_RResumoEmpenhoBancario::TF_RResumoEmpenhoBancario(QWidget* owner) : QDialog(owner)
{
    setObjectName("F_RResumoEmpenhoBancario");
    setWindowTitle(QStringLiteral("Movimento Bancário por Conta Contábil"));
}

} // namespace varno
