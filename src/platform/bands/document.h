#pragma once

#include "platform/bands/font_metrics.h"

#include <QImage>
#include <QPageLayout>
#include <QRgb>
#include <QSizeF>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace bands {

class PageFile;

enum class Align : std::uint8_t { Left, Right, Center };

// Page-number texts are written when a page is drawn, so that they know the final page count.
enum class PageText : std::uint8_t { PageNumber, PageOfPages };

enum class ItemKind : std::uint8_t { Text, PageText, Line, Rect, Image, CheckMark };

// Flags of a text item: the alignment in the low bits, and whether a text wider than its box overflows it
// rather than being cut at its edge.
inline constexpr std::uint8_t kAlignMask = 0x0F;
inline constexpr std::uint8_t kTextOverflows = 0x10;
inline Align alignmentOf(std::uint8_t flags) {
    return Align(flags & kAlignMask);
}
inline bool isClipped(std::uint8_t flags, double textWidth, double boxWidth) {
    return !(flags & kTextOverflows) && textWidth > boxWidth + 0.01;
}

// One drawing instruction of a page, positioned in millimetres from the paper's top-left corner.
// Text: `ref`/`length` locate the characters in the page's texts, `extra` is the text width,
// x/y/w/h the box it is aligned in (and clipped to when wider, unless it may overflow); `flags` holds the
// alignment and kTextOverflows. Line: from (x, y) to (x + w, y + h),
// `extra` the pen width. Rect: `extra` the outline width (0 for none). Image: `ref` the image index.
// CheckMark: `flags` 1 when checked.
struct DisplayItem {
    ItemKind kind;
    std::uint8_t flags;
    std::uint16_t style;
    std::uint32_t ref;
    std::uint32_t length;
    float x, y, w, h;
    float extra;
};

struct Style {
    std::uint16_t font = 0;
    QRgb colour = qRgb(0, 0, 0);
    QRgb fill = qRgba(0, 0, 0, 0);

    auto key() const { return std::tuple(font, colour, fill); }
};

// One page as a display list. The characters of its texts are stored one after another in `texts`; a text
// item's `ref` and `length` locate its own. A page owns its texts, so that it can be written out and
// forgotten without touching the others.
struct DisplayPage {
    std::vector<DisplayItem> items;
    std::u16string texts;

    QStringView text(const DisplayItem& item) const {
        return QStringView(texts.data() + item.ref, qsizetype(item.length));
    }
    // Appends `item`, taken from `from`, with its text copied into this page.
    void append(const DisplayItem& item, const DisplayPage& from);
    // The page as bytes, and back: how a document keeps pages out of memory.
    QByteArray toBytes() const;
    static DisplayPage fromBytes(const QByteArray& bytes);
};

// Receives each page of a document as it is completed: its index (from 0) and its display list.
using PageSink = std::function<void(int index, const DisplayPage& page)>;

// The pages of one run of a report as display lists, with the fonts, styles and images they share.
// Pages are appended while the report is produced; `isComplete` tells when the last one is in.
//
// Where the pages go once made: kept in memory (the default, for short documents), kept compressed in a
// temporary file and read back one at a time (keepPagesInFile, for documents of any length that are
// read again, as on screen), or handed to a sink and forgotten (setPageSink, for output written as the
// pages come).
class Document {
public:
    Document(QSizeF paperMm, QPageLayout::Orientation orientation, QString title);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    QSizeF paperSize() const { return m_paper; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    const QString& title() const { return m_title; }

    std::uint16_t fontId(const FontSpec& fontSpec);
    const FontMetrics& font(std::uint16_t id) const { return *m_fonts[id]; }
    std::size_t fontCount() const { return m_fonts.size(); }
    std::uint16_t styleId(const Style& style);
    const Style& style(std::uint16_t id) const { return m_styles[id]; }
    std::uint32_t imageId(const QImage& image);
    const QImage& image(std::uint32_t id) const { return m_images[id]; }
    std::size_t imageCount() const { return m_images.size(); }

    // Pages from now on are kept compressed in a temporary file; ReportError when it cannot be created.
    void keepPagesInFile();
    // Pages from now on go to `sink` as they are added and are not kept.
    void setPageSink(PageSink sink);

    void addPage(DisplayPage page);
    int pageCount() const { return m_pageCount; }
    // A kept page. The reference stays valid until the next call of page(); ReportError for a page
    // handed to a sink or one that cannot be read back.
    const DisplayPage& page(int index) const;
    bool isComplete() const { return m_complete; }
    void markComplete() { m_complete = true; }

    // What the page-number text of page `index` (from 0) says.
    QString pageText(PageText kind, int index) const;

    std::size_t bytesUsed() const;

private:
    QSizeF m_paper;
    QPageLayout::Orientation m_orientation;
    QString m_title;
    std::vector<std::unique_ptr<FontMetrics>> m_fonts;
    std::vector<Style> m_styles;
    std::map<std::tuple<std::uint16_t, QRgb, QRgb>, std::uint16_t> m_styleIndex;
    std::vector<QImage> m_images;
    std::vector<DisplayPage> m_pages;
    std::unique_ptr<PageFile> m_pageFile;
    PageSink m_sink;
    int m_pageCount = 0;
    bool m_complete = false;
};

} // namespace bands
