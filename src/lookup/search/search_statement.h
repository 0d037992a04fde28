#pragma once

#include <QString>
#include <QStringList>

namespace varno {

// How a typed search compares letter case: both sides in capitals, both in small letters, or as typed.
enum class CaseMode { Maiusculas, Minusculas, Identico };

// The markers the search dialogs keep in their statements. They are SQL comments, so the statement
// stays valid whatever line follows them.
inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// A column name as a quoted SQL identifier, inner double quotes doubled.
QString quotedName(const QString& name);

// The predicate that follows a column expression: the trimmed value as a string literal with its
// single quotes doubled, after LIKE with the pattern of "Iniciado", "Finalizado" or "Contendo", or
// after any other operator name; it ends with one blank.
QString Predicado(const QString& operador, const QString& valor);

// The search condition line: "WHERE" with the column (in capitals, small letters or as is) and the
// predicate of the operator and the text turned to the same case. Accented letters change case too, as
// the server's Upper and Lower change them, so that a word typed in small letters finds its row.
QString searchCondition(const QString& fieldName, const QString& operador, CaseMode caseMode,
                        const QString& text);

// The statement with `condition` as its WHERE line: the lines from the last WHERE marker up to the
// last ORDER BY marker are replaced by the WHERE marker and the condition.
QStringList withWhereLine(QStringList lines, const QString& condition);

// The statement ordered by `fieldName`: everything from the last ORDER BY marker on is replaced by the
// marker and "ORDER BY" with the quoted name.
QStringList withOrderLine(QStringList lines, const QString& fieldName);

// The free-form statement of the plain search dialog re-sorted on a column title click. The text is
// split at the first "where" and the first "order by" (letter case aside); the head and the WHERE part
// are kept, the ORDER part gives way to the clicked column, ascending, or descending when the text was
// already ascending on it. When the statement's own order is exactly the clicked column, the order is
// removed instead.
QString reorderedStatement(const QString& text, const QString& fieldName);

// The search pattern of the plain search dialog's three match modes, from the typed text in capitals
// (accented letters included).
enum class MatchMode { Conteudo, IniciadoPor, FinalizadoPor };
QString wordSearchPattern(const QString& text, MatchMode mode);

} // namespace varno
