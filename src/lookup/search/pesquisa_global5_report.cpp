#include "lookup/search/pesquisa_global5_report.h"

namespace varno {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* owner) : QDialog(owner)
{
    setObjectName("F_PesquisaGlobal5Report");
}

} // namespace varno
