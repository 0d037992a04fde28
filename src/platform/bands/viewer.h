#pragma once

#include "platform/bands/devices.h"

#include <QAbstractScrollArea>
#include <QTimer>

#include <functional>
#include <memory>

namespace bands {

class Document;
class PageProducer;
class Report;

// Shows a report on screen one page at a time, with zoom and scrolling. The first page appears as soon
// as it is laid out; later pages are produced from the event loop in short slices while the user reads,
// and kept in a temporary file rather than in memory. Going to a page not laid out yet waits for it a
// moment; when it takes longer the window stays responsive and the page shows once it is ready. The
// production can be stopped, keeping the pages made so far.
class Viewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };
    using PrintRoutine = bands::PrintRoutine;

    // Dead space around the page, in pixels.
    static constexpr int kPageMargin = 30;

    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    Report* report() const { return m_report; }
    // Attaches a report; nothing shows until it is produced with regenerate().
    void setReport(Report* report);
    // Produces the attached report for the screen and shows its first page at once; the other pages
    // follow from the event loop.
    void regenerate();

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    int zoomPercentage() const { return m_zoomPercentage; }
    // Shows the page at this percentage of its printed size.
    void setZoomPercentage(int percentage);
    // Screen pixels per millimetre of paper at the current zoom.
    double pixelsPerMm() const;

    // 1 for the first page; 0 while nothing is shown.
    int absolutePageNo() const { return m_document ? m_page + 1 : 0; }
    int pageCount() const;
    bool isProducing() const;
    // Whether the production was stopped before the report's end.
    bool isStopped() const { return m_stopped; }
    // The page a navigation waits for, 0 when none.
    int pendingPage() const { return m_pendingPage; }
    void gotoPage(int pageNo);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    const QString& status() const { return m_status; }
    // Stops laying out pages: the query is closed and the pages made so far stay on screen.
    void stopProduction();

    // Prints the report on the printer (completing it first), with the print dialog when the report asks.
    void print();
    void setPrintRoutine(PrintRoutine routine) { m_printRoutine = std::move(routine); }
    std::shared_ptr<const Document> document() const { return m_document; }

signals:
    void pageChanged();
    void statusChanged();
    // A failure while pages were produced in the background; the pages produced so far stay.
    void productionFailed(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void produceSlice();
    // Produces until `pageCount` pages are ready or production ends, for at most `milliseconds`; true
    // when it got there.
    bool produceUpTo(int pageCount, int milliseconds);
    void completeProduction();
    void endProduction();
    void showPendingPage();
    void showPage(int index);
    void setStatus(const QString& status);
    void updateStatus();
    void updateScrollBars();
    QSize pageSizePixels() const;

    Report* m_report = nullptr;
    std::unique_ptr<PageProducer> m_producer;
    std::shared_ptr<const Document> m_document;
    QTimer m_productionTimer;
    int m_page = 0;
    int m_pendingPage = 0;
    bool m_stopped = false;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercentage = 100;
    QString m_status;
    PrintRoutine m_printRoutine;
};

} // namespace bands
