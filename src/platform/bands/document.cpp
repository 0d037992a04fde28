#include "platform/bands/document.h"

#include "platform/bands/report_error.h"

#include <algorithm>
#include <cstring>

namespace bands {

StringPool::Ref StringPool::intern(QStringView text) {
    const auto length = std::uint32_t(std::min<qsizetype>(text.size(), kBlockSize));
    const std::u16string_view key(reinterpret_cast<const char16_t*>(text.data()), length);
    if (const auto found = index_.find(key); found != index_.end())
        return {found->second, length};
    if (used_ + length > kBlockSize) {
        blocks_.push_back(std::make_unique<char16_t[]>(kBlockSize));
        used_ = 0;
    }
    char16_t* stored = blocks_.back().get() + used_;
    std::memcpy(stored, key.data(), length * sizeof(char16_t));
    const auto offset = std::uint32_t((blocks_.size() - 1) << kBlockBits) | used_;
    used_ += length;
    index_.emplace(std::u16string_view(stored, length), offset);
    return {offset, length};
}

QStringView StringPool::view(std::uint32_t offset, std::uint32_t length) const {
    if (length == 0)
        return {};
    const char16_t* block = blocks_[offset >> kBlockBits].get();
    return QStringView(block + (offset & (kBlockSize - 1)), qsizetype(length));
}

std::size_t StringPool::bytesUsed() const {
    // Blocks plus the lookup table (a node and a bucket per text).
    return blocks_.size() * kBlockSize * sizeof(char16_t) + index_.size() * 48;
}

Document::Document(QSizeF paperMm, QPageLayout::Orientation orientation, QString title)
    : paper_(paperMm), orientation_(orientation), title_(std::move(title)) {}

std::uint16_t Document::fontId(const FontSpec& fontSpec) {
    for (std::size_t id = 0; id < fonts_.size(); ++id) {
        if (fonts_[id]->fontSpec() == fontSpec)
            return std::uint16_t(id);
    }
    if (fonts_.size() >= 0xFFFF)
        throw ReportError(QStringLiteral("Fontes demais no relatório"));
    fonts_.push_back(std::make_unique<FontMetrics>(fontSpec));
    return std::uint16_t(fonts_.size() - 1);
}

std::uint16_t Document::styleId(const Style& style) {
    const auto [found, inserted] = styleIndex_.try_emplace(style.key(), std::uint16_t(styles_.size()));
    if (inserted) {
        if (styles_.size() >= 0xFFFF)
            throw ReportError(QStringLiteral("Estilos demais no relatório"));
        styles_.push_back(style);
    }
    return found->second;
}

std::uint32_t Document::imageId(const QImage& image) {
    const auto found = std::find_if(images_.begin(), images_.end(), [&](const QImage& known) {
        return known.cacheKey() == image.cacheKey();
    });
    if (found != images_.end())
        return std::uint32_t(found - images_.begin());
    images_.push_back(image);
    return std::uint32_t(images_.size() - 1);
}

void Document::addPage(DisplayPage page) {
    page.items.shrink_to_fit();
    pages_.push_back(std::move(page));
}

QString Document::pageText(PageText kind, int index) const {
    const QString number = QString::number(index + 1);
    if (kind == PageText::PageNumber)
        return number;
    const QString count = complete_ ? QString::number(pageCount()) : QStringLiteral("...");
    return QStringLiteral("Página %1 de %2").arg(number, count);
}

std::size_t Document::bytesUsed() const {
    std::size_t bytes = strings_.bytesUsed() + styles_.size() * sizeof(Style);
    for (const DisplayPage& page : pages_)
        bytes += sizeof(DisplayPage) + page.items.capacity() * sizeof(DisplayItem);
    for (const QImage& image : images_)
        bytes += std::size_t(image.sizeInBytes());
    return bytes;
}

} // namespace bands
