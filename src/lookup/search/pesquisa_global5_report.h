#pragma once

#include "lookup/search/field_search_panel.h"
#include "lookup/search/search_dialog.h"

#include <QStringList>

#include <memory>
#include <optional>

class QCheckBox;

namespace varno {

// What a caller asks of the multiple-selection search: filled anew before every `Open`, since the
// dialog returns it to these defaults after each use.
struct TParametrosPesquisa {
    QString Sql;                  // the caller's select statement
    int ResultField = 1;          // in multiple selection, the column returned for each ticked row,
                                  // counted after the tick column SEL
    int DefaultField = 2;         // preselected search column (1-based, without SEL and the active flag)
    int DefaultOperator = 3;      // preselected operator (1-based): "Contendo"
    QString nomeCampoAtivo;       // column of the active flag (1 active, 0 inactive), in capitals
    pgStyle Style = pgWordSearch; // the search panel is always offered
    bool utilizaMultiplasSelecao = false;
    bool EscondeCheckAtivoInativo = false; // hide the active/inactive boxes, still filtering by them
};

// The search dialog of report windows: the field search of the code searches, an active/inactive
// filter, and, when asked, a tick column to choose any number of rows. Ticks live only in the list
// shown: they are never written to the database and every new search drops them.
class TF_PesquisaGlobal5Report : public SearchDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5Report(QWidget* owner = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    // The accepted row's values as text, or, with several rows in multiple selection, the chosen column
    // of each ticked row; no list when the user cancels or the statement fails.
    std::optional<QStringList> Open();

    // The WHERE line of the current search choices.
    QString SearchLine() const { return m_search->condition(); }

    void SelecionarTodos();
    void DesmarcarTodos();
    void InverterSelecao();

protected:
    bool keyPressed(QWidget* target, int key) override;
    void rowDoubleClicked() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    enum class Marking { Tick, Untick, Invert };

    QStringList BaseStatement() const;
    void Search();
    void OfferFields();
    void FitColumns();
    QStringList RowTexts(int row);
    QStringList Gathered();
    void Mark(Marking marking);
    bool ActiveFilterShown() const { return !parametrosPesquisa.nomeCampoAtivo.isEmpty(); }

    std::unique_ptr<FieldSearchPanel> m_search;
    QToolButton* B_Localiza = nullptr;
    QWidget* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    QWidget* pnlMultiplasSelecao = nullptr;
    QMenu* PopupMenu2 = nullptr;
    bool m_multiple = false;
    int m_activeColumn = -1;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

} // namespace varno
