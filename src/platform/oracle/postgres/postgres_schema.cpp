/*
 * Writes the SQL that prepares a PostgreSQL database for the engine. functionsDdl gives, in schema
 * varno_ora, functions that reproduce Oracle's conversions, date and number arithmetic and text
 * functions, together with the role-password check and the error texts; tablesDdl rewrites the
 * embedded database's table scripts into PostgreSQL's dialect one statement at a time;
 * businessRoleDdl makes the role varno_user and grants it the data; sessionTablesDdl makes one
 * connection's temporary tables. The statements written here use IF NOT EXISTS or OR REPLACE, or
 * are grants, so they may run again on an installed database.
 */
#include "platform/oracle/postgres/postgres_schema.h"

#include "platform/oracle/schema/business_tables.h"
#include "platform/oracle/schema/server_objects.h"

#include <regex>

namespace oracle::postgres {

// Session settings are read with current_setting's missing_ok flag, so one never set gives NULL,
// which NULLIF and COALESCE turn, like an empty one, into the defaults '.' and DD-MON-RR, or NULL
// for the company. to_number rejects a '.' under a ',' separator before swapping the separator for
// '.': '1,5' gives 1.5, '1.5' raises ORA-01722. to_char_number without a format drops trailing
// zeros and the zero before the point: 0.50 gives '.5', -0.25 gives '-.25'. With a format, D and G
// become '.' and ',' for PostgreSQL's to_char and are swapped back under a ',' separator.
std::string_view functionsDdl() {
    // When the conversion fails, to_date raises ORA-01843 if the two characters under MM are
    // digits outside 1 to 12, ORA-01847 for SQLSTATE 22008, ORA-01861 otherwise. add_months keeps
    // a month's last day: the 30th of a 30-day month plus one month gives the next month's last
    // day. round_date by month adds one month less 15 days before truncating, so from the 16th on
    // it rounds up. snapped moves a value away from zero by the lesser of a millionth of a
    // millionth of it and a millionth of the last kept place: 234.62499999...98 gains about
    // 2.3e-10 and rounds to 234.63.
    return R"sql(
CREATE SCHEMA IF NOT EXISTS varno_ora;
-- Every login reaches these functions (Oracle's own meaning of the statements, the role's password check,
-- the plain-language error texts) before it enables a role; the business data need the role VARNO_USER.
GRANT USAGE ON SCHEMA varno_ora TO PUBLIC;

CREATE OR REPLACE FUNCTION varno_ora.decimal_separator() RETURNS text LANGUAGE sql STABLE AS
$$ SELECT COALESCE(NULLIF(current_setting('varno.decimal_separator', true), ''), '.') $$;
CREATE OR REPLACE FUNCTION varno_ora.date_format() RETURNS text LANGUAGE sql STABLE AS
$$ SELECT COALESCE(NULLIF(current_setting('varno.date_format', true), ''), 'DD-MON-RR') $$;
CREATE OR REPLACE FUNCTION varno_ora.user() RETURNS text LANGUAGE sql STABLE AS
$$ SELECT upper(session_user::text) $$;
CREATE OR REPLACE FUNCTION varno_ora.get_empresa() RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT NULLIF(current_setting('varno.empresa', true), '')::numeric $$;

-- Numbers from text, with the session's decimal separator.
CREATE OR REPLACE FUNCTION varno_ora.to_number(value text) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
    separator text := varno_ora.decimal_separator();
    digits text := btrim(value);
BEGIN
    IF value IS NULL THEN
        RETURN NULL;
    END IF;
    IF separator <> '.' THEN
        IF position('.' in digits) > 0 THEN
            RAISE EXCEPTION 'ORA-01722: invalid number';
        END IF;
        digits := replace(digits, separator, '.');
    END IF;
    IF digits !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN
        RAISE EXCEPTION 'ORA-01722: invalid number';
    END IF;
    RETURN digits::numeric;
END $$;
CREATE OR REPLACE FUNCTION varno_ora.to_number(value text, format text) RETURNS numeric
    LANGUAGE sql STABLE AS $$ SELECT varno_ora.to_number(value) $$;
CREATE OR REPLACE FUNCTION varno_ora.to_number(value numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE AS $$ SELECT value $$;

-- TO_CHAR of numbers: without a format the shortest text, no zero before the separator.
CREATE OR REPLACE FUNCTION varno_ora.to_char_number(value numeric) RETURNS text LANGUAGE sql STABLE AS $$
    SELECT replace(regexp_replace(trim_scale(value)::text, '^(-?)0\.', '\1.'), '.',
                   varno_ora.decimal_separator())
$$;
-- With a format: 9 and 0 digits, D and G (the session's separators), '.' and ',', FM.
CREATE OR REPLACE FUNCTION varno_ora.to_char_number(value numeric, format text) RETURNS text
    LANGUAGE plpgsql STABLE AS $$
DECLARE
    model text := upper(format);
    result text;
BEGIN
    IF value IS NULL OR format IS NULL THEN
        RETURN NULL;
    END IF;
    IF model !~ '^(FM)?[09DG.,]+$' THEN
        RAISE EXCEPTION 'ORA-01481: invalid number format model';
    END IF;
    result := to_char(value, replace(replace(model, 'D', '.'), 'G', ','));
    IF model ~ '[DG]' AND varno_ora.decimal_separator() = ',' THEN
        result := translate(result, '.,', ',.');
    END IF;
    IF result ~ '#' THEN
        result := repeat('#', length(result) - CASE WHEN model LIKE 'FM%' THEN 0 ELSE 1 END + 1);
        result := substr(result, 1, length(regexp_replace(model, '^FM', '')) + 1);
    END IF;
    RETURN NULLIF(result, '');
END $$;

-- Dates: Oracle's masks, month names in Portuguese.
CREATE OR REPLACE FUNCTION varno_ora.postgres_mask(format text, value timestamp) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$
    SELECT replace(replace(replace(upper(format), 'RRRR', 'YYYY'), 'RR', 'YY'), 'MON',
                   '"' || (ARRAY['JAN','FEV','MAR','ABR','MAI','JUN','JUL','AGO','SET','OUT','NOV','DEZ'])
                          [extract(month FROM value)::int] || '"')
$$;
CREATE OR REPLACE FUNCTION varno_ora.to_char_date(value timestamp, format text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(to_char(value, varno_ora.postgres_mask(format, value)), '') $$;
CREATE OR REPLACE FUNCTION varno_ora.to_char_date(value timestamp) RETURNS text LANGUAGE sql STABLE AS
$$ SELECT varno_ora.to_char_date(value, varno_ora.date_format()) $$;

CREATE OR REPLACE FUNCTION varno_ora.to_date(value text, format text) RETURNS timestamp
    LANGUAGE plpgsql STABLE AS $$
DECLARE
    mask text := replace(replace(upper(format), 'RRRR', 'YYYY'), 'RR', 'YY');
    month_at int := position('MM' in mask);
    result timestamp;
BEGIN
    IF value IS NULL OR format IS NULL THEN
        RETURN NULL;
    END IF;
    IF mask ~ 'Y' AND (substr(value, position('YYYY' in mask), 4) ~ '^[-0]' OR value ~ '-0+$') THEN
        RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
    END IF;
    BEGIN
        result := to_timestamp(value, mask)::timestamp(0);
    EXCEPTION WHEN others THEN
        IF month_at > 0 AND substr(value, month_at, 2) ~ '^[0-9]+$'
           AND substr(value, month_at, 2)::int NOT BETWEEN 1 AND 12 THEN
            RAISE EXCEPTION 'ORA-01843: not a valid month';
        ELSIF SQLSTATE = '22008' THEN
            RAISE EXCEPTION 'ORA-01847: day of month must be between 1 and last day of month';
        END IF;
        RAISE EXCEPTION 'ORA-01861: literal does not match format string';
    END;
    IF extract(year FROM result) <= 0 THEN
        RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
    END IF;
    RETURN result;
END $$;
CREATE OR REPLACE FUNCTION varno_ora.to_date(value text) RETURNS timestamp LANGUAGE sql STABLE AS
$$ SELECT varno_ora.to_date(value, varno_ora.date_format()) $$;
CREATE OR REPLACE FUNCTION varno_ora.to_date(value timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT value $$;

-- Oracle converts a text meeting a number or a date with the session's settings.
CREATE OR REPLACE FUNCTION varno_ora.implicit_number(value text) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT varno_ora.to_number(value) $$;
CREATE OR REPLACE FUNCTION varno_ora.implicit_number(value numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT value $$;
CREATE OR REPLACE FUNCTION varno_ora.implicit_date(value text) RETURNS timestamp LANGUAGE sql STABLE AS
$$ SELECT varno_ora.to_date(value, varno_ora.date_format()) $$;
CREATE OR REPLACE FUNCTION varno_ora.implicit_date(value timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT value $$;
CREATE OR REPLACE FUNCTION varno_ora.implicit_text(value text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT value $$;
CREATE OR REPLACE FUNCTION varno_ora.implicit_text(value numeric) RETURNS text LANGUAGE sql STABLE AS
$$ SELECT varno_ora.to_char_number(value) $$;
CREATE OR REPLACE FUNCTION varno_ora.implicit_text(value timestamp) RETURNS text LANGUAGE sql STABLE AS
$$ SELECT varno_ora.to_char_date(value) $$;

-- Day arithmetic, to the second as Oracle keeps dates.
CREATE OR REPLACE FUNCTION varno_ora.add_days(value timestamp, days numeric) RETURNS timestamp
    LANGUAGE sql IMMUTABLE AS $$ SELECT value + make_interval(secs => round(days * 86400)::double precision) $$;
CREATE OR REPLACE FUNCTION varno_ora.days_between(later timestamp, earlier timestamp) RETURNS numeric
    LANGUAGE sql IMMUTABLE AS $$ SELECT extract(epoch FROM later - earlier) / 86400 $$;
-- Sums and differences with a bound value, whose type the server knows only when the statement runs: a
-- date and days give a date, two dates their days apart, anything else numbers (texts read as numbers).
CREATE OR REPLACE FUNCTION varno_ora.plus(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT a + b $$;
CREATE OR REPLACE FUNCTION varno_ora.plus(a timestamp, b numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT varno_ora.add_days(a, b) $$;
CREATE OR REPLACE FUNCTION varno_ora.plus(a numeric, b timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT varno_ora.add_days(b, a) $$;
CREATE OR REPLACE FUNCTION varno_ora.plus(a text, b numeric) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT varno_ora.to_number(a) + b $$;
CREATE OR REPLACE FUNCTION varno_ora.plus(a numeric, b text) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT a + varno_ora.to_number(b) $$;
CREATE OR REPLACE FUNCTION varno_ora.plus(a text, b text) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT varno_ora.to_number(a) + varno_ora.to_number(b) $$;
CREATE OR REPLACE FUNCTION varno_ora.minus(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT a - b $$;
CREATE OR REPLACE FUNCTION varno_ora.minus(a timestamp, b numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT varno_ora.add_days(a, -b) $$;
CREATE OR REPLACE FUNCTION varno_ora.minus(a timestamp, b timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT varno_ora.days_between(a, b) $$;
CREATE OR REPLACE FUNCTION varno_ora.minus(a text, b numeric) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT varno_ora.to_number(a) - b $$;
CREATE OR REPLACE FUNCTION varno_ora.minus(a numeric, b text) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT a - varno_ora.to_number(b) $$;
CREATE OR REPLACE FUNCTION varno_ora.minus(a text, b text) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT varno_ora.to_number(a) - varno_ora.to_number(b) $$;
CREATE OR REPLACE FUNCTION varno_ora.last_day(value timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT date_trunc('month', value) + interval '1 month' - interval '1 day' + (value - date_trunc('day', value)) $$;
CREATE OR REPLACE FUNCTION varno_ora.add_months(value timestamp, months numeric) RETURNS timestamp
    LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN date_trunc('day', value) = date_trunc('day', varno_ora.last_day(value))
                THEN varno_ora.last_day(value + make_interval(months => trunc(months)::int))
                ELSE value + make_interval(months => trunc(months)::int) END
$$;
CREATE OR REPLACE FUNCTION varno_ora.date_unit(format text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    CASE upper(format)
    WHEN 'DD', 'DDD', 'J' THEN RETURN 'day';
    WHEN 'MM', 'MON', 'MONTH', 'RM' THEN RETURN 'month';
    WHEN 'YYYY', 'SYYYY', 'YEAR', 'YYY', 'YY', 'Y', 'RRRR', 'RR' THEN RETURN 'year';
    WHEN 'Q' THEN RETURN 'quarter';
    WHEN 'HH', 'HH12', 'HH24' THEN RETURN 'hour';
    WHEN 'MI' THEN RETURN 'minute';
    ELSE RAISE EXCEPTION 'ORA-01898: too many precision specifiers';
    END CASE;
END $$;
CREATE OR REPLACE FUNCTION varno_ora.trunc_date(value timestamp, format text) RETURNS timestamp
    LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc(varno_ora.date_unit(format), value) $$;
CREATE OR REPLACE FUNCTION varno_ora.trunc_date(value timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT date_trunc('day', value) $$;
CREATE OR REPLACE FUNCTION varno_ora.round_date(value timestamp, format text) RETURNS timestamp
    LANGUAGE sql IMMUTABLE AS $$
    SELECT date_trunc(varno_ora.date_unit(format), value + CASE varno_ora.date_unit(format)
        WHEN 'day' THEN interval '12 hours' WHEN 'hour' THEN interval '30 minutes'
        WHEN 'minute' THEN interval '30 seconds'
        WHEN 'month' THEN interval '1 month' - (date_trunc('month', value) + interval '15 days' - date_trunc('month', value))
        WHEN 'year' THEN interval '6 months' ELSE interval '45 days' END)
$$;
CREATE OR REPLACE FUNCTION varno_ora.round_date(value timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT date_trunc('day', value + interval '12 hours') $$;

-- Numbers: decimals past any a number can carry change nothing.
CREATE OR REPLACE FUNCTION varno_ora.decimals(places numeric) RETURNS int LANGUAGE sql IMMUTABLE AS
$$ SELECT trunc(greatest(-1000, least(1000, places)))::int $$;
-- A quotient carries twenty-odd digits: 469.25 / 2580.84 * 1290.42 comes out as 234.62499999...98, not the
-- half it is. Within a millionth of a millionth of the value of a half (or of a whole number, for TRUNC) a
-- value counts as that half, as on the embedded engine, but never within more than a millionth of the last
-- kept place, so that a large value keeps the digits it really has. The bound is a constant for a constant
-- number of places, so nothing is computed row by row but a product and a comparison.
CREATE OR REPLACE FUNCTION varno_ora.snapped(value numeric, places int) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT value + sign(value) * least(abs(value) * 0.000000000001, 0.000001 * 10::numeric ^ (-places)) $$;
CREATE OR REPLACE FUNCTION varno_ora.trunc_number(value numeric, places numeric DEFAULT 0) RETURNS numeric
    LANGUAGE sql IMMUTABLE AS $$
    SELECT trunc(varno_ora.snapped(value, varno_ora.decimals(places)), varno_ora.decimals(places)) $$;
CREATE OR REPLACE FUNCTION varno_ora.round_number(value numeric, places numeric DEFAULT 0) RETURNS numeric
    LANGUAGE sql IMMUTABLE AS $$
    SELECT round(varno_ora.snapped(value, varno_ora.decimals(places)), varno_ora.decimals(places)) $$;
CREATE OR REPLACE FUNCTION varno_ora.abs(value numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT pg_catalog.abs(value) $$;
CREATE OR REPLACE FUNCTION varno_ora.sign(value numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT pg_catalog.sign(value) $$;
CREATE OR REPLACE FUNCTION varno_ora.floor(value numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT pg_catalog.floor(value) $$;
CREATE OR REPLACE FUNCTION varno_ora.ceil(value numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT pg_catalog.ceil(value) $$;
CREATE OR REPLACE FUNCTION varno_ora.mod(value numeric, divisor numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN divisor = 0 THEN value ELSE pg_catalog.mod(value, divisor) END $$;

-- Text: an empty result is NULL.
CREATE OR REPLACE FUNCTION varno_ora.chr(code numeric) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT pg_catalog.chr(code::int) $$;
CREATE OR REPLACE FUNCTION varno_ora.upper(value text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT pg_catalog.upper(value) $$;
CREATE OR REPLACE FUNCTION varno_ora.lower(value text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT pg_catalog.lower(value) $$;
CREATE OR REPLACE FUNCTION varno_ora.length(value text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT char_length(value) $$;
CREATE OR REPLACE FUNCTION varno_ora.translate(value text, source text, target text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(pg_catalog.translate(value, source, target), '') $$;
CREATE OR REPLACE FUNCTION varno_ora.replace(value text, search text, replacement text DEFAULT NULL)
    RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN search IS NULL THEN value
                ELSE NULLIF(pg_catalog.replace(value, search, COALESCE(replacement, '')), '') END
$$;
CREATE OR REPLACE FUNCTION varno_ora.lpad(value text, width numeric, fill text DEFAULT ' ') RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(pg_catalog.lpad(value, trunc(width)::int, fill), '') $$;
CREATE OR REPLACE FUNCTION varno_ora.rpad(value text, width numeric, fill text DEFAULT ' ') RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(pg_catalog.rpad(value, trunc(width)::int, fill), '') $$;
CREATE OR REPLACE FUNCTION varno_ora.trim(value text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT NULLIF(btrim(value, ' '), '') $$;
CREATE OR REPLACE FUNCTION varno_ora.ltrim(value text, characters text DEFAULT ' ') RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(pg_catalog.ltrim(value, characters), '') $$;
CREATE OR REPLACE FUNCTION varno_ora.rtrim(value text, characters text DEFAULT ' ') RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(pg_catalog.rtrim(value, characters), '') $$;
CREATE OR REPLACE FUNCTION varno_ora.substr(value text, start numeric) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT varno_ora.substr(value, start, char_length(value)) $$;
-- Oracle counts a start of 0 as 1 and a negative start from the end; a start outside the text, or fewer
-- than one character, gives NULL. One expression, so that the planner writes it into the query.
CREATE OR REPLACE FUNCTION varno_ora.substr(value text, start numeric, count numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN trunc(count) < 1 THEN NULL
                WHEN trunc(start) >= 0
                    THEN NULLIF(pg_catalog.substr(value, greatest(trunc(start)::int, 1), trunc(count)::int), '')
                WHEN char_length(value) + trunc(start) >= 0
                    THEN NULLIF(pg_catalog.substr(value, char_length(value) + trunc(start)::int + 1,
                                                  trunc(count)::int), '')
           END
$$;
CREATE OR REPLACE FUNCTION varno_ora.instr(value text, search text, start numeric DEFAULT 1,
                                           occurrence numeric DEFAULT 1) RETURNS numeric
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    size int := char_length(value);
    width int := char_length(search);
    at int;
    found int := 0;
    step int := CASE WHEN start < 0 THEN -1 ELSE 1 END;
BEGIN
    IF value IS NULL OR search IS NULL OR start IS NULL OR occurrence IS NULL THEN
        RETURN NULL;
    END IF;
    at := CASE WHEN start < 0 THEN size + trunc(start)::int + 1 ELSE trunc(start)::int END;
    WHILE at >= 1 AND at <= size LOOP
        IF pg_catalog.substr(value, at, width) = search THEN
            found := found + 1;
            IF found = occurrence THEN
                RETURN at;
            END IF;
        END IF;
        at := at + step;
    END LOOP;
    RETURN 0;
END $$;

-- Role passwords: a salted, iterated SHA-256 that only this function reads.
CREATE TABLE IF NOT EXISTS varno_ora.role_password (
    role varchar(30) PRIMARY KEY,
    salt bytea NOT NULL,
    password_hash bytea NOT NULL
);
REVOKE ALL ON varno_ora.role_password FROM PUBLIC;
CREATE OR REPLACE FUNCTION varno_ora.password_hash(salt bytea, password text) RETURNS bytea
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    hash bytea := sha256(salt || convert_to(password, 'UTF8'));
BEGIN
    FOR i IN 1..4096 LOOP
        hash := sha256(hash || salt);
    END LOOP;
    RETURN hash;
END $$;
CREATE OR REPLACE FUNCTION varno_ora.verify_role(role_name text, password text) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
    SELECT COALESCE((SELECT password_hash = varno_ora.password_hash(salt, password)
                     FROM varno_ora.role_password WHERE role = upper(role_name)), false)
$$;

-- varno.pkg_erro.mensagem_erro(technical message): the first plain-language text whose pattern matches
-- the message; otherwise an application's own message as it is; the general text for server errors
-- nobody described yet. Any login may ask, also before it enables a role (a session keeps the texts of a
-- lost connection from its login on).
CREATE OR REPLACE FUNCTION varno_ora.mensagem_erro(message text) RETURNS text
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
    SELECT COALESCE(
        (SELECT mensagem FROM varno.erro_mensagem WHERE message LIKE padrao ESCAPE '' ORDER BY sequencia LIMIT 1),
        CASE WHEN btrim(message, E' \t\r\n') <> '' AND message !~ '\m[A-Z]{3}-[0-9]{5}\M' THEN message
             ELSE E'Ocorreu um erro não previsto no sistema.\nUse "Copiar informações técnicas" e envie o texto ao suporte.'
        END)
$$;
)sql";
}

namespace {

// One statement of the embedded database's description as PostgreSQL writes it.
std::string postgresStatement(std::string statement) {
    // Each rule rewrites the whole statement with std::regex_replace and a regex built anew; the
    // rules run in the order written, each on the output of the ones before. In these ECMAScript
    // patterns \b is a word boundary, and $1 and $2 in a replacement are the captured groups.
    auto replaceAll = [&](const char* pattern, const char* replacement) {
        statement = std::regex_replace(statement, std::regex(pattern), replacement);
    };
    // "SCHEMA.TABLE" names a table, "SCHEMA.INDEX" an index, which PostgreSQL keeps in its table's schema.
    replaceAll(R"re(INDEX IF NOT EXISTS "([A-Za-z_]+)\.([A-Za-z_]+)")re", "INDEX IF NOT EXISTS $2");
    // Runs after the index rule, which has already written a quoted "SCHEMA.INDEX" as the bare
    // index name. Every other quoted "SCHEMA.NAME" loses its quotes and becomes a qualified name
    // that the server folds to lower case: "Ab.Cd" is read as ab.cd. Only letters and underscores
    // match, so a quoted name with a digit, or one without a dot, stays as written.
    replaceAll(R"re("([A-Za-z_]+)\.([A-Za-z_]+)")re", "$1.$2");
    // \b keeps the type words from matching inside longer names: an underscore is a word
    // character, so a column such as TOTAL_NUMBER keeps its name. NUMBER becomes numeric without a
    // precision.
    replaceAll(R"re(\bNUMBER\b)re", "numeric");
    // A whole-number key is a number of the same type as the columns that refer to it: a join of a
    // bigint key with a numeric column compares through a cast, which hides the key's index and its
    // statistics from the planner. Twenty digits without decimals hold every key, rounded as bigint would.
    replaceAll(R"re(\bINTEGER\b)re", "numeric(20)");
    // The declared length stays: VARCHAR2(30) becomes varchar(30).
    replaceAll(R"re(\bVARCHAR2\b)re", "varchar");
    // Oracle's DATE holds a time to the second; timestamp(0) keeps that with no fraction of a
    // second.
    replaceAll(R"re(\bDATE\b)re", "timestamp(0)");
    // bytea holds the bytes that the engine sends and reads as binary values.
    replaceAll(R"re(\bBLOB\b)re", "bytea");
    // WITHOUT ROWID is a SQLite table option with no PostgreSQL counterpart, so it is dropped.
    replaceAll(R"re(\bWITHOUT ROWID\b)re", "");
    // OR REPLACE lets a rerun bring a view's definition up to date where IF NOT EXISTS would keep
    // the old one.
    replaceAll(R"re(CREATE VIEW IF NOT EXISTS)re", "CREATE OR REPLACE VIEW");
    // Oracle's ROWID: a number for each row, assigned by the server.
    replaceAll(R"re(^(\s*CREATE TABLE IF NOT EXISTS [A-Za-z_.]+ \())re",
               "$1\n    rowid bigint GENERATED BY DEFAULT AS IDENTITY,");
    // The session user's name as the embedded engine writes it.
    replaceAll(R"re(varno_session_user\(\))re", "varno_ora.user()");
    // Such a statement becomes the empty text, which postgresScript leaves out.
    if (std::regex_search(statement, std::regex(R"re(\bSYS\.)re")))
        return {}; // logins and role passwords are the server's roles
    return statement;
}

// Splits the script at every ';', so a ';' may appear in it only as the end of a statement; the
// text after the last ';', if any, counts as a statement too. Each piece is converted and written
// back with its ';' and a newline; pieces empty or blank after conversion are left out, so "A; ;B"
// gives two statements.
std::string postgresScript(std::string_view sqliteScript) {
    std::string script;
    std::size_t start = 0;
    while (start < sqliteScript.size()) {
        // The last piece, without a ';', runs to the end of the script.
        std::size_t end = sqliteScript.find(';', start);
        if (end == std::string_view::npos)
            end = sqliteScript.size();
        const std::string statement = postgresStatement(std::string(sqliteScript.substr(start, end - start)));
        // Only spaces, newlines and tabs count as blank; the empty text returned for a SYS.
        // statement has no character at all.
        if (statement.find_first_not_of(" \n\t") != std::string::npos)
            script += statement + ";\n";
        // One past the ';'; after the last piece start reaches or passes the script's size, which
        // ends the loop.
        start = end + 1;
    }
    return script;
}

} // namespace

// The schemas come first, since the converted statements name tables in them; then the server's
// own objects, then the business tables, each script converted on its own. Install runs this after
// functionsDdl, whose functions the tables' views call.
std::string tablesDdl() {
    return "CREATE SCHEMA IF NOT EXISTS varno; CREATE SCHEMA IF NOT EXISTS varno_fin; "
           "CREATE SCHEMA IF NOT EXISTS varno_fis; CREATE SCHEMA IF NOT EXISTS varno_ger; "
           "CREATE SCHEMA IF NOT EXISTS varno_mat;\n" +
           postgresScript(schema::serverObjectsDdl()) + postgresScript(schema::businessTablesDdl());
}

// Roles belong to the whole server while each database is installed on its own: the existence
// check skips a role another database's installation made, and the exception handler covers one
// made between the check and CREATE ROLE. GRANT ON DATABASE takes a literal name, so the current
// database's name is put in with format's %I, which quotes it as an identifier. The role gets
// SELECT on the business tables, DELETE on one table and EXECUTE on the varno_ora functions.
std::string_view businessRoleDdl() {
    // GRANT ... ON ALL TABLES reaches only the tables that exist when it runs, so this script
    // comes after tablesDdl, and a table added later becomes readable by varno_user only when this
    // script runs again.
    return R"sql(
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'varno_user') THEN
        CREATE ROLE varno_user NOLOGIN;
    END IF;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL; -- made at the same moment by the installation of another database of the server
END $$;
DO $$
BEGIN
    EXECUTE format('GRANT CONNECT, TEMPORARY ON DATABASE %I TO varno_user', current_database());
END $$;
GRANT USAGE ON SCHEMA varno, varno_fin, varno_fis, varno_ger, varno_mat, varno_ora TO varno_user;
GRANT SELECT ON ALL TABLES IN SCHEMA varno, varno_fin, varno_fis, varno_ger, varno_mat TO varno_user;
-- The online accounting clears a user's pending documents once they are listed.
GRANT DELETE ON varno_fis.ctb_online_pendencia TO varno_user;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA varno_ora TO varno_user;
)sql";
}

// Temporary tables belong to one connection and go away with it, so attach runs this on every
// engine; IF NOT EXISTS lets it run again on the same connection. Each table has a rowid identity
// column like the converted tables, and varno_clausula_in is indexed on (chave, numero), so a
// key's rows are found through the index.
std::string_view sessionTablesDdl() {
    return R"sql(
CREATE TEMP TABLE IF NOT EXISTS varno_varno_session (
    rowid bigint GENERATED BY DEFAULT AS IDENTITY,
    name varchar(100),
    c_value varchar(4000),
    n_value numeric
);
CREATE TEMP TABLE IF NOT EXISTS varno_clausula_in (
    rowid bigint GENERATED BY DEFAULT AS IDENTITY,
    chave numeric(10) NOT NULL,
    numero numeric,
    data timestamp(0),
    caracter varchar(4000)
);
CREATE INDEX IF NOT EXISTS varno_clausula_in_chave ON varno_clausula_in (chave, numero);
CREATE TEMP TABLE IF NOT EXISTS varno_fis_inconsistencia_contabilizacao (
    rowid bigint GENERATED BY DEFAULT AS IDENTITY,
    codigo_empresa numeric(4),
    data timestamp(0),
    chave varchar(60),
    especie varchar(10),
    documento varchar(30),
    descricao_erro varchar(4000)
);
-- The login owns them; the role it enables works with them as well. Nobody else reaches a connection's
-- temporary tables.
GRANT ALL ON varno_varno_session, varno_clausula_in, varno_fis_inconsistencia_contabilizacao TO PUBLIC;
)sql";
}

} // namespace oracle::postgres
