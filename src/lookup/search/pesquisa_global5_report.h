#pragma once

#include <QDialog>

namespace varno {

// The shared multiple-selection search dialog of report windows.
class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* owner = nullptr);
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

} // namespace varno
