/*
 * Owns the connection "Data_Base", the language dispatcher and the string localizer, and prepares
 * each database session. The constructor fills the connection's self-login parameters from the
 * loaded settings and hooks two connection events: before connecting it stops on settings that
 * could not be read, and after connecting it sets the role, the NLS parameters and the company.
 * bindHostSession takes the other path. It adopts a handle the host already opened, reads and
 * deletes the parameters the host left in the session table, and switches the interface language
 * from them.
 */
#include "data/data_module.h"

#include "data/temporary_query.h"
#include "platform/db/format_settings.h"
#include "platform/db/query.h"

#include <memory>

namespace varno {

TDataModule_Library* DataModule_Library = nullptr;

namespace {

// The connection's design-time parameters, used only when it logs in by itself.
std::vector<std::string> storedDefaults(const ModuleSettings& settings) {
    // When the settings failed to load, user and password are empty here, and the beforeConnect
    // hook raises before any login is tried; "DEFAULT COMPANY" is read back by
    // Database1AfterConnect.
    return {
        "SERVER NAME=" + settings.serverName,
        "NET PROTOCOL=TNS",
        "OPEN MODE=READ/WRITE",
        "SCHEMA CACHE SIZE=8",
        "LANGDRIVER=BLLT1PT0",
        "SQLQRYMODE=SERVER",
        "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
        "SCHEMA CACHE TIME=-1",
        "MAX ROWS=-1",
        "BATCH COUNT=200",
        "ENABLE SCHEMA CACHE=FALSE",
        "SCHEMA CACHE DIR=",
        "ENABLE BCD=FALSE",
        "ENABLE INTEGERS=FALSE",
        "LIST SYNONYMS=NONE",
        "ROWSET SIZE=20",
        "BLOBS TO CACHE=6144",
        "BLOB SIZE=8192",
        "USER NAME=" + settings.userName,
        "PASSWORD=" + settings.password,
        "DEFAULT COMPANY=1",
    };
}

// An integer written in full, or the fallback.
int integerOr(const std::string& text, int fallback) {
    if (text.empty())
        return fallback;
    // `used` counts the characters stoi consumed, so partial numbers fall back: "2x" uses 1 of 2
    // characters and gives the fallback.
    std::size_t used = 0;
    try {
        const int value = std::stoi(text, &used);
        return used == text.size() ? value : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject* owner, ModuleSettings settings)
    : QObject(owner), m_settings(std::move(settings)) {
    setObjectName("DataModule_Library");
    siLangDispatcher_Main.setObjectName("siLangDispatcher_Main");
    cxLocalizer.setObjectName("cxLocalizer");
    // Makes this dispatcher the process-wide current one; the destructor undoes that only if
    // nothing replaced it since.
    ui::LanguageDispatcher::setCurrent(&siLangDispatcher_Main);
    Database1.setDatabaseName("Data_Base");
    Database1.setDriverName("ORACLE");
    Database1.setLoginPrompt(false);
    // These self-login defaults are replaced by the host's parameters once bindHostSession runs.
    Database1.setParams(storedDefaults(m_settings));
    // A settings file that could not be read says so, rather than the server refusing an empty login.
    Database1.beforeConnect = [this](db::Database&) { m_settings.requireUsable(); };
    // Runs on every successful connect, so a reconnect repeats the role, NLS and company setup.
    Database1.afterConnect = [this](db::Database& sender) { Database1AfterConnect(sender); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    // Clears the global dispatcher only when it is still this one, so a dispatcher installed later
    // survives this module's destruction.
    if (ui::LanguageDispatcher::current() == &siLangDispatcher_Main)
        ui::LanguageDispatcher::setCurrent(nullptr);
    // Forgets an adopted handle without closing the host's connection; closes an own login.
    Database1.close();
}

void TDataModule_Library::DataModuleCreate() {
    // The component pack's translation file beside the host's executable is optional.
    cxLocalizer.useTranslationFile(ui::StringLocalizer::defaultTranslationFilePath());
}

void TDataModule_Library::Database1AfterConnect(db::Database& sender) {
    // One query runs three statements in order; addLine appends to its empty text, and each setSql
    // replaces the previous statement.
    auto query = temporaryQuery("Data_Base");
    query->addLine("SET ROLE VARNO_USER IDENTIFIED BY " + m_settings.rolePassword);
    query->execSQL();
    query->setSql({"BEGIN VARNO.SET_NLS_PARAMETERS; END;"});
    query->execSQL();
    query->setSql({"BEGIN VARNO.PKG_VARNO.SET_EMPRESA(:empresa); END;"});
    double company = 1;
    // The company comes from the connection's "DEFAULT COMPANY" parameter (1 in the self-login
    // defaults, 3 for "DEFAULT COMPANY=3"); a missing or non-numeric value gives 1.
    if (!db::parseNumber(sender.paramValue("DEFAULT COMPANY"), company))
        company = 1;
    query->paramByName("empresa").setAsFloat(company);
    query->execSQL();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    auto query = temporaryQuery("Data_Base");
    // The same call as the last step of the connect hook, with the caller's code instead of the
    // parameter.
    query->addLine("BEGIN VARNO.PKG_VARNO.SET_EMPRESA(:empresa); END;");
    query->paramByName("empresa").setAsFloat(codigo_empresa);
    query->execSQL();
}

std::string TDataModule_Library::LeParametrosSessao() {
    auto query = temporaryQuery("data_base");
    // In LIKE only % is a wildcard, so this matches names that start with the literal text
    // "*BDE*"; rows come ordered by n_value.
    query->addLine("select * from varno.varno_session where name like '*BDE*%' order by n_value");
    query->open();
    std::string text;
    for (; !query->eof(); query->next()) {
        std::string name = query->fieldByName("name").asString();
        // Removes every occurrence of the marker, so "*BDE*LANGUAGE" with c_value "2" becomes the
        // line "LANGUAGE=2\r\n".
        for (std::size_t at = name.find("*BDE*"); at != std::string::npos; at = name.find("*BDE*", at))
            name.erase(at, 5);
        text += name + "=" + query->fieldByName("c_value").asString() + "\r\n";
    }
    query->close();
    // The rows are deleted once read, so a second call returns an empty text until the host writes
    // new ones.
    query->setSql({"delete varno.varno_session where name like '*BDE*%'"});
    query->execSQL();
    return text;
}

void TDataModule_Library::bindHostSession(db::Handle handle) {
    // Closes the module's own login before adopting the host's handle.
    Database1.closeDataSets();
    Database1.close();
    Database1.setHandle(handle);
    // The read runs through the host's handle, so it sees the rows the host's session left.
    const std::string parameters = LeParametrosSessao();
    // The handle is detached while the parameter text is replaced and then attached again.
    Database1.setHandle(nullptr);
    Database1.setParamsText(parameters);
    Database1.setHandle(handle);
    // The host's "LANGUAGE" parameter picks the language; missing or non-numeric text such as "pt"
    // gives 1.
    siLangDispatcher_Main.setActiveLanguage(integerOr(Database1.paramValue("LANGUAGE"), 1));
}

} // namespace varno
