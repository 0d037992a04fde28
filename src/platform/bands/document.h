#pragma once

#include "platform/bands/font_metrics.h"

#include <QImage>
#include <QPageLayout>
#include <QRgb>
#include <QSizeF>
#include <QStringView>

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace bands {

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
// Text: `ref`/`length` locate the characters in the document's string pool, `extra` is the text width,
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

// Texts of a document stored once each in stable blocks; a text is found again by its content.
class StringPool {
public:
    struct Ref {
        std::uint32_t offset;
        std::uint32_t length;
    };
    Ref intern(QStringView text);
    QStringView view(std::uint32_t offset, std::uint32_t length) const;
    std::size_t bytesUsed() const;

private:
    static constexpr std::uint32_t kBlockBits = 16;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;

    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::uint32_t m_used = kBlockSize;
    std::unordered_map<std::u16string_view, std::uint32_t> m_index;
};

struct DisplayPage {
    std::vector<DisplayItem> items;
};

// The pages of one run of a report as display lists, with the fonts, styles, texts and images they share.
// Pages are appended while the report is produced; `isComplete` tells when the last one is in.
class Document {
public:
    Document(QSizeF paperMm, QPageLayout::Orientation orientation, QString title);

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
    StringPool& strings() { return m_strings; }
    QStringView text(const DisplayItem& item) const { return m_strings.view(item.ref, item.length); }

    void addPage(DisplayPage page);
    int pageCount() const { return int(m_pages.size()); }
    const DisplayPage& page(int index) const { return m_pages[std::size_t(index)]; }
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
    StringPool m_strings;
    std::vector<DisplayPage> m_pages;
    bool m_complete = false;
};

} // namespace bands
