#include "platform/oracle/sql/translator.h"

#include "platform/oracle/sql/generator.h"
#include "platform/oracle/sql/parser.h"
#include "platform/oracle/sql/postgres_dialect.h"
#include "platform/oracle/sql/sqlite_dialect.h"

#include <unordered_map>

namespace oracle::sql {

namespace {
// The search dialogs build a new text for every search; the cache starts afresh beyond this.
constexpr std::size_t maxCachedStatements = 2000;

// The dialect the generated text is written in, one per translator.
std::unique_ptr<const SqlDialect> makeDialect(Dialect dialect) {
    if (dialect == Dialect::Postgres)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}
} // namespace

struct Translator::Impl {
    Impl(const Catalog& catalog, Dialect dialect) : catalog(catalog), dialect(makeDialect(dialect)) {}

    const Catalog& catalog;
    const std::unique_ptr<const SqlDialect> dialect;
    std::unordered_map<std::string, std::shared_ptr<const Statement>> cache;
};

Translator::Translator(const Catalog& catalog, Dialect dialect)
    : d(std::make_unique<Impl>(catalog, dialect)) {}

Translator::~Translator() = default;

std::shared_ptr<const Statement> Translator::translate(std::string_view oracleText) {
    const std::string key(oracleText);
    if (auto found = d->cache.find(key); found != d->cache.end())
        return found->second;
    auto statement = std::make_shared<const Statement>(
        generateStatement(parseStatement(oracleText), d->catalog, *d->dialect));
    // A role's password is not kept beyond the call.
    if (std::holds_alternative<SetRole>(*statement))
        return statement;
    if (d->cache.size() >= maxCachedStatements)
        d->cache.clear();
    d->cache.emplace(key, statement);
    return statement;
}

void Translator::clearCache() {
    d->cache.clear();
}

} // namespace oracle::sql
