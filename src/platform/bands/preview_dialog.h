#pragma once

// Internal to the band engine (varno_bands).

#include <QDialog>

namespace bands {

class Report;
class Viewer;

// The engine's own preview window, used when a report printed to "Screen" has no window of its own.
class PreviewDialog : public QDialog {
    Q_OBJECT

public:
    explicit PreviewDialog(Report& report, QWidget* parent = nullptr);
    Viewer& viewer() { return *m_viewer; }

private:
    Viewer* m_viewer;
};

} // namespace bands
