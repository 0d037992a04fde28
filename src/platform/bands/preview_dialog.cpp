#include "platform/bands/preview_dialog.h"

#include "platform/bands/report.h"
#include "platform/bands/viewer.h"

#include <QVBoxLayout>

namespace bands {

PreviewDialog::PreviewDialog(Report& report, QWidget* parent) : QDialog(parent), viewer_(new Viewer(this)) {
    setWindowTitle(report.documentName());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer_);
    resize(900, 700);
    viewer_->setReport(&report);
    viewer_->regenerate();
}

} // namespace bands
