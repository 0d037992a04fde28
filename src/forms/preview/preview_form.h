#pragma once

#include "forms/base/form.h"

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QToolButton;
class TNumEdit;

namespace bands {
class Report;
class Viewer;
} // namespace bands

namespace forms {
class SpeedButton;
}

// The report preview window: shows one report of the band engine page by page, with page navigation,
// a page number field, a zoom list, printing and keyboard scrolling. The viewer does the drawing; the
// window wires it to its toolbar, pop-up menu and keys. Every handler runs through the handler dispatcher.
class TF_Preview : public forms::TForm {
    Q_OBJECT

public:
    explicit TF_Preview(QWidget* parent = nullptr);

    // Attaches `Report` to the viewer and shows the window modally; returns when it is closed.
    void Execute(bands::Report& Report);
    // Attaches `Report` to the viewer; it is produced on the first entry into the page number field.
    void AttachReport(bands::Report& Report);
    // Whether the report has been produced for the viewer since the window was shown.
    bool Executed() const { return m_executed; }

    bands::Viewer* ppViewer1;
    QFrame* Panel1;
    QLabel* L_Status;
    QFrame* ToolBar1;
    forms::SpeedButton* B_Sair;
    forms::SpeedButton* B_Imprime;
    QFrame* ToolButton7;
    QGroupBox* Panel2;
    forms::SpeedButton* SpeedButton3;
    forms::SpeedButton* SpeedButton4;
    TNumEdit* NumEdit1;
    forms::SpeedButton* SpeedButton5;
    forms::SpeedButton* SpeedButton6;
    QGroupBox* Panel3;
    QComboBox* VeraduComboBox1;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* N1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* N3;
    QAction* Sair1;

protected:
    void FormShow(QObject* Sender) override;
    virtual void NumEdit1Enter(QObject* Sender);
    virtual void NumEdit1Exit(QObject* Sender);
    virtual void NumEdit1KeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift);
    virtual void ppViewer1PageChange(QObject* Sender);
    virtual void ppViewer1StatusChange(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void SpeedButton3Click(QObject* Sender);
    virtual void SpeedButton4Click(QObject* Sender);
    virtual void SpeedButton5Click(QObject* Sender);
    virtual void SpeedButton6Click(QObject* Sender);
    virtual void VeraduComboBox1Change(QObject* Sender);
    virtual void Imprime1Click(QObject* Sender);
    virtual void Irparapgina1Click(QObject* Sender);
    virtual void Zoom1Click(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildToolBar();
    void BuildPopupMenu();
    void BindHandlers();
    QAction* AddMenuItem(const QString& name, const QString& caption, const QKeySequence& shortcut);
    bool IsMenuShortcut(const QKeyEvent& key) const;

    bool m_executed = false;
    // Shown while pages are still being laid out: stops the run and keeps the pages made so far.
    QToolButton* m_stopButton = nullptr;
};

// The module-wide reference to the preview window while one is open.
extern TF_Preview* F_Preview;

namespace forms {

// Makes TF_Print_Form5::Preview show reports in a TF_Preview created through the module's application
// object, released once it closes (also when showing fails). Called once at the module's start.
void installPreviewWindow();

} // namespace forms
