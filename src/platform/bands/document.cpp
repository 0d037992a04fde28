/*
 * Keeps the display lists of one report run, together with the fonts, styles and images their
 * items refer to by index. fontId, styleId and imageId hand out small indices and reuse the index
 * of an equal entry. addPage sends each finished page to a sink, to PageFile (compressed pages in
 * a temporary file with a one-page cache) or to an in-memory vector, chosen before the first page.
 * page() reads pages back, and toBytes and fromBytes give the flat form the file stores.
 */
#include "platform/bands/document.h"

#include "platform/bands/report_error.h"

#include <QTemporaryFile>

#include <algorithm>
#include <cstring>

namespace bands {

// Only a text item's characters move: its ref is rewritten to where they land at the end of this
// page's texts, and its length stays. Other items are copied as they are.
void DisplayPage::append(const DisplayItem& item, const DisplayPage& from) {
    DisplayItem& added = items.emplace_back(item);
    if (item.kind == ItemKind::Text) {
        added.ref = std::uint32_t(texts.size());
        texts.append(from.texts, item.ref, item.length);
    }
}

// Layout: an 8-byte item count in the machine's byte order, the items as raw memory, then the
// UTF-16 characters. The text length follows from what is left. With sizeof(DisplayItem) at 32,
// three items and five characters make 8 + 96 + 10 = 114 bytes.
QByteArray DisplayPage::toBytes() const {
    const auto itemBytes = qsizetype(items.size() * sizeof(DisplayItem));
    const auto textBytes = qsizetype(texts.size() * sizeof(char16_t));
    QByteArray bytes(qsizetype(sizeof(quint64)) + itemBytes + textBytes, Qt::Uninitialized);
    const quint64 itemCount = items.size();
    std::memcpy(bytes.data(), &itemCount, sizeof itemCount);
    std::memcpy(bytes.data() + sizeof itemCount, items.data(), std::size_t(itemBytes));
    std::memcpy(bytes.data() + sizeof itemCount + itemBytes, texts.data(), std::size_t(textBytes));
    return bytes;
}

DisplayPage DisplayPage::fromBytes(const QByteArray& bytes) {
    quint64 itemCount = 0;
    // A block too short for the count, a count larger than the remaining bytes can hold, or a text
    // part of odd length each fail with ReportError before anything is copied.
    if (std::size_t(bytes.size()) < sizeof itemCount)
        throw ReportError(QStringLiteral("Página do relatório ilegível"));
    std::memcpy(&itemCount, bytes.constData(), sizeof itemCount);
    const std::size_t rest = std::size_t(bytes.size()) - sizeof itemCount;
    // The count is compared with rest / sizeof(DisplayItem) first, so the multiplication in the
    // second test cannot overflow.
    if (itemCount > rest / sizeof(DisplayItem) || (rest - itemCount * sizeof(DisplayItem)) % sizeof(char16_t))
        throw ReportError(QStringLiteral("Página do relatório ilegível"));
    DisplayPage page;
    page.items.resize(std::size_t(itemCount));
    std::memcpy(page.items.data(), bytes.constData() + sizeof itemCount,
                page.items.size() * sizeof(DisplayItem));
    const std::size_t textBytes = rest - page.items.size() * sizeof(DisplayItem);
    page.texts.resize(textBytes / sizeof(char16_t));
    // The text sits at the tail: the block's size minus its length is the offset right after the
    // items.
    std::memcpy(page.texts.data(), bytes.constData() + bytes.size() - qsizetype(textBytes), textBytes);
    return page;
}

// Pages kept compressed one after another in a temporary file, removed with the document; the page read
// last stays at hand, since a viewer paints the same page many times.
class PageFile {
public:
    // If the temporary file cannot be created, the run stops here with ReportError naming the file
    // and the system's reason.
    PageFile() {
        if (!m_file.open())
            throw ReportError(
                QStringLiteral("Não foi possível criar o arquivo temporário das páginas (%1): %2. "
                               "Verifique o espaço livre na pasta temporária")
                    .arg(m_file.fileName(), m_file.errorString()));
    }

    void append(const DisplayPage& page) {
        // Level 1 favours speed over size. qCompress stores the uncompressed length in front,
        // which qUncompress uses when reading back.
        const QByteArray bytes = qCompress(page.toBytes(), 1);
        // Seeking to m_end is needed because read() moves the file position; without it a page
        // added after a read would overwrite stored pages.
        m_file.seek(m_end);
        if (m_file.write(bytes) != bytes.size())
            throw ReportError(
                QStringLiteral("Não foi possível guardar a página %1 do relatório no arquivo "
                               "temporário %2: %3. Verifique o espaço livre na pasta temporária")
                    .arg(m_offsets.size() + 1)
                    .arg(m_file.fileName(), m_file.errorString()));
        // The offset is recorded only after a full write. The next page's offset is where read()
        // stops reading this one.
        m_offsets.push_back(m_end);
        m_end += bytes.size();
    }

