/*
 * Builds the SQL text of the search dialogs from what the person types. quotedName and
 * stringLiteral escape names and values, and Predicado and searchCondition turn an operator, a
 * case mode and a text into a WHERE line. withWhereLine and withOrderLine splice such lines into a
 * statement kept as a list of lines around its two marker comments. reorderedStatement works on
 * free-form text instead, and wordSearchPattern gives the LIKE pattern of the plain dialog.
 */
#include "lookup/search/search_statement.h"

namespace varno {

namespace {

// Drops the control characters and blanks (up to and including the blank) at both ends.
QString trimBlanks(const QString& text) {
    // Any character at or below U+0020 counts as a blank, so tabs and line breaks go too; an
    // all-blank text gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

// Doubling each single quote keeps a value such as O'Neil inside its literal: it becomes
// 'O''Neil'.
QString stringLiteral(const QString& value) {
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// Searches from the end, so the later of two markers wins. It tests with contains, so a marker
// sharing a line with other text counts too; -1 when no line holds it.
qsizetype lastLineContaining(const QStringList& lines, const QString& marker) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].contains(marker))
            return i;
    }
    return -1;
}

// Copy of `length` characters from `from`, empty when either runs outside the text.
QString textPart(const QString& text, qsizetype from, qsizetype length) {
    // Guards the fixed offsets of reorderedStatement: a keyword at the very end of the text gives
    // a start past it or a length of zero or less, and either gives an empty part.
    if (from < 0 || from >= text.size() || length <= 0)
        return {};
    return text.mid(from, length);
}

} // namespace

QString quotedName(const QString& name) {
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// Only the three names get LIKE patterns; any other text, such as "=" or ">=", is put in front of
// the literal as it is. Example: "Iniciado" with " ab " gives "LIKE 'ab%' ".
QString Predicado(const QString& operador, const QString& valor) {
    const QString value = trimBlanks(valor);
    if (operador == u"Contendo")
        return QStringLiteral("LIKE ") + stringLiteral(u'%' + value + u'%') + u' ';
    if (operador == u"Iniciado")
        return QStringLiteral("LIKE ") + stringLiteral(value + u'%') + u' ';
    if (operador == u"Finalizado")
        return QStringLiteral("LIKE ") + stringLiteral(u'%' + value) + u' ';
    return operador + u' ' + stringLiteral(value) + u' ';
}

QString searchCondition(const QString& fieldName, const QString& operador, CaseMode caseMode,
                        const QString& text) {
    const QString column = quotedName(fieldName);
    switch (caseMode) {
    case CaseMode::Maiusculas:
        // The column goes inside Upper or Lower and the text is changed on the client to the same
        // case, so both sides compare alike; Identico leaves both untouched.
        return QStringLiteral("WHERE Upper(%1) ").arg(column) + Predicado(operador, text.toUpper());
    case CaseMode::Minusculas:
        return QStringLiteral("WHERE Lower(%1) ").arg(column) + Predicado(operador, text.toLower());
    case CaseMode::Identico:
        break;
    }
    return QStringLiteral("WHERE %1 ").arg(column) + Predicado(operador, text);
}

QStringList withWhereLine(QStringList lines, const QString& condition) {
    // Both markers must be present; when either is missing, the lines come back unchanged and the
    // condition is not applied.
    const qsizetype where = lastLineContaining(lines, kWhereMarker);
    const qsizetype orderBy = lastLineContaining(lines, kOrderByMarker);
    if (where < 0 || orderBy < 0)
        return lines;
    // Erasing [where, orderBy) drops the old marker and the lines after it up to the ORDER BY
    // marker. Example: [SELECT, WHERE marker, old, ORDER marker, ORDER BY x] becomes [SELECT,
    // WHERE marker, condition, ORDER marker, ORDER BY x].
    if (orderBy - where > 0)
        lines.erase(lines.begin() + where, lines.begin() + orderBy);
    lines.insert(where, kWhereMarker);
    lines.insert(where + 1, condition);
    return lines;
}

QStringList withOrderLine(QStringList lines, const QString& fieldName) {
    const qsizetype orderBy = lastLineContaining(lines, kOrderByMarker);
    // Every line from the marker to the end is dropped. Without a marker, the marker and the
    // clause are simply appended.
    if (orderBy >= 0)
        lines.erase(lines.begin() + orderBy, lines.end());
    lines << kOrderByMarker << QStringLiteral("ORDER BY ") + quotedName(fieldName);
    return lines;
}

QString reorderedStatement(const QString& text, const QString& fieldName) {
    static const QString kWhere = QStringLiteral("where");
    static const QString kOrderBy = QStringLiteral("order by");
    const QString lower = text.toLower();
    const qsizetype where = lower.indexOf(kWhere);
    const qsizetype order = lower.indexOf(kOrderBy);
    // The text ends with a line break, which neither part keeps.
    const qsizetype body = text.endsWith(u'\n') ? text.size() - 1 : text.size();

    QString head = text;
    QString wherePart;
    QString orderPart;
    if (where >= 0 && order < 0) {
        // 6 skips "where" and the blank after it, and 9 skips "order by" and its blank. Example:
        // "select * from t where a=1 order by b\n" has where = 16, order = 26 and body = 36, so
        // wherePart = "a=1 ", orderPart = "b" and head = "select * from t ".
        wherePart = textPart(text, where + 6, body - where - 6);
        head = text.left(where);
    } else if (where < 0 && order >= 0) {
        orderPart = textPart(text, order + 9, body - order - 9);
        head = text.left(order);
    } else if (where >= 0 && order >= 0) {
        wherePart = textPart(text, where + 6, order - where - 6);
        orderPart = textPart(text, order + 9, body - order - 9);
        head = text.left(where);
    }

    QString result = head;
    // The WHERE part is added back only when it holds more than blanks.
    if (!trimBlanks(wherePart).isEmpty())
        result += QStringLiteral(" where ") + trimBlanks(wherePart);
    const QString column = quotedName(fieldName);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    // The direction flips only when the text holds exactly the form this function writes: " order
    // by ", the quoted column and the ascending comment. So a second click on a column gives DESC,
    // a third gives ASC again, and any other order gives ASC.
    const QString direction = text.contains(QStringLiteral(" order by ") + column + ascending)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    // orderPart is not trimmed, so only an order part that is nothing but the quoted name matches
    // here.
    if (orderPart != column)
        result += QStringLiteral(" order by ") + column + direction;
    return result;
}

QString wordSearchPattern(const QString& text, MatchMode mode) {
    // The text is trimmed and put in capitals before the wildcards are added, so the pattern suits
    // a column compared in capitals.
    const QString value = trimBlanks(text).toUpper();
    switch (mode) {
    case MatchMode::IniciadoPor:
        return value + u'%';
    case MatchMode::FinalizadoPor:
        return u'%' + value;
    case MatchMode::Conteudo:
        break;
    }
    return u'%' + value + u'%';
}

} // namespace varno
