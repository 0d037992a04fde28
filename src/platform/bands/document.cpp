#include "platform/bands/document.h"

#include "platform/bands/report_error.h"

#include <algorithm>
#include <cstring>

namespace bands {

StringPool::Ref StringPool::intern(QStringView text) {
    const auto length = std::uint32_t(std::min<qsizetype>(text.size(), kBlockSize));
    const std::u16string_view key(reinterpret_cast<const char16_t*>(text.data()), length);
    if (const auto found = m_index.find(key); found != m_index.end())
        return {found->second, length};
    if (m_used + length > kBlockSize) {
        m_blocks.push_back(std::make_unique<char16_t[]>(kBlockSize));
        m_used = 0;
    }
    char16_t* stored = m_blocks.back().get() + m_used;
    std::memcpy(stored, key.data(), length * sizeof(char16_t));
    const auto offset = std::uint32_t((m_blocks.size() - 1) << kBlockBits) | m_used;
    m_used += length;
    m_index.emplace(std::u16string_view(stored, length), offset);
    return {offset, length};
}

QStringView StringPool::view(std::uint32_t offset, std::uint32_t length) const {
    if (length == 0)
        return {};
    const char16_t* block = m_blocks[offset >> kBlockBits].get();
    return QStringView(block + (offset & (kBlockSize - 1)), qsizetype(length));
}

std::size_t StringPool::bytesUsed() const {
    // Blocks plus the lookup table (a node and a bucket per text).
    return m_blocks.size() * kBlockSize * sizeof(char16_t) + m_index.size() * 48;
}

Document::Document(QSizeF paperMm, QPageLayout::Orientation orientation, QString title)
    : m_paper(paperMm), m_orientation(orientation), m_title(std::move(title)) {}

std::uint16_t Document::fontId(const FontSpec& fontSpec) {
    for (std::size_t id = 0; id < m_fonts.size(); ++id) {
        if (m_fonts[id]->fontSpec() == fontSpec)
            return std::uint16_t(id);
    }
    if (m_fonts.size() >= 0xFFFF)
        throw ReportError(QStringLiteral("Fontes demais no relatório"));
    m_fonts.push_back(std::make_unique<FontMetrics>(fontSpec));
    return std::uint16_t(m_fonts.size() - 1);
}

std::uint16_t Document::styleId(const Style& style) {
    const auto [found, inserted] = m_styleIndex.try_emplace(style.key(), std::uint16_t(m_styles.size()));
    if (inserted) {
        if (m_styles.size() >= 0xFFFF)
            throw ReportError(QStringLiteral("Estilos demais no relatório"));
        m_styles.push_back(style);
    }
    return found->second;
}

std::uint32_t Document::imageId(const QImage& image) {
    const auto found = std::find_if(m_images.begin(), m_images.end(), [&](const QImage& known) {
        return known.cacheKey() == image.cacheKey();
    });
    if (found != m_images.end())
        return std::uint32_t(found - m_images.begin());
    m_images.push_back(image);
    return std::uint32_t(m_images.size() - 1);
}

void Document::addPage(DisplayPage page) {
    page.items.shrink_to_fit();
    m_pages.push_back(std::move(page));
}

QString Document::pageText(PageText kind, int index) const {
    const QString number = QString::number(index + 1);
    if (kind == PageText::PageNumber)
        return number;
    const QString count = m_complete ? QString::number(pageCount()) : QStringLiteral("...");
    return QStringLiteral("Página %1 de %2").arg(number, count);
}

std::size_t Document::bytesUsed() const {
    std::size_t bytes = m_strings.bytesUsed() + m_styles.size() * sizeof(Style);
    for (const DisplayPage& page : m_pages)
        bytes += sizeof(DisplayPage) + page.items.capacity() * sizeof(DisplayItem);
    for (const QImage& image : m_images)
        bytes += std::size_t(image.sizeInBytes());
    return bytes;
}

} // namespace bands
