#pragma once

class QWidget;

namespace varno {

// Lists the inconsistencies the online accounting recorded in
// VARNO_FIS.INCONSISTENCIA_CONTABILIZACAO: the inconsistency window is created, its query
// reopened, and the window shown modally only when there are rows; then it is released.
void listAccountingInconsistencies(QWidget* owner);

} // namespace varno
