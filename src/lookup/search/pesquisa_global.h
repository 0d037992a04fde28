#pragma once

#include "lookup/search/field_search_panel.h"
#include "lookup/search/search_dialog.h"

#include <QVector>

#include <memory>

class QPushButton;

namespace varno {

// The search dialogs that narrow the list with a field, an operator, a case mode and a text, written
// into the WHERE line of the dialog's own statement around the caller's select. Title clicks sort the
// list ascending on the clicked column.
class FieldSearchDialog : public SearchDialog {
    Q_OBJECT

public:
    // The WHERE line of the current search choices.
    QString SearchLine() const { return m_search->condition(); }

protected:
    // What sets the two field-search dialogs apart.
    struct Traits {
        QString name;
        QSize clientSize;
        QStringList operators;
        bool searchInToolBar;  // "&Localizar" in the tool bar, else "&Pesquisar" in the search panel
        bool hidesRowid;       // a ROWID column is hidden and not offered for searching
        bool acceptsSingleRow; // a search that finds exactly one row accepts it
        bool centred;          // shown centred on the screen
    };
    FieldSearchDialog(QWidget* owner, Traits traits);

    db::Variant OpenWith(const QString& sql, int resultField, int defaultField, int defaultOperator,
                         pgStyle style, const QString& orderField);
    // The search: the WHERE line from the current choices, then the query opened again.
    void Search();

    bool keyPressed(QWidget* target, int key) override;
    void showEvent(QShowEvent* event) override;

    Traits m_traits;
    std::unique_ptr<FieldSearchPanel> m_search;
    QToolButton* B_Localiza = nullptr;
    QPushButton* B_Pesquisa = nullptr;
    QMenu* PopupMenu2 = nullptr;
    bool m_withSearch = false;

private:
    void OfferFields(int defaultField, int defaultOperator);
    void TitleClick(int column);
    bool InSearchPanel(QWidget* widget) const;
};

// The search dialog of the report windows' code fields.
class TF_PesquisaGlobal5 : public FieldSearchDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);

    // Lists the rows of `SQL` and returns the value of its `ResultField`-th column (1-based) in the row
    // the user accepts, Null when the user cancels or accepts an empty list. `DefaultField` and
    // `DefaultOperator` preselect the search column and operator (1-based); `OrderField` names a column
    // to sort by at opening.
    db::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                     pgStyle Style, const QString& OrderField = {});
};

// The field search dialog offered to other windows; the list starts with the operator "Contendo".
class TF_PesquisaGlobal2 : public FieldSearchDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget* owner = nullptr);

    db::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                     pgStyle Style);
};

// The plain search dialog: the caller writes the statement into `Query()` (using the parameter
// :WordSearch for the search text), sets `ResultField` and `WordSearch`, then calls `Open`. The typed
// text, in capitals, becomes the parameter's LIKE pattern by the chosen match mode.
class TF_PesquisaGlobal : public SearchDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget* owner = nullptr);

    int ResultField = 1;
    bool WordSearch = false;

    db::Variant Open();
    // A column (1-based) of the last accepted row.
    db::Variant GetResults(int index) const;

protected:
    bool keyPressed(QWidget* target, int key) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetPatternAndOpen();
    void Search();
    void TitleClick(int column);

    QVector<db::Variant> m_results;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QPushButton* B_Pesquisa = nullptr;
    QMenu* PopupMenu2 = nullptr;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

} // namespace varno
