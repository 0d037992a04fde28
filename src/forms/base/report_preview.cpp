/*
 * Keeps one process-wide preview presenter in a function-local static. Installing one swaps it in
 * and returns the old one. Presenting uses the installed one, or prints to the screen device when
 * it is empty.
 */
#include "forms/base/report_preview.h"

#include "platform/bands/report.h"

#include <utility>

namespace forms {

namespace {

PreviewPresenter& installedPresenter() {
    static PreviewPresenter presenter;
    return presenter;
}

} // namespace

PreviewPresenter setPreviewPresenter(PreviewPresenter presenter) {
    return std::exchange(installedPresenter(), std::move(presenter));
}

void presentPreview(QObject* sender, bands::Report& report) {
    if (installedPresenter()) {
        installedPresenter()(sender, report);
        return;
    }
    report.setDeviceType(bands::kScreenDevice);
    report.print();
}

} // namespace forms
