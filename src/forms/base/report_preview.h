#pragma once

#include <functional>

class QObject;

namespace bands {
class Report;
}

namespace forms {

// Shows a band report on screen and returns when its window is closed. The preview window's library
// installs its own (TF_Preview); until then the engine's preview window shows the report.
using PreviewPresenter = std::function<void(QObject* sender, bands::Report& report)>;

// Installs the presenter used by TF_Print_Form5::Preview; an empty function restores the engine's.
// Returns the previous one.
PreviewPresenter setPreviewPresenter(PreviewPresenter presenter);

// Shows `report` with the installed presenter.
void presentPreview(QObject* sender, bands::Report& report);

} // namespace forms
