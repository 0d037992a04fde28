#pragma once

#include "data/module_settings.h"
#include "platform/db/database.h"
#include "platform/ui/language_dispatcher.h"
#include "platform/ui/string_localizer.h"

#include <QObject>

#include <string>

namespace varno {

// The module's data module: the connection "Data_Base" that every query of the module uses,
// the language dispatcher every translatable window follows, and the component pack's string
// localizer.
class TDataModule_Library : public QObject {
    Q_OBJECT

public:
    explicit TDataModule_Library(QObject* owner = nullptr, ModuleSettings settings = ModuleSettings::load());
    ~TDataModule_Library() override;

    db::Database Database1;
    ui::LanguageDispatcher siLangDispatcher_Main;
    ui::StringLocalizer cxLocalizer;

    // Adopts the host's connection, takes over the parameters it left in the session table and
    // switches the interface language (the binding of DBSync).
    void bindHostSession(db::Handle handle);

    // Sets the current company of the database session.
    void SetEmpresa(double codigo_empresa);

    // The parameter rows the host left in the session table, read and deleted; one
    // "NAME=value" line per row, each ended by CR LF.
    std::string LeParametrosSessao();

private:
    void DataModuleCreate();
    void Database1AfterConnect(db::Database& sender);

    ModuleSettings m_settings;
};

// The data module of the loaded library (created at load, freed by LibExit).
extern TDataModule_Library* DataModule_Library;

} // namespace varno
