/*
 * The unique_ptr releases the window on every exit, even when the query or the modal display
 * throws; closing before opening makes the query read the table afresh.
 */
#include "forms/error/inconsistency_listing.h"

#include "forms/error/inconsistency_window.h"

#include <memory>

namespace varno {

void listAccountingInconsistencies(QWidget* owner) {
    auto window = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>(owner);
    window->Q_Inconsistencia.close();
    window->Q_Inconsistencia.open();
    if (!window->Q_Inconsistencia.isEmpty())
        TF_ProcessarContabilizacaoInconsistencia::showModal(*window);
}

} // namespace varno
