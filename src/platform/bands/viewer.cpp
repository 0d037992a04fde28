/*
 * Shows one page of a report at a time in a scroll area while the rest are produced in the
 * background. regenerate() builds a producer, lays out the first page at once, then a
 * zero-interval timer runs produceSlice() in short slices between window events. Navigation stores
 * a 1-based m_pendingPage, with 0 for none and INT_MAX for the last page. It waits briefly for
 * that page, else leaves it to the slices, which show it once it exists or production ends. m_page
 * is the 0-based index on screen. Zoom settings decide pixels per millimetre, which size both the
 * scroll ranges and the painting.
 */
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
// How long going to a page not laid out yet waits for it before it leaves the wait to the background.
constexpr int kNavigationWaitMs = 300;

} // namespace

Viewer::Viewer(QWidget* parent) : QAbstractScrollArea(parent), m_printRoutine(&printDocument) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    // A zero interval fires whenever the event loop is idle, so slices alternate with input and
    // paint events.
    m_productionTimer.setInterval(0);
    connect(&m_productionTimer, &QTimer::timeout, this, &Viewer::produceSlice);
}

Viewer::~Viewer() = default;

void Viewer::setReport(Report* report) {
    // Any run in progress is abandoned, not finished, and its pages are dropped with the document.
    endProduction();
    m_document.reset();
    m_page = 0;
    m_pendingPage = 0;
    m_stopped = false;
    m_report = report;
    updateScrollBars();
    viewport()->update();
    updateStatus();
}

void Viewer::regenerate() {
    // Restarting through setReport clears the shown page, any pending request and the stopped
    // flag.
    setReport(m_report);
    if (!m_report)
        return;
    m_producer = std::make_unique<PageProducer>(*m_report);
    // Only the page on screen stays in memory, whatever the report's length.
    m_producer->document()->keepPagesInFile();
    m_document = m_producer->document();
    // The first page is made synchronously so showPage(0) has something to paint; the timer starts
    // only if more remain.
    m_producer->produceNextPage();
    if (!m_producer->isFinished())
        m_productionTimer.start();
    showPage(0);
    updateStatus();
}

void Viewer::endProduction() {
    m_productionTimer.stop();
    m_producer.reset();
}

void Viewer::stopProduction() {
    if (!isProducing())
        return;
    endProduction();
    // The pages made so far become the final count. A pending request is settled now, clamped to
    // them.
    m_stopped = true;
    showPendingPage();
    updateStatus();
}

bool Viewer::isProducing() const {
    return m_producer && !m_producer->isFinished();
}

int Viewer::pageCount() const {
    return m_document ? m_document->pageCount() : 0;
}

void Viewer::produceSlice() {
    QElapsedTimer clock;
    clock.start();
    try {
        // The time is checked before each page, so a page begun just under the limit still
        // completes and a slice can run past 25 ms.
        while (isProducing() && clock.elapsed() < kSliceMs)
            m_producer->produceNextPage();
    } catch (const std::exception& error) {
        // On failure production ends and pending navigation is dropped. The error text becomes the
        // status and is sent with productionFailed; pages already made can still be viewed.
        endProduction();
        m_pendingPage = 0;
        setStatus(QString::fromStdString(error.what()));
        emit productionFailed(m_status);
        return;
    }
    if (!isProducing())
        m_productionTimer.stop();
    // A pending page is shown once it exists, or when production has ended, then clamped to the
    // last page made.
    if (m_pendingPage && (pageCount() >= m_pendingPage || !isProducing()))
        showPendingPage();
    updateStatus();
    // The shown page's "Página N de M" learns M when production ends.
    if (!isProducing())
        viewport()->update();
}

bool Viewer::produceUpTo(int count, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (isProducing() && pageCount() < count && clock.elapsed() < milliseconds)
        m_producer->produceNextPage();
    if (!isProducing())
        m_productionTimer.stop();
    // False means the target is not reached yet and production goes on; the timer's slices then
    // show the page when it arrives.
    return !isProducing() || pageCount() >= count;
}

