#pragma once

#include "platform/bands/document.h"
#include "platform/bands/field_binder.h"
#include "platform/bands/report.h"

#include <memory>
#include <optional>
#include <vector>

namespace bands {

// One run of a report: walks the data source row by row and lays the bands out into pages, a page at a
// time, so that a viewer can show the first pages while later ones are still being produced.
//
// Group footers print with the values of the last row of their group, before the next group's header;
// sums add every row read, also while the detail band is hidden. The data source is closed when the run
// ends, fails or is abandoned.
class PageProducer : private PrintContext {
public:
    explicit PageProducer(Report& report);
    ~PageProducer() override;
    PageProducer(const PageProducer&) = delete;
    PageProducer& operator=(const PageProducer&) = delete;

    // Produces until one more page is complete; false when the report had already ended.
    bool produceNextPage();
    void produceAll();
    bool isFinished() const { return m_stage == Stage::Finished; }
    const std::shared_ptr<Document>& document() const { return m_document; }

private:
    using Row = std::vector<QVariant>;
    enum class Stage { NotStarted, Rows, Finished };

    QVariant field(int index) const override;
    QDateTime printDateTime() const override { return m_printTime; }

    void start();
    void step();
    void finish();
    void closeSource();
    void readRow(Row& row);
    std::size_t firstBreak(const Row& before, const Row& after) const;
    void startGroups(std::size_t outermost);
    void endGroups(std::size_t outermost);
    // Lays out `band` for `row`: runs its handler, prepares its elements; the height, or none when hidden.
    std::optional<double> layOut(const Band& band, const Row& row);
    void drawBand(const Band& band, double top, DisplayPage& target);
    void place(const Band& band, const Row& row);
    void placeAcrossPages(const Band& band, double height);
    void openPage();
    void closePage();

    Report& m_report;
    std::shared_ptr<Document> m_document;
    Stage m_stage = Stage::NotStarted;
    bool m_sourceOpen = false;
    FieldBinder m_binder;
    std::vector<int> m_breakFields;
    std::vector<DBCalc*> m_calcs;
    std::vector<std::vector<DBCalc*>> m_groupCalcs;
    Row m_current;
    Row m_next;
    const Row* m_printing = nullptr;
    QDateTime m_printTime;
    DisplayPage m_building;
    double m_y = 0;
    double m_bodyBottom = 0;
    bool m_pageHasBody = false;
};

} // namespace bands
