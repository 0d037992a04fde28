#include "platform/bands/viewer.h"

#include "platform/bands/devices.h"
#include "platform/bands/page_painter.h"
#include "platform/bands/page_producer.h"
#include "platform/bands/report.h"
#include "platform/bands/units.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace bands {

namespace {

// Background production works in slices of about this many milliseconds, so the window stays responsive.
constexpr int kSliceMs = 25;

} // namespace

Viewer::Viewer(QWidget* parent) : QAbstractScrollArea(parent), printRoutine_(&printDocument) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    productionTimer_.setInterval(0);
    connect(&productionTimer_, &QTimer::timeout, this, &Viewer::produceSlice);
}

Viewer::~Viewer() = default;

void Viewer::setReport(Report* report) {
    stopProduction();
    document_.reset();
    page_ = 0;
    report_ = report;
    updateScrollBars();
    viewport()->update();
    updateStatus();
}

void Viewer::regenerate() {
    setReport(report_);
    if (!report_)
        return;
    producer_ = std::make_unique<PageProducer>(*report_);
    document_ = producer_->document();
    producer_->produceNextPage();
    if (!producer_->isFinished())
        productionTimer_.start();
    showPage(0);
    updateStatus();
}

void Viewer::stopProduction() {
    productionTimer_.stop();
    producer_.reset();
}

bool Viewer::isProducing() const {
    return producer_ && !producer_->isFinished();
}

int Viewer::pageCount() const {
    return document_ ? document_->pageCount() : 0;
}

void Viewer::produceSlice() {
    QElapsedTimer clock;
    clock.start();
    try {
        while (isProducing() && clock.elapsed() < kSliceMs)
            producer_->produceNextPage();
    } catch (const std::exception& error) {
        stopProduction();
        setStatus(QString::fromStdString(error.what()));
        emit productionFailed(status_);
        return;
    }
    if (!isProducing())
        productionTimer_.stop();
    updateStatus();
    // The shown page's "Página N de M" learns M when production ends.
    if (!isProducing())
        viewport()->update();
}

void Viewer::produceUpTo(int count) {
    while (isProducing() && pageCount() < count)
        producer_->produceNextPage();
    if (!isProducing())
        productionTimer_.stop();
}

void Viewer::completeProduction() {
    produceUpTo(std::numeric_limits<int>::max());
    updateStatus();
}

void Viewer::gotoPage(int pageNo) {
    if (!document_)
        return;
    produceUpTo(pageNo);
    showPage(std::clamp(pageNo, 1, std::max(pageCount(), 1)) - 1);
    updateStatus();
}

void Viewer::firstPage() {
    gotoPage(1);
}

void Viewer::priorPage() {
    gotoPage(page_);
}

void Viewer::nextPage() {
    gotoPage(page_ + 2);
}

void Viewer::lastPage() {
    completeProduction();
    gotoPage(pageCount());
}

void Viewer::showPage(int index) {
    page_ = index;
    updateScrollBars();
    viewport()->update();
    emit pageChanged();
}

void Viewer::print() {
    if (!report_ || !document_)
        return;
    completeProduction();
    printRoutine_(*document_, report_->showPrintDialog());
}

void Viewer::setStatus(const QString& status) {
    if (status == status_)
        return;
    status_ = status;
    emit statusChanged();
}

void Viewer::updateStatus() {
    if (!document_)
        setStatus(QString());
    else if (isProducing())
        setStatus(QStringLiteral("Processando página %1").arg(pageCount() + 1));
    else
        setStatus(QStringLiteral("Página %1 de %2").arg(absolutePageNo()).arg(pageCount()));
}

void Viewer::setZoomSetting(ZoomSetting setting) {
    zoomSetting_ = setting;
    // A page as wide as the window keeps its vertical bar, so that the bar coming and going never changes
    // the page's width; a page of fixed size, or a whole page, shows the bar only when it is taller than
    // the window.
    setVerticalScrollBarPolicy(setting == ZoomSetting::PageWidth ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAsNeeded);
    updateScrollBars();
    viewport()->update();
}

void Viewer::setZoomPercentage(int percentage) {
    zoomPercentage_ = std::clamp(percentage, 1, 1000);
    setZoomSetting(ZoomSetting::Percentage);
}

double Viewer::pixelsPerMm() const {
    const QSizeF paper = document_ ? document_->paperSize()
                         : report_ ? report_->pageSetup().orientedPaper()
                                   : QSizeF(210, 297);
    const double room = std::max(1, viewport()->width() - 2 * kPageMargin);
    switch (zoomSetting_) {
    case ZoomSetting::PageWidth:
        return room / paper.width();
    case ZoomSetting::WholePage:
        return std::min(room / paper.width(),
                        std::max(1, viewport()->height() - 2 * kPageMargin) / paper.height());
    case ZoomSetting::Percentage:
        break;
    }
    return zoomPercentage_ / 100.0 * logicalDpiX() / kMmPerInch;
}

QSize Viewer::pageSizePixels() const {
    const QSizeF paper = document_ ? document_->paperSize() : QSizeF();
    return (paper * pixelsPerMm()).toSize();
}

void Viewer::updateScrollBars() {
    const QSize page = pageSizePixels();
    const QSize room = viewport()->size();
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setRange(0, std::max(0, page.height() + 2 * kPageMargin - room.height()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * kPageMargin - room.width()));
}

void Viewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void Viewer::scrollContentsBy(int, int) {
    viewport()->update();
}

void Viewer::paintEvent(QPaintEvent*) {
    if (!document_ || page_ >= document_->pageCount())
        return;
    QPainter painter(viewport());
    const QSize page = pageSizePixels();
    const int spare = viewport()->width() - page.width() - 2 * kPageMargin;
    const QPoint origin(kPageMargin + std::max(0, spare / 2) - horizontalScrollBar()->value(),
                        kPageMargin - verticalScrollBar()->value());
    painter.fillRect(QRect(origin + QPoint(3, 3), page), palette().color(QPalette::Shadow));
    painter.fillRect(QRect(origin, page), palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing);
    PagePainter(painter, *document_, pixelsPerMm()).paint(page_, origin);
}

} // namespace bands
