#pragma once

#include "lookup/search/data_grid.h"
#include "platform/db/query.h"

#include <QDialog>

#include <functional>

class QAction;
class QMenu;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

namespace varno {

// How a search dialog is opened: the list alone, or the list with the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// The look and the plumbing the search dialogs share: caption "Pesquisa ", a white tool bar with "&OK"
// and "&Cancela", the search panel `Panel1` under it, a read-only data grid over the dialog's query on
// "Data_Base" filling the rest, the grid's pop-up menu, and the keys, which each dialog routes to its
// own actions before the focused control sees them.
class SearchDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog's query; it is open only while the dialog is shown.
    db::Query& Query() { return m_query; }

protected:
    SearchDialog(QWidget* owner, const QString& name, const QString& gridName, QSize clientSize);

    // Keys pressed in any control of the dialog come here first; true when the key was used.
    virtual bool keyPressed(QWidget* target, int key) = 0;
    // A double click on a row of the grid: accepts the dialog.
    virtual void rowDoubleClicked() { accept(); }

    // Runs an event handler through the module's dispatcher (silent abort dropped, errors to the
    // error window); true when it ended normally.
    bool run(QObject* sender, const std::function<void()>& handler);

    // Opens or closes the query and shows the result in the grid.
    void openQuery();
    void closeQuery();
    // The value of a field in the grid's current row; Null when the list is empty. A column outside
    // the result fails with a list-index error.
    db::Variant currentValue(int column);
    // Whether the result has at least one row, and at least two.
    bool hasRows();
    bool hasSecondRow();

    void accept() { done(QDialog::Accepted); }
    void cancel() { done(QDialog::Rejected); }
    void centreOnScreen();
    bool isInside(QWidget* widget) const;

    // Builds the pop-up menu `PopupMenu1`: the search item (caption given), a divider, "OK" and "Cancela".
    void buildGridMenu(const QString& searchCaption);
    // The tool bar's layout, for dialogs that add buttons to it.
    QHBoxLayout* toolBarLayout() { return m_toolBarLayout; }
    QToolButton* addToolButton(const QString& name, const QString& caption);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    db::Query m_query;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QWidget* Panel1 = nullptr;
    DataGrid* DBGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QVBoxLayout* m_layout = nullptr;

private:
    QHBoxLayout* m_toolBarLayout = nullptr;
};

} // namespace varno
