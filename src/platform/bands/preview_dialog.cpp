/*
 * Builds a borderless preview window holding one viewer, titled with the report's name and sized
 * 900 by 700.
 */
#include "platform/bands/preview_dialog.h"

#include "platform/bands/report.h"
#include "platform/bands/viewer.h"

#include <QVBoxLayout>

namespace bands {

PreviewDialog::PreviewDialog(Report& report, QWidget* parent) : QDialog(parent), m_viewer(new Viewer(this)) {
    setWindowTitle(report.documentName());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_viewer);
    resize(900, 700);
    // The report must be set first: regenerate() lays out nothing while the viewer has no report.
    m_viewer->setReport(&report);
    m_viewer->regenerate();
}

} // namespace bands
