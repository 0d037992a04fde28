#pragma once

#include "forms/base/form.h"
#include "forms/base/toolbar_strip.h"

#include <functional>

class QFrame;
class QPrintDialog;

namespace bands {
class Report;
}

namespace db {
class Query;
}

namespace forms {
class SpeedButton;
}

namespace ui {
class Translation;
}

// The report parameter windows: preview, print, export and send buttons on the toolbar strip, the
// preview and print clicks guarded against a second click while a report is being produced, and the
// window's texts in the three interface languages. Caption "Relatorio", client area 481 x 199, fixed
// border with only the system menu; Enter moves to the next field; Esc does nothing.
class TF_Print_Form5 : public forms::TForm {
    Q_OBJECT

public:
    using ClickHandler = std::function<void(QObject* Sender)>;

    explicit TF_Print_Form5(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QWidget* ToolBar1;
    QFrame* Bevel_Panel;
    forms::SpeedButton* B_Visualiza;
    forms::SpeedButton* B_Imprime;
    forms::SpeedButton* B_Exportar;
    forms::SpeedButton* B_Envia;
    forms::SpeedButton* B_Sair;
    QFrame* ToolButton1;
    ui::Translation* siLang_F_Print_Form5;
    // Created when first asked for.
    QPrintDialog* PrintDialog1();

    // Shows `Report` in the preview window and returns when that window is closed.
    virtual void Preview(QObject* Sender, bands::Report& Report);

    // A guarded click is running.
    bool BotaoClicado() const { return m_botaoClicado; }

    // The export facility. Opens the export dialog modally for the query's rows and the report and
    // returns when it closes.
    void exportar_relatorio(db::Query& Q_Registro, bands::Report& ppRelatorio, int NumeroTotalColunas);
    // Writes the query's rows to the spreadsheet `caminho`, each cell typed by its field, then offers to
    // open it. Any failure ends in one message box; nothing escapes.
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    // Writes the report to the PDF file `caminho`, asking first when the file exists. The report keeps
    // the PDF device afterwards.
    void exportar_pdf(bands::Report& ppRelatorio, const QString& caminho);
    // Writes the first `NumeroTotalColunas` fields (0: all) of the query's rows to the spreadsheet
    // `caminho`, each cell read from its text, asking first when the file exists.
    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);

protected:
    // Lets the screen repaint, then installs the click guards.
    void FormCreate(QObject* Sender) override;
    void FormKeyPress(QObject* Sender, QChar& Key) override;
    virtual void B_VisualizaClick(QObject* Sender) {}
    virtual void B_ImprimeClick(QObject* Sender) {}
    virtual void B_SairClick(QObject* Sender);

    // The handlers bound to B_Visualiza and B_Imprime: B_VisualizaClick and B_ImprimeClick unless the
    // window binds others before it is first shown (both buttons may share one and tell them apart by
    // Sender). FormCreate captures them into EventoVisualizaFilho and EventoImprimeFilho.
    void BindVisualizaClick(ClickHandler handler) { m_visualizaBinding = std::move(handler); }
    void BindImprimeClick(ClickHandler handler) { m_imprimeBinding = std::move(handler); }

    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;

private:
    void AddTranslations();
    // Opens a written spreadsheet in the office suite; a warning when none can be started.
    void AbrePlanilha(const QString& caminho);
    // The guard: takes the focus off the current field so that its check runs, drops the click while
    // another guarded click runs, and runs `handler` with BotaoClicado set meanwhile.
    void GuardedClick(QObject* button, const ClickHandler& handler);

    forms::ToolbarStrip m_toolbar;
    ClickHandler m_visualizaBinding;
    ClickHandler m_imprimeBinding;
    bool m_botaoClicado = false;
    QPrintDialog* m_printDialog = nullptr;
};
