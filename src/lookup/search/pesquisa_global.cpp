#include "lookup/search/pesquisa_global.h"

namespace varno {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* owner) : QDialog(owner) { setObjectName("F_PesquisaGlobal"); }

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner) : QDialog(owner) { setObjectName("F_PesquisaGlobal2"); }

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner) : QDialog(owner) { setObjectName("F_PesquisaGlobal5"); }

} // namespace varno
