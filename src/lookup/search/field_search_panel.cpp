/*
 * Builds the field-search controls into layouts the caller supplies and reads them back as a WHERE
 * condition. Every widget is parented to the given panel, which owns it, while FieldSearchPanel
 * only keeps pointers. The operator list is filled at construction. setFields and then preselect
 * set up the field list, and condition hands the field name, operator text, case mode and typed
 * text to searchCondition.
 */
#include "lookup/search/field_search_panel.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace varno {

namespace {

// Creates one case option named for lookup by object name; radio buttons sharing the panel as
// parent are mutually exclusive.
QRadioButton* radioOption(QWidget* panel, QBoxLayout* options, const char* name, const QString& caption) {
    auto* option = new QRadioButton(caption, panel);
    option->setObjectName(QLatin1String(name));
    options->addWidget(option);
    return option;
}

} // namespace

// Both lists hold the same nine operators; only the order of the first three differs, so 1-based
// operator numbers from callers mean different operators in the two lists.
QStringList operatorsFromIniciado() {
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QStringList operatorsFromContendo() {
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
}

FieldSearchPanel::FieldSearchPanel(QWidget* panel, QBoxLayout* row, QBoxLayout* options,
                                   const QStringList& operators) {
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(140);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox2 = new QComboBox(panel);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The operator list is fixed here, while the field list waits for setFields once the query's
    // fields are known.
    ComboBox2->addItems(operators);
    Word_Search = new QLineEdit(panel);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    row->addWidget(ComboBox1);
    row->addWidget(ComboBox2);
    row->addWidget(Word_Search, 1);

    RadioMaiuscula = radioOption(panel, options, "RadioMaiuscula", QStringLiteral("&Maiúsculas"));
    RadioMinuscula = radioOption(panel, options, "RadioMinuscula", QStringLiteral("Mi&núsculas"));
    RadioIdentico = radioOption(panel, options, "RadioIdentico", QStringLiteral("&Idêntico"));
    RadioMaiuscula->setChecked(true);
}

void FieldSearchPanel::setFields(const QStringList& names) {
    ComboBox1->clear();
    ComboBox1->addItems(names);
}

void FieldSearchPanel::preselect(int field, int operador) {
    // Converts 1-based numbers to combo indexes. A number past the end selects none: field 3 with
    // 2 entries gives 2 < 2 false, so -1. A number of 0 also gives -1.
    ComboBox1->setCurrentIndex(field - 1 < ComboBox1->count() ? field - 1 : -1);
    ComboBox2->setCurrentIndex(operador - 1 < ComboBox2->count() ? operador - 1 : -1);
}

// Minusculas, then Identico, are checked first; otherwise, including when no option is checked,
// the mode is Maiusculas.
CaseMode FieldSearchPanel::selectedCaseMode() const {
    if (RadioMinuscula->isChecked())
        return CaseMode::Minusculas;
    if (RadioIdentico->isChecked())
        return CaseMode::Identico;
    return CaseMode::Maiusculas;
}

QString FieldSearchPanel::condition() const {
    // Uses the shown texts, so a list with nothing selected passes an empty field name or
    // operator.
    return searchCondition(ComboBox1->currentText(), ComboBox2->currentText(), selectedCaseMode(),
                           Word_Search->text());
}

} // namespace varno
