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
    : report_(report),
      document_(std::make_shared<Document>(report.pageSetup().orientedPaper(), report.pageSetup().orientation,
                                           report.documentName())) {}

PageProducer::~PageProducer() {
    try {
        closeSource();
    } catch (...) {
        // A failing close while a run is abandoned has no one to report to.
    }
}

QVariant PageProducer::field(int index) const {
    if (!printing_ || index < 0 || std::size_t(index) >= printing_->size())
        return QVariant();
    return (*printing_)[std::size_t(index)];
}

bool PageProducer::produceNextPage() {
    if (stage_ == Stage::Finished)
        return false;
    const int target = document_->pageCount() + 1;
    try {
        if (stage_ == Stage::NotStarted)
            start();
        while (stage_ != Stage::Finished && document_->pageCount() < target)
            step();
    } catch (...) {
        stage_ = Stage::Finished;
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
    if (sourceOpen_) {
        sourceOpen_ = false;
        report_.dataSource()->close();
    }
}

void PageProducer::start() {
    if (!report_.dataSource())
        throw ReportError(QStringLiteral("Relatório sem fonte de dados"));
    printTime_ = QDateTime::currentDateTime();
    report_.runBeforePrint();

    for (Band* band : report_.bands()) {
        for (const auto& element : band->elements()) {
            element->bindFields(binder_);
            if (auto* calc = dynamic_cast<DBCalc*>(element.get()))
                calcs_.push_back(calc);
        }
    }
    for (Group& group : report_.groups())
        breakFields_.push_back(binder_.bind(group.breakField()));
    groupCalcs_.resize(report_.groups().size());
    for (DBCalc* calc : calcs_) {
        calc->reset();
        if (calc->resetGroup().isEmpty())
            continue;
        const auto& groups = report_.groups();
        const auto found = std::find_if(groups.begin(), groups.end(), [&](const Group& group) {
            return group.name().compare(calc->resetGroup(), Qt::CaseInsensitive) == 0;
        });
        if (found == groups.end())
            throw ReportError(
                QStringLiteral("Grupo %1 da soma %2 não encontrado").arg(calc->resetGroup(), calc->name()));
        groupCalcs_[std::size_t(found - groups.begin())].push_back(calc);
    }

    sourceOpen_ = true;
    report_.dataSource()->first();
    current_.assign(std::size_t(binder_.fields().size()), QVariant());
    next_ = current_;
    const bool hasRows = !report_.dataSource()->eof();
    if (hasRows)
        readRow(current_);
    openPage();
    stage_ = Stage::Rows;
    if (hasRows)
        startGroups(0);
    else
        finish();
}

void PageProducer::readRow(Row& row) {
    const QStringList& fields = binder_.fields();
    for (qsizetype index = 0; index < fields.size(); ++index)
        row[std::size_t(index)] = report_.dataSource()->value(fields[index]);
}

std::size_t PageProducer::firstBreak(const Row& before, const Row& after) const {
    for (std::size_t level = 0; level < breakFields_.size(); ++level) {
        const auto index = std::size_t(breakFields_[level]);
        if (!sameValue(before[index], after[index]))
            return level;
    }
    return breakFields_.size();
}

void PageProducer::startGroups(std::size_t outermost) {
    for (std::size_t level = outermost; level < breakFields_.size(); ++level) {
        for (DBCalc* calc : groupCalcs_[level])
            calc->reset();
        place(report_.groups()[level].header(), current_);
    }
}

void PageProducer::endGroups(std::size_t outermost) {
    for (std::size_t level = breakFields_.size(); level-- > outermost;)
        place(report_.groups()[level].footer(), current_);
}

void PageProducer::step() {
    printing_ = &current_;
    for (DBCalc* calc : calcs_)
        calc->accumulate(*this);
    place(report_.detail(), current_);

    DataSource& source = *report_.dataSource();
    source.next();
    if (source.eof()) {
        endGroups(0);
        finish();
        return;
    }
    readRow(next_);
    const std::size_t level = firstBreak(current_, next_);
    endGroups(level);
    std::swap(current_, next_);
    startGroups(level);
}

void PageProducer::finish() {
    place(report_.summary(), current_);
    closePage();
    closeSource();
    document_->markComplete();
    stage_ = Stage::Finished;
}

std::optional<double> PageProducer::layOut(const Band& band, const Row& row) {
    printing_ = &row;
    band.runBeforePrint();
    if (!band.isVisible())
        return std::nullopt;
    PageWriter writer(*document_, building_);
    double growth = 0;
    for (const auto& element : band.elements()) {
        if (element->isVisible())
            growth = std::max(growth, element->prepare(*this, writer));
    }
    return band.height() + growth;
}

void PageProducer::drawBand(const Band& band, double top, DisplayPage& target) {
    PageWriter writer(*document_, target);
    const QPointF origin(report_.pageSetup().printableRect().left(), top);
    for (const auto& element : band.elements()) {
        if (element->isVisible())
            element->draw(*this, writer, origin);
    }
}

void PageProducer::place(const Band& band, const Row& row) {
    const std::optional<double> height = layOut(band, row);
    if (!height)
        return;
    if (pageHasBody_ && y_ + *height > bodyBottom_ + kTolerance) {
        closePage();
        openPage();
        printing_ = &row;
    }
    if (y_ + *height > bodyBottom_ + kTolerance) {
        placeAcrossPages(band, *height);
        return;
    }
    drawBand(band, y_, building_);
    y_ += *height;
    pageHasBody_ = true;
}

void PageProducer::placeAcrossPages(const Band& band, double height) {
    DisplayPage whole;
    drawBand(band, 0, whole);
    std::vector<DisplayItem> rest = std::move(whole.items);
    double pageStart = 0; // where, in the band, the current page's part begins
    for (;;) {
        const double room = bodyBottom_ - y_;
        std::vector<DisplayItem> later;
        for (const DisplayItem& item : rest) {
            const double top = item.y - pageStart;
            const bool fits = item.kind == ItemKind::Text ? top + item.h <= room + kTolerance : top < room;
            (fits ? building_.items : later).push_back(item);
            if (fits)
                building_.items.back().y = float(y_ + top);
        }
        if (later.size() == rest.size()) {
            // Not even the first line fits on an empty page: it goes in anyway, so that the band advances.
            const auto first =
                std::min_element(later.begin(), later.end(),
                                 [](const DisplayItem& a, const DisplayItem& b) { return a.y < b.y; });
            building_.items.push_back(*first);
            building_.items.back().y = float(y_);
            later.erase(first);
        }
        if (later.empty())
            break;
        pageStart =
            std::min_element(later.begin(), later.end(), [](const DisplayItem& a, const DisplayItem& b) {
                return a.y < b.y;
            })->y;
        rest = std::move(later);
        closePage();
        openPage();
    }
    y_ += height - pageStart;
    pageHasBody_ = true;
}

void PageProducer::openPage() {
    const QRectF printable = report_.pageSetup().printableRect();
    building_ = DisplayPage();
    y_ = printable.top();
    const Band& footer = report_.pageFooter();
    bodyBottom_ = printable.bottom() - (footer.isVisible() ? footer.height() : 0);
    pageHasBody_ = false;
    const Row* resume = printing_;
    if (const std::optional<double> height = layOut(report_.pageHeader(), current_)) {
        drawBand(report_.pageHeader(), y_, building_);
        y_ += *height;
    }
    printing_ = resume;
}

void PageProducer::closePage() {
    const Row* resume = printing_;
    const QRectF printable = report_.pageSetup().printableRect();
    if (const std::optional<double> height = layOut(report_.pageFooter(), current_))
        drawBand(report_.pageFooter(), printable.bottom() - *height, building_);
    printing_ = resume;
    document_->addPage(std::move(building_));
    building_ = DisplayPage();
    report_.notifyPageMade(document_->pageCount());
}

} // namespace bands
