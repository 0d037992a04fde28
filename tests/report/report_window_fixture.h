#pragma once

#include "bound_module.h"
#include "modal_watcher.h"
#include "platform/ui/abort.h"
#include "platform/ui/module_application.h"
#include "report/resumo_empenho_bancario.h"
#include "test_database.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The report window of a module bound to a host session over a demo database of 3,000 movements,
// plus a financial group of its own with one active, one inactive and one non-finance account.
class ReportWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = new varno::testing::TestDatabase(3000);
        database->exec(R"sql(
            INSERT INTO "VARNO_GER.GRUPO_EMPENHO" (CODIGO_GRUPO_EMPENHO, DESCRICAO) VALUES (9901, 'Grupo de teste');
            INSERT INTO "VARNO_GER.EMPENHO" (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO,
                TIPO_EMPENHO_FINANCEIRO) VALUES
                (990101, 'Conta ativa', 9901, 1, 1), (990102, 'Conta desativada', 9901, 0, 1),
                (990103, 'Conta fora do financeiro', 9901, 1, 0);
        )sql");
    }
    static void TearDownTestSuite() { delete database; }

    void SetUp() override {
        module.emplace(*database);
        window = ui::ModuleApplication::instance()->createForm<varno::TF_RResumoEmpenhoBancario>();
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override { module.reset(); }

    // Runs `action` as a person would meet it: every message box it shows is kept and closed; a
    // refusal (the silent abort after a message) is noted in `refused`.
    std::vector<std::string> check(const std::function<void()>& action, bool* refused = nullptr) {
        std::vector<std::string> texts;
        ModalWatcher watcher([&texts](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                texts.push_back(box->text().toStdString());
            modal->close();
        });
        bool aborted = false;
        try {
            action();
        } catch (const ui::EAbort&) {
            aborted = true;
        }
        if (refused)
            *refused = aborted;
        return texts;
    }

    std::string file(const char* name) const {
        return (std::filesystem::path(database->path()).parent_path() / name).string();
    }

    static varno::testing::TestDatabase* database;
    std::optional<varno::testing::BoundModule> module;
    varno::TF_RResumoEmpenhoBancario* window = nullptr;
};
inline varno::testing::TestDatabase* ReportWindowTest::database = nullptr;
