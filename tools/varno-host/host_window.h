#pragma once

#include <QMainWindow>

namespace varno::host {

class HostConnection;
class ModuleLibrary;

// The host's main window for people: it offers the report the module provides, and schedules the
// server's online accounting so that people can see the module list its inconsistencies.
class HostWindow : public QMainWindow {
    Q_OBJECT

public:
    HostWindow(const ModuleLibrary& module, HostConnection& connection, const QString& description,
               QWidget* parent = nullptr);

private:
    const ModuleLibrary& m_module;
};

} // namespace varno::host
