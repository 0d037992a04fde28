/*
 * Rewrites a grid's statement lines so its query sorts by one field, cutting off any earlier sort
 * clause at its marker.
 */
#include "forms/base/title_sort.h"

namespace forms {

QStringList sortedStatement(QStringList lines, const QString& fieldName) {
    const QString orderMarker = QStringLiteral("/* Clausula ORDER BY */");
    qsizetype last = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(orderMarker))
            last = i;
    }
    if (last >= 0)
        lines.erase(lines.begin() + last, lines.end());
    else
        lines << QStringLiteral("/* Clausula WHERE */");
    QString quoted = fieldName;
    // A name a"b becomes "a""b" once quoted, so the quotes around the identifier stay balanced.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    lines << orderMarker << QStringLiteral("ORDER BY \"%1\"").arg(quoted);
    return lines;
}

} // namespace forms
