#pragma once

#include "lookup/search/search_statement.h"

#include <QStringList>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace varno {

// The operators of the field search, in the order of the list of the dialogs that start with
// "Iniciado", and in the order of those that start with "Contendo".
QStringList operatorsFromIniciado();
QStringList operatorsFromContendo();

// The controls of the field search, built into a dialog's search panel: the field list `ComboBox1`, the
// operator list `ComboBox2`, the text `Word_Search` and the case options "&Maiúsculas" (selected at
// creation), "Mi&núsculas" and "&Idêntico".
class FieldSearchPanel {
public:
    // Adds the lists and the text to `row` and the options to `options`.
    FieldSearchPanel(QWidget* panel, QBoxLayout* row, QBoxLayout* options, const QStringList& operators);

    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;

    // Fills the field list, preselecting the 1-based entries of the field and the operator
    // (out of range selects none).
    void setFields(const QStringList& names);
    void preselect(int field, int operador);
    CaseMode selectedCaseMode() const;
    // The WHERE line of the current choices.
    QString condition() const;
};

} // namespace varno
