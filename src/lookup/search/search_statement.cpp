#include "lookup/search/search_statement.h"

namespace varno {

namespace {

// Drops the control characters and blanks (up to and including the blank) at both ends.
QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString StringLiteral(const QString& value) {
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

qsizetype LastLineContaining(const QStringList& lines, const QString& marker) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].contains(marker))
            return i;
    }
    return -1;
}

// Copy of `length` characters from `from`, empty when either runs outside the text.
QString Part(const QString& text, qsizetype from, qsizetype length) {
    if (from < 0 || from >= text.size() || length <= 0)
        return {};
    return text.mid(from, length);
}

} // namespace

QString QuotedName(const QString& name) {
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString Predicado(const QString& operador, const QString& valor) {
    const QString value = TrimBlanks(valor);
    if (operador == u"Contendo")
        return QStringLiteral("LIKE ") + StringLiteral(u'%' + value + u'%') + u' ';
    if (operador == u"Iniciado")
        return QStringLiteral("LIKE ") + StringLiteral(value + u'%') + u' ';
    if (operador == u"Finalizado")
        return QStringLiteral("LIKE ") + StringLiteral(u'%' + value) + u' ';
    return operador + u' ' + StringLiteral(value) + u' ';
}

QString SearchCondition(const QString& fieldName, const QString& operador, CaseMode caseMode,
                        const QString& text) {
    const QString column = QuotedName(fieldName);
    switch (caseMode) {
    case CaseMode::Maiusculas:
        return QStringLiteral("WHERE Upper(%1) ").arg(column) + Predicado(operador, text.toUpper());
    case CaseMode::Minusculas:
        return QStringLiteral("WHERE Lower(%1) ").arg(column) + Predicado(operador, text.toLower());
    case CaseMode::Identico:
        break;
    }
    return QStringLiteral("WHERE %1 ").arg(column) + Predicado(operador, text);
}

QStringList WithWhereLine(QStringList lines, const QString& condition) {
    const qsizetype where = LastLineContaining(lines, kWhereMarker);
    const qsizetype orderBy = LastLineContaining(lines, kOrderByMarker);
    if (where < 0 || orderBy < 0)
        return lines;
    if (orderBy - where > 0)
        lines.erase(lines.begin() + where, lines.begin() + orderBy);
    lines.insert(where, kWhereMarker);
    lines.insert(where + 1, condition);
    return lines;
}

QStringList WithOrderLine(QStringList lines, const QString& fieldName) {
    const qsizetype orderBy = LastLineContaining(lines, kOrderByMarker);
    if (orderBy >= 0)
        lines.erase(lines.begin() + orderBy, lines.end());
    lines << kOrderByMarker << QStringLiteral("ORDER BY ") + QuotedName(fieldName);
    return lines;
}

QString ReorderedStatement(const QString& text, const QString& fieldName) {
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
        wherePart = Part(text, where + 6, body - where - 6);
        head = text.left(where);
    } else if (where < 0 && order >= 0) {
        orderPart = Part(text, order + 9, body - order - 9);
        head = text.left(order);
    } else if (where >= 0 && order >= 0) {
        wherePart = Part(text, where + 6, order - where - 6);
        orderPart = Part(text, order + 9, body - order - 9);
        head = text.left(where);
    }

    QString result = head;
    if (!TrimBlanks(wherePart).isEmpty())
        result += QStringLiteral(" where ") + TrimBlanks(wherePart);
    const QString column = QuotedName(fieldName);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direction = text.contains(QStringLiteral(" order by ") + column + ascending)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    if (orderPart != column)
        result += QStringLiteral(" order by ") + column + direction;
    return result;
}

QString WordSearchPattern(const QString& text, MatchMode mode) {
    const QString value = TrimBlanks(text).toUpper();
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
