#pragma once

#include <QMainWindow>

namespace varno::host {

class ModuleLibrary;

// The host's main window for people: it offers the report the module provides.
class HostWindow : public QMainWindow {
    Q_OBJECT

public:
    HostWindow(const ModuleLibrary& module, const QString& description, QWidget* parent = nullptr);

private:
    const ModuleLibrary& m_module;
};

} // namespace varno::host