void Viewer::completeProduction() {
    // Both limits at INT_MAX run production to its end, blocking the window until then.
    produceUpTo(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    showPendingPage();
    updateStatus();
}

void Viewer::gotoPage(int pageNo) {
    if (!m_document)
        return;
    // Numbers below 1 become 1, so 0 keeps meaning "nothing pending".
    m_pendingPage = std::max(pageNo, 1);
    if (produceUpTo(m_pendingPage, kNavigationWaitMs))
        showPendingPage();
    updateStatus();
}

void Viewer::showPendingPage() {
    if (!m_pendingPage)
        return;
    const int pageNo = m_pendingPage;
    m_pendingPage = 0;
    // With 12 pages a request for INT_MAX becomes page 12, index 11; with no pages at all it
    // becomes index 0.
    showPage(std::clamp(pageNo, 1, std::max(pageCount(), 1)) - 1);
}

void Viewer::firstPage() {
    gotoPage(1);
}

void Viewer::priorPage() {
    // m_page is 0-based, so it equals the previous page's 1-based number: from index 4 (page 5)
    // this goes to page 4. On the first page it asks for 0, which gotoPage raises to 1.
    gotoPage(m_page);
}

void Viewer::nextPage() {
    // Index plus two is the next page's 1-based number.
    gotoPage(m_page + 2);
}

void Viewer::lastPage() {
    // INT_MAX stands for the last page: it is reached only when production ends, and the status
    // names it as the last page.
    gotoPage(std::numeric_limits<int>::max());
}

void Viewer::showPage(int index) {
    m_page = index;
    updateScrollBars();
    viewport()->update();
    emit pageChanged();
}

void Viewer::print() {
    if (!m_report || !m_document)
        return;
    completeProduction();
    // Printing waits for the complete report, then hands the whole document to the print routine.
    m_printRoutine(*m_document, m_report->showPrintDialog());
}

void Viewer::setStatus(const QString& status) {
    // statusChanged is emitted only when the text really changes.
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void Viewer::updateStatus() {
    if (!m_document)
        setStatus(QString());
    else if (isProducing() && m_pendingPage == std::numeric_limits<int>::max())
        setStatus(QStringLiteral("Processando página %1 (indo para a última página)").arg(pageCount() + 1));
    else if (isProducing() && m_pendingPage)
        setStatus(QStringLiteral("Processando página %1 (indo para a página %2)")
                      .arg(pageCount() + 1)
                      .arg(m_pendingPage));
    else if (isProducing())
        setStatus(QStringLiteral("Processando página %1").arg(pageCount() + 1));
    else if (m_stopped)
        setStatus(QStringLiteral("Página %1 de %2 (relatório interrompido: só as páginas já processadas)")
                      .arg(absolutePageNo())
                      .arg(pageCount()));
    else
        setStatus(QStringLiteral("Página %1 de %2").arg(absolutePageNo()).arg(pageCount()));
}

void Viewer::setZoomSetting(ZoomSetting setting) {
    m_zoomSetting = setting;
    // A page as wide as the window keeps its vertical bar, so that the bar coming and going never changes
    // the page's width; a page of fixed size, or a whole page, shows the bar only when it is taller than
    // the window.
    setVerticalScrollBarPolicy(setting == ZoomSetting::PageWidth ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAsNeeded);
    updateScrollBars();
    viewport()->update();
}

void Viewer::setZoomPercentage(int percentage) {
    // Limited to 1–1000 percent.
    m_zoomPercentage = std::clamp(percentage, 1, 1000);
    setZoomSetting(ZoomSetting::Percentage);
}

double Viewer::pixelsPerMm() const {
    const QSizeF paper = m_document ? m_document->paperSize()
                         : m_report ? m_report->pageSetup().orientedPaper()
                                    : QSizeF(210, 297);
    // At least one pixel, so a window narrower than its margins never gives a zero or negative
    // scale.
    const double room = std::max(1, viewport()->width() - 2 * kPageMargin);
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        return room / paper.width();
    case ZoomSetting::WholePage:
        return std::min(room / paper.width(),
                        std::max(1, viewport()->height() - 2 * kPageMargin) / paper.height());
    case ZoomSetting::Percentage:
        break;
    }
    // 100% shows paper at its real size for the screen's logical DPI: at 96 DPI that is 96 / 25.4
    // ≈ 3.78 pixels per millimetre.
    return m_zoomPercentage / 100.0 * logicalDpiX() / kMmPerInch;
}

QSize Viewer::pageSizePixels() const {
    // Without a document the size is empty, so the page measures zero pixels.
    const QSizeF paper = m_document ? m_document->paperSize() : QSizeF();
    return (paper * pixelsPerMm()).toSize();
}

void Viewer::updateScrollBars() {
    const QSize page = pageSizePixels();
    const QSize room = viewport()->size();
    verticalScrollBar()->setPageStep(room.height());
    // The range is what the page and its two margins overflow the viewport by, and zero when they
    // fit.
    verticalScrollBar()->setRange(0, std::max(0, page.height() + 2 * kPageMargin - room.height()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * kPageMargin - room.width()));
}

void Viewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// paintEvent places the page from the scroll values, so any scroll simply repaints the viewport.
void Viewer::scrollContentsBy(int, int) {
    viewport()->update();
}

void Viewer::paintEvent(QPaintEvent*) {
    // The shown index can lie beyond the pages made so far; then only the background is drawn.
    if (!m_document || m_page >= m_document->pageCount())
        return;
    QPainter painter(viewport());
    const QSize page = pageSizePixels();
    const int spare = viewport()->width() - page.width() - 2 * kPageMargin;
    // Spare width centres the page horizontally; when there is none, the horizontal scroll value
    // shifts it instead.
    const QPoint origin(kPageMargin + std::max(0, spare / 2) - horizontalScrollBar()->value(),
                        kPageMargin - verticalScrollBar()->value());
    // The shadow is drawn three pixels down and right before the page is filled over it.
    painter.fillRect(QRect(origin + QPoint(3, 3), page), palette().color(QPalette::Shadow));
    painter.fillRect(QRect(origin, page), palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing);
    PagePainter(painter, *m_document, pixelsPerMm()).paint(m_page, origin);
}

} // namespace bands
