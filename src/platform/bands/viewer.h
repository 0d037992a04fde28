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
// as it is laid out; later pages are produced from the event loop in short slices while the user reads.
class Viewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };
    using PrintRoutine = bands::PrintRoutine;

    // Dead space around the page, in pixels.
    static constexpr int kPageMargin = 30;

    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    Report* report() const { return report_; }
    // Attaches a report; nothing shows until it is produced with regenerate().
    void setReport(Report* report);
    // Produces the attached report for the screen and shows its first page at once; the other pages
    // follow from the event loop.
    void regenerate();

    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void setZoomSetting(ZoomSetting setting);
    int zoomPercentage() const { return zoomPercentage_; }
    // Shows the page at this percentage of its printed size.
    void setZoomPercentage(int percentage);
    // Screen pixels per millimetre of paper at the current zoom.
    double pixelsPerMm() const;

    // 1 for the first page; 0 while nothing is shown.
    int absolutePageNo() const { return document_ ? page_ + 1 : 0; }
    int pageCount() const;
    bool isProducing() const;
    void gotoPage(int pageNo);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    const QString& status() const { return status_; }

    // Prints the report on the printer (completing it first), with the print dialog when the report asks.
    void print();
    void setPrintRoutine(PrintRoutine routine) { printRoutine_ = std::move(routine); }
    std::shared_ptr<const Document> document() const { return document_; }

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
    void produceUpTo(int pageCount);
    void completeProduction();
    void stopProduction();
    void showPage(int index);
    void setStatus(const QString& status);
    void updateStatus();
    void updateScrollBars();
    QSize pageSizePixels() const;

    Report* report_ = nullptr;
    std::unique_ptr<PageProducer> producer_;
    std::shared_ptr<const Document> document_;
    QTimer productionTimer_;
    int page_ = 0;
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int zoomPercentage_ = 100;
    QString status_;
    PrintRoutine printRoutine_;
};

} // namespace bands
