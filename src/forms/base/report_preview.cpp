#include "forms/base/report_preview.h"

#include "platform/bands/report.h"

#include <utility>

namespace forms {

namespace {

PreviewPresenter& Installed() {
    static PreviewPresenter presenter;
    return presenter;
}

} // namespace

PreviewPresenter SetPreviewPresenter(PreviewPresenter presenter) {
    return std::exchange(Installed(), std::move(presenter));
}

void PresentPreview(QObject* sender, bands::Report& report) {
    if (Installed()) {
        Installed()(sender, report);
        return;
    }
    report.setDeviceType(bands::kScreenDevice);
    report.print();
}

} // namespace forms
