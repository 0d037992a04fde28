/*
 * Carries out each stage of the module's life in the host: registering the service layer and
 * creating the shared windows on load, binding the session on DBSync, opening a report window on
 * each request, releasing the shared objects on LibExit and tearing down the application object on
 * unload. Every stage reaches the toolkit through the single ModuleApplication instance, so
 * initialize must run before the others and destroy comes last.
 */
#include "host/module_lifecycle.h"

#include "boleto/cnab/codecs.h"
#include "boleto/engine/banks.h"
#include "boleto/fieldmap/plug_boleto_maps.h"
#include "data/data_module.h"
#include "data/shared_routines.h"
#include "forms/error/erro.h"
#include "forms/preview/preview_form.h"
#include "lookup/search/pesquisa_global.h"
#include "lookup/search/pesquisa_global5_report.h"
#include "platform/db/format_settings.h"
#include "platform/ui/day_count.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"
#include "report/resumo_empenho_bancario.h"
#include "services/soap/bindings.h"

#include <QDateTime>

namespace varno {

namespace {

// Dereferences the instance without a check, so it is valid only between initialize in moduleLoad
// and destroy in moduleUnload.
ui::ModuleApplication& application() {
    return *ui::ModuleApplication::instance();
}

// Clears the global before deleting, so the global never points to an object being destroyed.
template <typename T> void release(T*& reference) {
    T* object = reference;
    reference = nullptr;
    delete object;
}

} // namespace

double localDateTime() {
    return ui::dayCount(QDateTime::currentDateTime());
}

// True when the two day counts lie within 0.125 days of each other, inclusive at both ends; e.g.
// server 100.0 against local 100.2 gives 100.125 < 100.2, so false, while local 100.1 passes.
bool clocksAgree(double server, double local) {
    return !(server - 0.125 > local || server + 0.125 < local);
}

void moduleLoad() {
    // The shared service layer registers itself first: SOAP bindings, bank plug-ins, their file formats,
    // the registration service's field maps.
    services::registerBindings();
    boleto::registerBanks();
    boleto::cnab::registerCodecs();
    boleto::fieldmap::buildPlugBoletoMaps();

    // Must come before installPreviewWindow and the createForm calls, which all go through
    // application().
    ui::ModuleApplication::initialize();
    forms::installPreviewWindow();
    F_PesquisaGlobal = application().createForm<TF_PesquisaGlobal>();
    F_PesquisaGlobal2 = application().createForm<TF_PesquisaGlobal2>();
    F_PesquisaGlobal5 = application().createForm<TF_PesquisaGlobal5>();
    F_PesquisaGlobal5Report = application().createForm<TF_PesquisaGlobal5Report>();
    F_Erro = application().createForm<TF_Erro>();
    DataModule_Library = new TDataModule_Library();
    db::formatSettings().shortDateFormat = "dd/mm/yyyy";
}

void moduleDBSync(db::Handle handle) {
    application().createHandle();
    // Errors reach F_Erro only while it exists; after LibExit releases it, the handler does
    // nothing.
    application().setExceptionHandler([](QObject* sender, const std::exception& error) {
        if (F_Erro)
            F_Erro->Translate(sender, error);
    });
    DataModule_Library->bindHostSession(handle);
}

void moduleShowReport(bool modal) {
    auto* window = application().createForm<TF_RResumoEmpenhoBancario>(application().ownerWindow());
    F_RResumoEmpenhoBancario = window;
    if (!modal) {
        window->show();
        return;
    }
    // The guard deletes the modal window on every return path, the early return after the clock
    // warning included, and clears the global only if it still refers to this window.
    struct FreeOnReturn {
        TF_RResumoEmpenhoBancario* window;
        ~FreeOnReturn() {
            if (F_RResumoEmpenhoBancario == window)
                F_RResumoEmpenhoBancario = nullptr;
            delete window;
        }
    } freeOnReturn{window};
    if (!clocksAgree(DataHoraServidor(), localDateTime())) {
        ui::messageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                       ui::MsgDlgType::Warning, {ui::MsgDlgBtn::OK});
        return;
    }
    window->exec();
}

void moduleLibExit() {
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_Erro);
    release(DataModule_Library);
    application().finalize();
}

void moduleUnload() {
    F_PesquisaGlobal5Report = nullptr;
    F_RResumoEmpenhoBancario = nullptr;
    ui::ModuleApplication::destroy();
    boleto::fieldmap::freePlugBoletoMaps();
}

} // namespace varno