    const DisplayPage& read(int index) {
        // Reading another page overwrites m_cached in place, which is why a reference returned
        // earlier stops showing its page.
        if (index == m_cachedIndex)
            return m_cached;
        const qint64 start = m_offsets[std::size_t(index)];
        // The last page has no following offset, so it ends at m_end.
        const qint64 stop =
            std::size_t(index) + 1 < m_offsets.size() ? m_offsets[std::size_t(index) + 1] : m_end;
        m_file.seek(start);
        const QByteArray bytes = m_file.read(stop - start);
        if (bytes.size() != stop - start)
            throw ReportError(
                QStringLiteral("Não foi possível ler a página %1 do relatório do arquivo temporário "
                               "%2: %3")
                    .arg(index + 1)
                    .arg(m_file.fileName(), m_file.errorString()));
        m_cached = DisplayPage::fromBytes(qUncompress(bytes));
        m_cachedIndex = index;
        return m_cached;
    }

private:
    QTemporaryFile m_file;
    std::vector<qint64> m_offsets;
    qint64 m_end = 0;
    DisplayPage m_cached;
    int m_cachedIndex = -1;
};

Document::Document(QSizeF paperMm, QPageLayout::Orientation orientation, QString title)
    : m_paper(paperMm), m_orientation(orientation), m_title(std::move(title)) {}

Document::~Document() = default;

// A linear search by FontSpec. Ids are positions in m_fonts, and the cap keeps each below 0xFFFF:
// with 65535 fonts already stored, a new one fails.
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
    // try_emplace offers the next free index. When the key is already there nothing is inserted,
    // so styles with the same font, colour and fill share one id.
    const auto [found, inserted] = m_styleIndex.try_emplace(style.key(), std::uint16_t(m_styles.size()));
    if (inserted) {
        if (m_styles.size() >= 0xFFFF)
            throw ReportError(QStringLiteral("Estilos demais no relatório"));
        m_styles.push_back(style);
    }
    return found->second;
}

std::uint32_t Document::imageId(const QImage& image) {
    // Images match by cacheKey, so copies of one QImage share an id, while two separately loaded
    // images get two entries.
    const auto found = std::find_if(m_images.begin(), m_images.end(), [&](const QImage& known) {
        return known.cacheKey() == image.cacheKey();
    });
    if (found != m_images.end())
        return std::uint32_t(found - m_images.begin());
    m_images.push_back(image);
    return std::uint32_t(m_images.size() - 1);
}

// Both switches must come before the first page; otherwise earlier pages would sit in m_pages,
// where page() no longer looks once a file or sink is set.
void Document::keepPagesInFile() {
    if (m_pageCount > 0)
        throw ReportError(QStringLiteral("Páginas do relatório já guardadas na memória"));
    m_pageFile = std::make_unique<PageFile>();
}

void Document::setPageSink(PageSink sink) {
    if (m_pageCount > 0)
        throw ReportError(QStringLiteral("Páginas do relatório já guardadas na memória"));
    m_sink = std::move(sink);
}

void Document::addPage(DisplayPage page) {
    // The count grows even for pages handed to the sink, so pageCount and page numbers stay right
    // though nothing is kept. A sink takes precedence over a file when both are set.
    const int index = m_pageCount++;
    if (m_sink) {
        m_sink(index, page);
        return;
    }
    if (m_pageFile) {
        m_pageFile->append(page);
        return;
    }
    // Spare capacity left from building is released, since kept pages live as long as the document
    // and bytesUsed counts capacity.
    page.items.shrink_to_fit();
    page.texts.shrink_to_fit();
    m_pages.push_back(std::move(page));
}

const DisplayPage& Document::page(int index) const {
    // A page in the file goes through the one-page cache; the in-memory index is not checked
    // against the page count.
    if (m_pageFile)
        return m_pageFile->read(index);
    if (m_sink)
        throw ReportError(QStringLiteral("A página %1 do relatório já foi gravada e não está mais guardada")
                              .arg(index + 1));
    return m_pages[std::size_t(index)];
}

QString Document::pageText(PageText kind, int index) const {
    const QString number = QString::number(index + 1);
    if (kind == PageText::PageNumber)
        return number;
    // Until markComplete, the total shows as "..."; page index 2 of a complete 10-page document
    // gives "Página 3 de 10".
    const QString count = m_complete ? QString::number(pageCount()) : QStringLiteral("...");
    return QStringLiteral("Página %1 de %2").arg(number, count);
}

std::size_t Document::bytesUsed() const {
    // An estimate: styles, the in-memory pages by their capacity, and images. Fonts and pages kept
    // in the file or given to a sink are not counted.
    std::size_t bytes = m_styles.size() * sizeof(Style);
    for (const DisplayPage& page : m_pages)
        bytes += sizeof(DisplayPage) + page.items.capacity() * sizeof(DisplayItem) +
                 page.texts.capacity() * sizeof(char16_t);
    for (const QImage& image : m_images)
        bytes += std::size_t(image.sizeInBytes());
    return bytes;
}

} // namespace bands
