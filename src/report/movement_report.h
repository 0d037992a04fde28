#pragma once

#include "forms/base/query_pipeline.h"
#include "forms/export/spreadsheet_export.h"
#include "platform/bands/report.h"
#include "platform/db/query.h"
#include "report/filter_check.h"
#include "report/movement_filters.h"

#include <QString>

#include <functional>

namespace varno {

// How far a run has got: rows read from the movement query and pages laid out.
struct RunProgress {
    qint64 rowsRead = 0;
    int pagesMade = 0;
};

// The report "Movimento Bancário por Conta Contábil" without its window: the movement query,
// its two layouts and a run from filters to pages. It needs the connection "Data_Base" only.
class MovementReport {
public:
    MovementReport();
    MovementReport(const MovementReport&) = delete;
    MovementReport& operator=(const MovementReport&) = delete;

    db::Query& movementQuery() { return m_movements; }
    bands::Report& portraitLayout() { return m_portrait; }
    bands::Report& landscapeLayout() { return m_landscape; }
    // The layout the display options choose.
    bands::Report& layoutFor(const MovementDisplay& display);

    // A run: checks the filters (FilterRefused with the first problem), stores the cost objects
    // in the key list, opens the movement query with the filters bound, fills the chosen layout's
    // header and bands and hands the layout to `output`, which sends it to a device. The query is
    // closed however the run ends.
    void run(const MovementFilters& filters, const std::function<void(bands::Report&)>& output);
    void writePdf(const MovementFilters& filters, const QString& fileName);
    // The rows of the same run, written to a spreadsheet instead of laid out; what was written.
    SpreadsheetSummary writeSpreadsheet(const MovementFilters& filters, const QString& fileName);

    // Called after each page a run lays out.
    void setProgressHandler(std::function<void(const RunProgress&)> handler) {
        m_progress = std::move(handler);
    }

private:
    struct LayoutNames;
    void openMovements(const MovementFilters& filters);
    void fillHeader(bands::Report& layout, const LayoutNames& names);
    void showPortraitBands();
    void bindBalances();

    db::Query m_movements;
    TQueryPipeline m_pipeline;
    bands::Report m_portrait;
    bands::Report m_landscape;
    std::function<void(const RunProgress&)> m_progress;
    // The latest run: what the query binds and the header prints.
    MovementFilters m_filters;
    FilterDescriptions m_descriptions;
    bool m_logoLoaded[2] = {false, false};
};

// Binds every filter to the movement query's parameters; a switched-off filter takes the value
// that lets every row through.
void bindMovementFilters(db::Query& query, const MovementFilters& filters, double bankAccountKey);

} // namespace varno
