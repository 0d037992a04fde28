/*
 * Extends the single-record base window into a query window. The constructor adds a divider and
 * the locate, detail, print and chart buttons to the toolbar, hides the chart button and connects
 * the locate button to its handler. The print dialog is created on first request and owned by the
 * window. Clicking a column title rewrites that column's query to sort by the column and reopens
 * it.
 */
#include "forms/base/consult_form5.h"

#include "forms/base/speed_button.h"
#include "platform/ui/field_exit.h"
#include "platform/ui/handler_dispatch.h"
#include "platform/ui/hourglass_cursor.h"

#include <QFrame>
#include <QPrintDialog>

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    ToolButton1 = Toolbar().addDivider(QStringLiteral("ToolButton1"));
    B_Localiza = Toolbar().addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"), forms::Glyph::Find);
    b_detalhe =
        Toolbar().addButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                            QStringLiteral("Exibir detalhes do item selecionado"), forms::Glyph::Details);
    b_imprime = Toolbar().addButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir os dados da consulta"), forms::Glyph::Print);
    b_grafico = Toolbar().addButton(QStringLiteral("b_grafico"), QString::fromUtf8("&Gráfico"),
                                    QStringLiteral("Exibir o gráfico da consulta"), forms::Glyph::Chart);
    b_grafico->setVisible(false);
    // Calls the virtual B_LocalizaClick, so a descendant's override is what runs on a click.
    ui::bindHandler(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(B_Localiza); });
}

QPrintDialog* TF_Consult_Form5::PrintDialog1() {
    if (!m_printDialog) {
        // Parented to the window, so Qt deletes it with the window; nothing else frees it.
        m_printDialog = new QPrintDialog(this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return m_printDialog;
}

void TF_Consult_Form5::B_LocalizaClick(QObject*) {
    ui::FieldExit::LeaveFocusedField(this);
}

void TF_Consult_Form5::CliqueTitulo(const forms::GridColumn& Column) {
    // Columns without a query are ignored.
    if (!Column.Query)
        return;
    // Held until the method returns, so it covers both the rewrite and the reopen.
    ui::HourglassCursor hourglass;
    // The statement is rebuilt from the query's current lines, so each click starts from what the
    // previous sort left.
    Column.Query->SetLines(forms::sortedStatement(Column.Query->Lines(), Column.FieldName));
    Column.Query->Open();
}
