#pragma once

#include "bound_module.h"
#include "forms/error/erro.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The module loaded and bound to a host session on a fresh demo database, as the host leaves it
// after DBSync; the error window's display is replaced so that no person is needed.
class ModuleWithHostSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = new varno::testing::TestDatabase(); }
    static void TearDownTestSuite() { delete database; }
    void SetUp() override {
        module.emplace(*database);
        varno::F_Erro->showModal = [this](varno::TF_Erro& window) {
            ++errorsShown;
            errorText = window.memoText();
        };
    }
    void TearDown() override { module.reset(); }

    // Runs a statement on the host's connection (the session the module shares).
    void exec(const std::string& statement) {
        db::Query query;
        query.setDatabaseName("HOST");
        query.setSql({statement});
        query.execSQL();
    }
    std::int64_t count(const std::string& table) {
        db::Query query;
        query.setDatabaseName("HOST");
        query.setSql({"select count(*) n from " + table});
        query.open();
        return query.fieldByName("N").asInteger();
    }

    static varno::testing::TestDatabase* database;
    std::optional<varno::testing::BoundModule> module;
    int errorsShown = 0;
    QString errorText;
};
inline varno::testing::TestDatabase* ModuleWithHostSession::database = nullptr;
