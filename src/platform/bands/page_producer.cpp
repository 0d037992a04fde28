/*
 * Turns a report and its data source into display pages, producing pages on demand, one per
 * produceNextPage call. start binds the fields the elements and groups read, ties running sums to
 * their reset groups, opens the source and the first page and prints the opening group headers.
 * Each step prints the detail band for the current row, reads the next row into a second buffer
 * and closes and reopens groups from the outermost level whose break field changed. m_printing
 * points at the row that elements read through field() while a band is prepared and drawn. place
 * breaks pages when a band does not fit, and placeAcrossPages splits a band taller than a whole
 * page body.
 */
#include "platform/bands/page_producer.h"

#include <algorithm>

namespace bands {

namespace {

// Positions closer than this (mm) count as equal, so that rounding never pushes a band to the next page.
constexpr double kTolerance = 1e-6;

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

PageProducer::PageProducer(Report& report)
    : m_report(report),
      m_document(std::make_shared<Document>(report.pageSetup().orientedPaper(),
                                            report.pageSetup().orientation, report.documentName())) {}

PageProducer::~PageProducer() {
    try {
        // An abandoned run still closes an open source, but only once, as closeSource tracks it.
        closeSource();
    } catch (...) {
        // A failing close while a run is abandoned has no one to report to.
    }
}

QVariant PageProducer::field(int index) const {
    // Outside a band, or for an unbound index, elements read an invalid QVariant.
    if (!m_printing || index < 0 || std::size_t(index) >= m_printing->size())
        return QVariant();
    return (*m_printing)[std::size_t(index)];
}

bool PageProducer::produceNextPage() {
    if (m_stage == Stage::Finished)
        return false;
    // Steps run until the document has one page more or the run ends. A call that finishes the run
    // still returns true, and only the calls after it return false.
    const int target = m_document->pageCount() + 1;
    try {
        if (m_stage == Stage::NotStarted)
            start();
        while (m_stage != Stage::Finished && m_document->pageCount() < target)
            step();
    } catch (...) {
        // Any failure ends the run and closes the source before rethrowing, so later calls return
        // false.
        m_stage = Stage::Finished;
        closeSource();
        throw;
    }
    return true;
}

void PageProducer::produceAll() {
    while (produceNextPage()) {
    }
}

void PageProducer::closeSource() {
    // The flag keeps close from reaching the data source more than once.
    if (m_sourceOpen) {
        m_sourceOpen = false;
        m_report.dataSource()->close();
    }
}

void PageProducer::start() {
    if (!m_report.dataSource())
        throw ReportError(QStringLiteral("Relatório sem fonte de dados"));
    // The time is taken once per run, so every page shows the same print time.
    m_printTime = QDateTime::currentDateTime();
    m_report.runBeforePrint();

    for (Band* band : m_report.bands()) {
        for (const auto& element : band->elements()) {
            // Binding order fixes each field's slot in the row buffers. Group break fields are
            // bound afterwards and share a slot with an element's field of the same name, whatever
            // its letter case.
            element->bindFields(m_binder);
            if (auto* calc = dynamic_cast<DBCalc*>(element.get()))
                m_calcs.push_back(calc);
        }
    }
    for (Group& group : m_report.groups())
        m_breakFields.push_back(m_binder.bind(group.breakField()));
    m_groupCalcs.resize(m_report.groups().size());
    for (DBCalc* calc : m_calcs) {
        // Every sum starts at zero; those with a reset group are also listed under that group's
        // level.
        calc->reset();
        if (calc->resetGroup().isEmpty())
            continue;
        const auto& groups = m_report.groups();
        const auto found = std::find_if(groups.begin(), groups.end(), [&](const Group& group) {
            return group.name().compare(calc->resetGroup(), Qt::CaseInsensitive) == 0;
        });
        // A sum naming an unknown group fails the run before the data source is opened.
        if (found == groups.end())
            throw ReportError(
                QStringLiteral("Grupo %1 da soma %2 não encontrado").arg(calc->resetGroup(), calc->name()));
        m_groupCalcs[std::size_t(found - groups.begin())].push_back(calc);
    }

    // The flag is set before first(), so a failing first() still leads to close().
    m_sourceOpen = true;
    m_report.dataSource()->first();
    // Both buffers get one slot per bound field; with no rows they stay invalid QVariants.
    m_current.assign(std::size_t(m_binder.fields().size()), QVariant());
    m_next = m_current;
    const bool hasRows = !m_report.dataSource()->eof();
    if (hasRows)
        readRow(m_current);
    // The first page opens before the group headers so they print on it. With no rows, the run
    // prints only the page header, summary and page footer.
    openPage();
    m_stage = Stage::Rows;
    if (hasRows)
        startGroups(0);
    else
        finish();
}

void PageProducer::readRow(Row& row) {
    const QStringList& fields = m_binder.fields();
    for (qsizetype index = 0; index < fields.size(); ++index)
        row[std::size_t(index)] = m_report.dataSource()->value(fields[index]);
}

// Returns the outermost level whose break field changed, or the group count when none did.
// Example: with groups region and city, a change of city only returns 1, so only the city footer
// and header print.
std::size_t PageProducer::firstBreak(const Row& before, const Row& after) const {
    for (std::size_t level = 0; level < m_breakFields.size(); ++level) {
        const auto index = std::size_t(m_breakFields[level]);
        if (!sameValue(before[index], after[index]))
            return level;
    }
    return m_breakFields.size();
}

void PageProducer::startGroups(std::size_t outermost) {
    // Headers go from outer to inner, and each level's sums reset just before its header prints.
    for (std::size_t level = outermost; level < m_breakFields.size(); ++level) {
        for (DBCalc* calc : m_groupCalcs[level])
            calc->reset();
        place(m_report.groups()[level].header(), m_current);
    }
}

void PageProducer::endGroups(std::size_t outermost) {
    // Footers go from inner to outer, printed with m_current still holding the group's last row.
    for (std::size_t level = m_breakFields.size(); level-- > outermost;)
        place(m_report.groups()[level].footer(), m_current);
}

void PageProducer::step() {
    m_printing = &m_current;
    // Sums accumulate before the detail prints, so the detail's sums already include its own row.
    for (DBCalc* calc : m_calcs)
        calc->accumulate(*this);
    place(m_report.detail(), m_current);

    DataSource& source = *m_report.dataSource();
    source.next();
    if (source.eof()) {
        // After the last row every group footer prints, then the summary.
        endGroups(0);
        finish();
        return;
    }
    readRow(m_next);
    const std::size_t level = firstBreak(m_current, m_next);
    endGroups(level);
    // The swap comes after the footers and before the headers, so footers see the old row and
    // headers the new one.
    std::swap(m_current, m_next);
    startGroups(level);
}

void PageProducer::finish() {
    place(m_report.summary(), m_current);
    closePage();
    closeSource();
    m_document->markComplete();
    m_stage = Stage::Finished;
}

std::optional<double> PageProducer::layOut(const Band& band, const Row& row) {
    // The band's beforePrint handler runs with this row readable and may hide the band, which then
    // takes no space.
    m_printing = &row;
    band.runBeforePrint();
    if (!band.isVisible())
        return std::nullopt;
    PageWriter writer(*m_document, m_building);
    double growth = 0;
    for (const auto& element : band.elements()) {
        if (element->isVisible())
            growth = std::max(growth, element->prepare(*this, writer));
    }
    return band.height() + growth;
}

void PageProducer::drawBand(const Band& band, double top, DisplayPage& target) {
    PageWriter writer(*m_document, target);
    // Elements are placed from the printable area's left edge at the given top, in page
    // millimetres.
    const QPointF origin(m_report.pageSetup().printableRect().left(), top);
    for (const auto& element : band.elements()) {
        if (element->isVisible())
            element->draw(*this, writer, origin);
    }
}

void PageProducer::place(const Band& band, const Row& row) {
    const std::optional<double> height = layOut(band, row);
    if (!height)
        return;
    // Only a page that already holds a body band is closed, so a band too tall for a fresh page
    // does not open empty pages one after another.
    if (m_pageHasBody && m_y + *height > m_bodyBottom + kTolerance) {
        closePage();
        openPage();
        m_printing = &row;
    }
    // Still too tall on a fresh page: the band is split across pages.
    if (m_y + *height > m_bodyBottom + kTolerance) {
        placeAcrossPages(band, *height);
        return;
    }
    drawBand(band, m_y, m_building);
    m_y += *height;
    m_pageHasBody = true;
}

void PageProducer::placeAcrossPages(const Band& band, double height) {
    DisplayPage whole;
    // Drawing at top 0 leaves each item's y relative to the band.
    drawBand(band, 0, whole);
    std::vector<DisplayItem> rest = std::move(whole.items);
    const auto keep = [&](const DisplayItem& item, double top) {
        m_building.append(item, whole);
        m_building.items.back().y = float(top);
    };
    double pageStart = 0; // where, in the band, the current page's part begins
    for (;;) {
        const double room = m_bodyBottom - m_y;
        std::vector<DisplayItem> later;
        for (const DisplayItem& item : rest) {
            const double top = item.y - pageStart;
            // Text must fit whole, while other items only need to start above the bottom. Example:
            // with 30 mm of room, a 6 mm text at 25 waits for the next page but a line at 29
            // stays.
            const bool fits = item.kind == ItemKind::Text ? top + item.h <= room + kTolerance : top < room;
            if (fits)
                keep(item, m_y + top);
            else
                later.push_back(item);
        }
        // When nothing fits, the topmost item is placed anyway so that each pass makes progress.
        if (later.size() == rest.size()) {
            // Not even the first line fits on an empty page: it goes in anyway, so that the band advances.
            const auto first =
                std::min_element(later.begin(), later.end(),
                                 [](const DisplayItem& a, const DisplayItem& b) { return a.y < b.y; });
            keep(*first, m_y);
            later.erase(first);
        }
        if (later.empty())
            break;
        // The next page's part starts at the topmost leftover item, which then lands at the body's
        // top.
        pageStart =
            std::min_element(later.begin(), later.end(), [](const DisplayItem& a, const DisplayItem& b) {
                return a.y < b.y;
            })->y;
        rest = std::move(later);
        closePage();
        openPage();
    }
    // Example: a 100 mm band whose last part starts at 80 mm moves m_y down by 20 mm.
    m_y += height - pageStart;
    m_pageHasBody = true;
}

void PageProducer::openPage() {
    const QRectF printable = m_report.pageSetup().printableRect();
    m_building = DisplayPage();
    m_y = printable.top();
    const Band& footer = m_report.pageFooter();
    // The footer's room uses its unexpanded height and its visibility before its beforePrint
    // handler runs.
    m_bodyBottom = printable.bottom() - (footer.isVisible() ? footer.height() : 0);
    m_pageHasBody = false;
    // layOut overwrites m_printing, so the row being printed is put back once the header is
    // placed.
    const Row* resume = m_printing;
    // The page header is laid out against the current row.
    if (const std::optional<double> height = layOut(m_report.pageHeader(), m_current)) {
        drawBand(m_report.pageHeader(), m_y, m_building);
        m_y += *height;
    }
    m_printing = resume;
}

void PageProducer::closePage() {
    const Row* resume = m_printing;
    const QRectF printable = m_report.pageSetup().printableRect();
    if (const std::optional<double> height = layOut(m_report.pageFooter(), m_current))
        drawBand(m_report.pageFooter(), printable.bottom() - *height, m_building);
    m_printing = resume;
    m_document->addPage(std::move(m_building));
    m_building = DisplayPage();
    // Listeners get the new page count, which numbers the page just added from 1.
    m_report.notifyPageMade(m_document->pageCount());
}

} // namespace bands
