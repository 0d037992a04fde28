/*
 * Writes a finished or still-growing Document as a PDF file, one page at a time, through
 * PdfFileWriter. Output reserves the catalog, page tree, resources and info objects first. Each
 * addPage then writes a page and its content stream at once, while PageContent records in Faces
 * which glyphs each font face uses. "Page N of M" texts whose total is not yet known are set aside
 * and written in finish. Only after that are the font subsets built from the glyphs gathered, the
 * images embedded and the shared objects and cross-reference table written. QSaveFile puts the
 * file in place only on commit.
 */
#include "platform/bands/pdf_writer.h"

#include "platform/bands/document.h"
#include "platform/bands/report_error.h"
#include "platform/bands/units.h"

#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace bands {

namespace {

// --- numbers and bytes ---------------------------------------------------------------------------

void appendLargeNumber(QByteArray& out, double value) {
    // Handles values whose hundredths reach 9e15 in size, which appendNumber cannot hold as an
    // exact integer; the result is rounded to two fixed decimals, trailing zeros and a bare point
    // are stripped, and a failed conversion writes "0".
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::round(value * 100) / 100,
                                      std::chars_format::fixed, 2);
    if (result.ec != std::errc()) {
        out.append('0');
        return;
    }
    const char* end = result.ptr;
    while (end > buffer && end[-1] == '0')
        --end;
    if (end > buffer && end[-1] == '.')
        --end;
    out.append(buffer, end - buffer);
}

// A number with at most two decimals and no trailing zeros ("12.5", "-3", "0"), written from its
// hundredths as an integer: positions and sizes are all the content streams hold besides text.
void appendNumber(QByteArray& out, double value) {
    // Worked case: 12.345 gives 1235 hundredths, so fraction 35 and magnitude 12 give "12.35";
    // 12.5 gives 1250, and the zero units digit of fraction 50 is skipped, giving "12.5"; 0.05
    // gives fraction 5 and magnitude 0, giving "0.05".
    const double hundredths = std::round(value * 100);
    // The negated form also sends values that are not finite to appendLargeNumber instead of the
    // integer conversion.
    if (!(std::fabs(hundredths) < 9e15)) {
        appendLargeNumber(out, value);
        return;
    }
    const bool negative = hundredths < 0;
    auto magnitude = static_cast<unsigned long long>(std::fabs(hundredths));
    char buffer[32];
    char* const end = buffer + sizeof buffer;
    // Digits are written right to left from the end of the buffer, so the integer part's do-while
    // always writes at least one digit ("0" for 0).
    char* at = end;
    const unsigned fraction = unsigned(magnitude % 100);
    magnitude /= 100;
    if (fraction % 10 != 0)
        *--at = char('0' + fraction % 10);
    if (fraction != 0) {
        *--at = char('0' + fraction / 10);
        *--at = '.';
    }
    do {
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--at = '-';
    out.append(at, end - at);
}

QByteArray& operator<<(QByteArray& out, double value) {
    appendNumber(out, value);
    return out;
}

QByteArray& operator<<(QByteArray& out, const char* text) {
    return out.append(text);
}

QByteArray& operator<<(QByteArray& out, const QByteArray& text) {
    return out.append(text);
}

QByteArray& operator<<(QByteArray& out, int value) {
    return out.append(QByteArray::number(value));
}

// Four hexadecimal digits at `out`.
void writeHex16(char* out, unsigned value) {
    // Upper-case digits, masked nibble by nibble; values above 0xFFFF lose their high bits.
    static const char digits[] = "0123456789ABCDEF";
    out[0] = digits[(value >> 12) & 15];
    out[1] = digits[(value >> 8) & 15];
    out[2] = digits[(value >> 4) & 15];
    out[3] = digits[value & 15];
}

void appendHex16(QByteArray& out, unsigned value) {
    char hex[4];
    writeHex16(hex, value);
    out.append(hex, 4);
}

// Compresses the file's streams with one zlib state for the whole file: a state per stream would cost
// more than the compression of a small page.
class Deflater {
public:
    Deflater() {
        if (deflateInit(&m_stream, Z_BEST_SPEED) != Z_OK)
            throw ReportError(QStringLiteral("Falha ao comprimir o PDF"));
    }
    ~Deflater() { deflateEnd(&m_stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    QByteArray compress(const QByteArray& data) {
        // Reset rather than reinitialised, so that one zlib state serves every stream of the file.
        deflateReset(&m_stream);
        // deflateBound gives the largest possible output for this input, so a single Z_FINISH call
        // completes and any result other than Z_STREAM_END is a failure.
        m_buffer.resize(qsizetype(deflateBound(&m_stream, uLong(data.size()))));
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        m_stream.avail_in = uInt(data.size());
        m_stream.next_out = reinterpret_cast<Bytef*>(m_buffer.data());
        m_stream.avail_out = uInt(m_buffer.size());
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
            throw ReportError(QStringLiteral("Falha ao comprimir o PDF"));
        // total_out counts only this stream, because deflateReset has cleared it.
        return QByteArray(m_buffer.constData(), qsizetype(m_stream.total_out));
    }

private:
    z_stream m_stream{};
    QByteArray m_buffer;
};

quint16 read16(const QByteArray& table, int offset) {
    // Reads past the end of the table yield 0 instead of failing, so a missing or short font table
    // reads as zeros.
    return offset + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + offset) : 0;
}

quint32 read32(const QByteArray& table, int offset) {
    return offset + 4 <= table.size() ? qFromBigEndian<quint32>(table.constData() + offset) : 0;
}

// --- fonts ---------------------------------------------------------------------------------------

// The glyphs of one font that the pages use, and what they stand for.
struct FontUse {
    std::map<quint32, char16_t> glyphs;
    std::vector<bool> seen; // by glyph: a quick test before the map

    // The first character a glyph was drawn for is the one it stands for.
    void add(quint32 glyph, char16_t unicode) {
        // A glyph already seen keeps its first character: a later character drawn with the same
        // glyph does not replace the mapping used for text extraction.
        if (glyph < seen.size() && seen[glyph])
            return;
        if (glyph >= seen.size())
            seen.resize(glyph + 1);
        seen[glyph] = true;
        glyphs.emplace(glyph, unicode);
    }
};

// A TrueType font reduced to the glyphs in use (keeping their numbers), ready to embed.
class FontSubset {
public:
    FontSubset(const QRawFont& font, const FontUse& use) : m_font(font) {
        m_head = font.fontTable("head");
        // Offset 18 of the TrueType head table is unitsPerEm; it is kept at least 1 because
        // toThousandths divides by it.
        m_unitsPerEm = std::max<int>(1, read16(m_head, 18));
        const QByteArray hhea = font.fontTable("hhea");
        m_ascent = qint16(read16(hhea, 4));
        m_descent = qint16(read16(hhea, 6));
        collectGlyphs(use);
    }

    // Converts font units to the thousandths of an em that PDF font metrics use, e.g. 1229 units
    // at 2048 per em become 600.
    int toThousandths(int units) const { return units * 1000 / m_unitsPerEm; }
    int ascent() const { return toThousandths(m_ascent); }
    int descent() const { return toThousandths(m_descent); }
    QByteArray boundingBox() const {
        QByteArray box;
        // Offsets 36 to 42 of head are the font's xMin, yMin, xMax and yMax.
        box << "[" << toThousandths(qint16(read16(m_head, 36))) << " "
            << toThousandths(qint16(read16(m_head, 38))) << " " << toThousandths(qint16(read16(m_head, 40)))
            << " " << toThousandths(qint16(read16(m_head, 42))) << "]";
        return box;
    }

    QByteArray fontFile() const {
        QByteArray glyf;
        QByteArray loca;
        // Every glyph number up to the original count keeps a loca entry; an unused glyph gets the
        // same offset as the next one, so it is empty and the kept glyphs keep their numbers.
        for (int glyph = 0; glyph < m_glyphCount; ++glyph) {
            appendOffset(loca, quint32(glyf.size()));
            if (m_used.count(quint32(glyph))) {
                glyf.append(glyphData(glyph));
                // Each glyph's data is padded to four bytes, so every offset in the rebuilt loca
                // stays aligned.
                while (glyf.size() % 4)
                    glyf.append('\0');
            }
        }
        appendOffset(loca, quint32(glyf.size()));
        QByteArray head = m_head;
        if (head.size() >= 54) {
            qToBigEndian<quint32>(0, head.data() + 8);  // checksum adjustment: not recomputed
            // Offset 50 is indexToLocFormat: the rebuilt loca always uses 32-bit offsets, so head
            // must say so.
            qToBigEndian<quint16>(1, head.data() + 50); // long offsets in loca
        }
        std::map<QByteArray, QByteArray> tables{{"glyf", glyf}, {"head", head}, {"loca", loca}};
        // Only these tables are copied; any that the font lacks is left out.
        for (const char* tag : {"cvt ", "fpgm", "hhea", "hmtx", "maxp", "prep"}) {
            const QByteArray table = m_font.fontTable(tag);
            if (!table.isEmpty())
                tables.emplace(tag, table);
        }
        return assemble(tables);
    }

private:
    static void appendOffset(QByteArray& loca, quint32 offset) {
        char bytes[4];
        qToBigEndian(offset, bytes);
        loca.append(bytes, 4);
    }

    void collectGlyphs(const FontUse& use) {
        m_glyf = m_font.fontTable("glyf");
        m_loca = m_font.fontTable("loca");
        // With short offsets (format 0) loca stores half the byte offset, which glyphData doubles.
        m_longLoca = read16(m_head, 50) == 1;
        m_glyphCount = read16(m_font.fontTable("maxp"), 4);
        // Glyph 0 is always kept, along with every glyph the pages drew.
        std::vector<quint32> pending{0};
        for (const auto& entry : use.glyphs)
            pending.push_back(entry.first);
        while (!pending.empty()) {
            const quint32 glyph = pending.back();
            pending.pop_back();
            // Glyph numbers outside the font are dropped, and the insert test keeps a glyph that
            // is reached twice, or through a cycle of composites, from being processed again.
            if (glyph >= quint32(m_glyphCount) || !m_used.insert(glyph).second)
                continue;
            addComponents(glyphData(int(glyph)), pending);
        }
    }

    QByteArray glyphData(int glyph) const {
        const quint32 start = m_longLoca ? read32(m_loca, glyph * 4) : read16(m_loca, glyph * 2) * 2u;
        const quint32 end = m_longLoca ? read32(m_loca, glyph * 4 + 4) : read16(m_loca, glyph * 2 + 2) * 2u;
        // An empty glyph (end equal to start) or offsets beyond glyf yield no data, and such a
        // glyph contributes nothing to the subset.
        if (end <= start || end > quint32(m_glyf.size()))
            return QByteArray();
        return m_glyf.mid(qsizetype(start), qsizetype(end - start));
    }

    // A composite glyph draws other glyphs: they go into the subset too.
    static void addComponents(const QByteArray& data, std::vector<quint32>& pending) {
        // A negative contour count in the glyph header marks a composite; its component records
        // start after the 10-byte header.
        if (data.size() < 10 || qint16(read16(data, 0)) >= 0)
            return;
        int at = 10;
        for (;;) {
            const quint16 flags = read16(data, at);
            // Each record is flags and a component glyph number, then two arguments of one or two
            // bytes each (flag 0x0001), then a transform of 0, 2, 4 or 8 bytes chosen by the
            // remaining flags.
            pending.push_back(read16(data, at + 2));
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            // Bit 0x0020 says another component follows; the size test stops at the end of the
            // data.
            if (!(flags & 0x0020) || at >= data.size())
                return;
        }
    }

    static QByteArray assemble(const std::map<QByteArray, QByteArray>& tables) {
        const int count = int(tables.size());
        int power = 1;
        int log = 0;
        // Finds the largest power of two not above the table count, e.g. 9 tables give 8 and log
        // 3, so the header holds 128, 3 and 144 - 128 = 16.
        while (power * 2 <= count) {
            power *= 2;
            ++log;
        }
        QByteArray file(12 + 16 * count, '\0');
        qToBigEndian<quint32>(0x00010000, file.data());
        qToBigEndian<quint16>(quint16(count), file.data() + 4);
        qToBigEndian<quint16>(quint16(power * 16), file.data() + 6);
        qToBigEndian<quint16>(quint16(log), file.data() + 8);
        qToBigEndian<quint16>(quint16(count * 16 - power * 16), file.data() + 10);
        int record = 12;
        // The std::map orders tables by tag, as the table directory requires, and each checksum
        // sums the padded table as big-endian 32-bit words.
        for (const auto& [tag, data] : tables) {
            QByteArray padded = data;
            while (padded.size() % 4)
                padded.append('\0');
            quint32 checksum = 0;
            for (int at = 0; at < padded.size(); at += 4)
                checksum += qFromBigEndian<quint32>(padded.constData() + at);
            std::memcpy(file.data() + record, tag.constData(), 4);
            qToBigEndian<quint32>(checksum, file.data() + record + 4);
            // Each table starts where the file currently ends, and its recorded length is the
            // unpadded size.
            qToBigEndian<quint32>(quint32(file.size()), file.data() + record + 8);
            qToBigEndian<quint32>(quint32(data.size()), file.data() + record + 12);
            file.append(padded);
            record += 16;
        }
        return file;
    }

    QRawFont m_font;
    QByteArray m_head;
    QByteArray m_glyf;
    QByteArray m_loca;
    bool m_longLoca = false;
    int m_glyphCount = 0;
    int m_unitsPerEm = 1000;
    int m_ascent = 0;
    int m_descent = 0;
    std::set<quint32> m_used;
};

// --- the file ------------------------------------------------------------------------------------

class PdfFile {
public:
    explicit PdfFile(QSaveFile& file) : m_file(file) { write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"); }

    // Object ids start at 1, and the offset stays -1 until object() writes that id, so ids can be
    // handed out and referenced before their objects exist.
    int reserve() {
        m_offsets.push_back(-1);
        return int(m_offsets.size());
    }
    void object(int id, const QByteArray& body) {
        // The offset is taken before the write, so the cross-reference entry points at the "N 0
        // obj" line.
        m_offsets[std::size_t(id - 1)] = m_written;
        QByteArray text;
        text << id << " 0 obj\n" << body << "\nendobj\n";
        write(text);
    }
    void stream(int id, QByteArray dictionary, const QByteArray& data, bool compress) {
        const QByteArray content = compress ? m_deflater.compress(data) : data;
        // /Length is the stored length, i.e. the compressed size when compressed.
        dictionary << " /Length " << int(content.size());
        if (compress)
            dictionary << " /Filter /FlateDecode";
        object(id, "<<" + dictionary + " >>\nstream\n" + content + "\nendstream");
    }
    void finish(int catalog, int info) {
        const qint64 xref = m_written;
        QByteArray table;
        // Entry 0 is the free head of the list, so the table covers one more id than was reserved.
        table << "xref\n0 " << int(m_offsets.size() + 1) << "\n0000000000 65535 f \n";
        for (qint64 offset : m_offsets)
            table << QByteArray::number(offset).rightJustified(10, '0') << " 00000 n \n";
        table << "trailer\n<< /Size " << int(m_offsets.size() + 1) << " /Root " << catalog << " 0 R /Info "
              << info << " 0 R >>\nstartxref\n"
              << QByteArray::number(xref) << "\n%%EOF\n";
        write(table);
    }

private:
    void write(const QByteArray& bytes) {
        // A write may stop short without a cause (on a full disk, at its last free byte): the rest is
        // written again, and that attempt fails with the cause.
        for (qint64 done = 0; done < bytes.size();) {
            const qint64 count = m_file.write(bytes.constData() + done, bytes.size() - done);
            if (count <= 0)
                throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                      .arg(m_file.fileName(), m_file.errorString()));
            done += count;
        }
        // m_written is the offset of the next object, and object() and finish() rely on it.
        m_written += bytes.size();
    }

    QSaveFile& m_file;
    Deflater m_deflater;
    std::vector<qint64> m_offsets;
    qint64 m_written = 0;
};

QByteArray textString(const QString& text) {
    // Writes the text as a hexadecimal UTF-16 string preceded by the byte-order mark, so any
    // Unicode title can be stored.
    QByteArray hex = "<FEFF";
    for (QChar c : text)
        appendHex16(hex, c.unicode());
    return hex + ">";
}

QByteArray colour(QRgb rgb, const char* op) {
    QByteArray out;
    // Each channel becomes a fraction with at most two decimals, e.g. 128 gives 0.5; the operator
    // picks fill (rg) or stroke (RG).
    out << qRed(rgb) / 255.0 << " " << qGreen(rgb) / 255.0 << " " << qBlue(rgb) / 255.0 << " " << op << "\n";
    return out;
}

// The document's fonts by face: sizes of one face share one embedded font. Fonts join as the pages
// bring them in.
class Faces {
public:
    explicit Faces(const Document& document) : m_document(document) {}

    int faceOf(std::uint16_t fontId) {
        // Font ids are classified in order up to the one asked for, so m_faceOf stays indexed by
        // font id; e.g. fonts 0 Arial 10, 1 Arial 12 bold and 2 Arial 12 get faces 0, 1 and 0.
        while (m_faceOf.size() <= fontId) {
            const FontSpec& fontSpec = m_document.font(std::uint16_t(m_faceOf.size())).fontSpec();
            const auto key = std::tuple(fontSpec.family, fontSpec.bold, fontSpec.italic);
            const auto [found, added] = m_index.try_emplace(key, int(m_representative.size()));
            if (added) {
                // The first font id of a face stands for it when the subset and metrics are
                // written.
                m_representative.push_back(std::uint16_t(m_faceOf.size()));
                m_uses.emplace_back();
            }
            m_faceOf.push_back(found->second);
        }
        return m_faceOf[fontId];
    }
    FontUse& use(std::uint16_t fontId) { return m_uses[std::size_t(faceOf(fontId))]; }
    std::size_t count() const { return m_representative.size(); }
    const FontMetrics& font(std::size_t face) const { return m_document.font(m_representative[face]); }
    const FontUse& faceUse(std::size_t face) const { return m_uses[face]; }

private:
    const Document& m_document;
    std::map<std::tuple<QString, bool, bool>, int> m_index;
    std::vector<std::uint16_t> m_representative;
    std::vector<int> m_faceOf;
    std::vector<FontUse> m_uses;
};

// Writes the content of one page, in points from the bottom-left corner. While the page count is not
// known, "Página N de M" texts are left out and kept in `countedLater` for a content stream of their own.
class PageContent {
public:
    PageContent(const Document& document, const DisplayPage& page, int pageIndex, Faces& faces,
                bool countKnown)
        : m_document(document), m_display(page), m_page(pageIndex), m_faces(faces), m_countKnown(countKnown),
          m_height(mmToPoints(document.paperSize().height())) {}

    QByteArray build() {
        const auto& items = m_display.items;
        // Shapes are written first and all text after, so text lies over lines, rectangles and
        // images on the same page.
        for (const DisplayItem& item : items) {
            if (item.kind != ItemKind::Text && item.kind != ItemKind::PageText)
                graphic(item);
        }
        m_out << "BT\n";
        for (const DisplayItem& item : items) {
            if (item.kind == ItemKind::Text)
                text(item, m_display.text(item), item.extra, false);
            else if (item.kind == ItemKind::PageText && needsCount(item))
                countedLater.items.push_back(item);
            else if (item.kind == ItemKind::PageText)
                pageText(item);
        }
        m_out << "ET\n";
        // Clipped texts come after the main text object, each in its own saved graphics state.
        m_out += m_clipped;
        return m_out;
    }

    DisplayPage countedLater;

private:
    bool needsCount(const DisplayItem& item) const {
        // Only "page of pages" texts wait for the count; other page texts are written now.
        return PageText(item.ref) == PageText::PageOfPages && !m_countKnown;
    }

    double x(double mm) const { return mmToPoints(mm); }
    // PDF measures y upwards from the bottom of the page, so millimetres from the top are
    // subtracted from the paper height.
    double y(double mm) const { return m_height - mmToPoints(mm); }

    void pageText(const DisplayItem& item) {
        const QString content = m_document.pageText(PageText(item.ref), m_page);
        const FontMetrics& font = m_document.font(m_document.style(item.style).font);
        text(item, content, font.width(content), false);
    }

    void text(const DisplayItem& item, QStringView content, double width, bool insideClip) {
        // Whether the text must be clipped is decided by isClipped from the flags, the text's
        // width and the box's width; the recursive call sets insideClip so that it draws the text
        // instead of clipping again.
        if (isClipped(item.flags, width, item.w) && !insideClip) {
            // Wider than its box: drawn apart, clipped to the box.
            const Style& style = m_document.style(item.style);
            // The clip box is at least one line high, so that a box lower than the font still
            // shows the text.
            const double lineHeight = std::max<double>(item.h, m_document.font(style.font).lineSpacing());
            QByteArray saved = std::move(m_out);
            m_out = QByteArray();
            m_out << "q " << x(item.x) << " " << y(item.y + lineHeight) << " " << mmToPoints(item.w) << " "
                  << mmToPoints(lineHeight) << " re W n\nBT\n";
            // Font and colour set inside q/Q are lost at Q, so the state is forgotten both before
            // and after, and the next text writes them again.
            m_currentFont = -1;
            m_currentColour = 0xFFFFFFFF;
            text(item, content, width, true);
            m_out << "ET\nQ\n";
            m_clipped += m_out;
            m_out = std::move(saved);
            m_currentFont = -1;
            m_currentColour = 0xFFFFFFFF;
            return;
        }
        const Style& style = m_document.style(item.style);
        const FontMetrics& font = m_document.font(style.font);
        if (style.font != m_currentFont) {
            // The resource name is the face number, so sizes of one face share one embedded font,
            // with the size given by Tf.
            m_out << "/F" << m_faces.faceOf(style.font) << " " << font.fontSpec().pointSize << " Tf\n";
            m_currentFont = style.font;
        }
        if (style.colour != m_currentColour) {
            m_out += colour(style.colour, "rg");
            m_currentColour = style.colour;
        }
        double start = item.x;
        // Right and centre alignment use the measured width, e.g. a 30 mm text in a 50 mm box
        // centred starts 10 mm in.
        if (alignmentOf(item.flags) == Align::Right)
            start = item.x + item.w - width;
        else if (alignmentOf(item.flags) == Align::Center)
            start = item.x + (item.w - width) / 2;
        // Tm sets the whole text matrix, so each text is placed absolutely; the baseline is the
        // box top moved down by the font's ascent.
        m_out << "1 0 0 1 " << x(start) << " " << y(item.y + font.ascent()) << " Tm <";
        FontUse& use = m_faces.use(style.font);
        // The glyph numbers in hexadecimal, gathered first and appended at once.
        m_hex.resize(content.size() * 4);
        char* at = m_hex.data();
        for (QChar c : content) {
            const quint32 glyph = font.glyph(c);
            use.add(glyph, c.unicode());
            // With Identity-H encoding and an identity CIDToGIDMap, each 2-byte code is the glyph
            // number itself, which is why the subset keeps the original glyph numbers.
            writeHex16(at, glyph);
            at += 4;
        }
        m_out += m_hex;
        m_out << "> Tj\n";
    }

    void graphic(const DisplayItem& item) {
        const Style& style = m_document.style(item.style);
        switch (item.kind) {
        case ItemKind::Line:
            m_out += colour(style.colour, "RG");
            m_out << mmToPoints(item.extra) << " w " << x(item.x) << " " << y(item.y) << " m "
                  << x(item.x + item.w) << " " << y(item.y + item.h) << " l S\n";
            break;
        case ItemKind::Rect:
            // A fully transparent fill is not drawn, and an outline is drawn only for a positive
            // width.
            if (qAlpha(style.fill) != 0) {
                m_out += colour(style.fill, "rg");
                rectangle(item);
                m_out << " f\n";
            }
            if (item.extra > 0) {
                m_out += colour(style.colour, "RG");
                m_out << mmToPoints(item.extra) << " w ";
                rectangle(item);
                m_out << " S\n";
            }
            break;
        case ItemKind::Image:
            m_out << "q " << mmToPoints(item.w) << " 0 0 " << mmToPoints(item.h) << " " << x(item.x) << " "
                  << y(item.y + item.h) << " cm /Im" << int(item.ref) << " Do Q\n";
            break;
        case ItemKind::CheckMark:
            m_out << "0 0 0 RG " << mmToPoints(item.extra) << " w ";
            rectangle(item);
            m_out << " S\n";
            // A checked box gets both diagonals drawn over its outline.
            if (item.flags != 0) {
                m_out << x(item.x) << " " << y(item.y) << " m " << x(item.x + item.w) << " "
                      << y(item.y + item.h) << " l " << x(item.x + item.w) << " " << y(item.y) << " m "
                      << x(item.x) << " " << y(item.y + item.h) << " l S\n";
            }
            break;
        case ItemKind::Text:
        case ItemKind::PageText:
            break;
        }
    }

    void rectangle(const DisplayItem& item) {
        m_out << x(item.x) << " " << y(item.y + item.h) << " " << mmToPoints(item.w) << " "
              << mmToPoints(item.h) << " re";
    }

    const Document& m_document;
    const DisplayPage& m_display;
    int m_page;
    Faces& m_faces;
    bool m_countKnown;
    double m_height;
    QByteArray m_out;
    QByteArray m_clipped;
    QByteArray m_hex;
    int m_currentFont = -1;
    QRgb m_currentColour = 0xFFFFFFFF;
};

QByteArray fontName(const FontMetrics& font, int index) {
    QByteArray name = font.rawFont().familyName().toLatin1().replace(' ', "");
    const FontSpec& fontSpec = font.fontSpec();
    if (fontSpec.bold || fontSpec.italic)
        name += QByteArray("-") + (fontSpec.bold ? "Bold" : "") + (fontSpec.italic ? "Italic" : "");
    // A subset carries a six-letter tag of its own before its name.
    QByteArray tag = "VARNO";
    // The letter varies with the face number, so faces whose names match still get different
    // subset names, as long as there are at most 26 faces.
    tag.append(char('A' + index % 26));
    return tag + "+" + name;
}

QByteArray toUnicodeMap(const FontUse& use) {
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto entry = use.glyphs.begin();
    while (entry != use.glyphs.end()) {
        // Mappings go in blocks of at most 100 entries, e.g. 250 glyphs give blocks of 100, 100
        // and 50.
        const int block =
            int(std::min<std::size_t>(100, std::size_t(std::distance(entry, use.glyphs.end()))));
        map << block << " beginbfchar\n";
        for (int n = 0; n < block; ++n, ++entry) {
            map << "<";
            appendHex16(map, entry->first);
            map << "> <";
            appendHex16(map, entry->second);
            map << ">\n";
        }
        map << "endbfchar\n";
    }
    map << "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

void writeFont(PdfFile& pdf, int firstId, const FontMetrics& font, const FontUse& use, int index) {
    const FontSubset subset(font.rawFont(), use);
    const QByteArray name = fontName(font, index);
    // Uses the five ids reserved together in finish: the font, its descendant, the descriptor, the
    // font file and the Unicode map.
    const int type0 = firstId, cid = firstId + 1, descriptor = firstId + 2, file = firstId + 3,
              unicode = firstId + 4;
    QByteArray widths = "[";
    for (const auto& entry : use.glyphs)
        widths << int(entry.first) << " [" << font.advanceUnits(entry.first) * 1000 / font.unitsPerEm()
               << "] ";
    widths << "]";
    pdf.object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                          " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cid) +
                          " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R >>");
    pdf.object(
        cid,
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
            QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 0 /W " + widths + " >>");
    QByteArray description;
    description << "<< /Type /FontDescriptor /FontName /" << name << " /Flags "
                << (font.fontSpec().italic ? 96 : 32) << " /FontBBox " << subset.boundingBox()
                << " /ItalicAngle " << (font.fontSpec().italic ? -12 : 0) << " /Ascent " << subset.ascent()
                << " /Descent " << subset.descent() << " /CapHeight " << subset.ascent() << " /StemV "
                << (font.fontSpec().bold ? 120 : 80) << " /FontFile2 " << file << " 0 R >>";
    pdf.object(descriptor, description);
    const QByteArray fontFile = subset.fontFile();
    // /Length1 is the size of the font file before compression.
    pdf.stream(file, " /Length1 " + QByteArray::number(fontFile.size()), fontFile, true);
    pdf.stream(unicode, QByteArray(), toUnicodeMap(use), true);
}

void writeImage(PdfFile& pdf, int id, const QImage& image) {
    // Transparency is flattened onto white, because the image is written as plain RGB without a
    // mask.
    QImage flat(image.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    QByteArray pixels;
    pixels.reserve(qsizetype(flat.width()) * flat.height() * 3);
    for (int row = 0; row < flat.height(); ++row)
        pixels.append(reinterpret_cast<const char*>(flat.constScanLine(row)), qsizetype(flat.width()) * 3);
    QByteArray dictionary;
    dictionary << " /Type /XObject /Subtype /Image /Width " << flat.width() << " /Height " << flat.height()
               << " /ColorSpace /DeviceRGB /BitsPerComponent 8";
    pdf.stream(id, dictionary, pixels, true);
}

} // namespace

class PdfFileWriter::Output {
public:
    Output(const Document& document, const QString& fileName)
        : m_document(document), m_file(fileName), m_faces(document) {
        if (fileName.isEmpty())
            throw ReportError(QStringLiteral("Nome do arquivo PDF não informado"));
        // Unbuffered: Qt's buffer, flushed on a full disk, reports "Unknown error", and its last flush in
        // commit() can fail unnoticed and put a truncated file in place of the earlier one. PdfFile writes
        // whole objects, so each write is a sizeable block anyway.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                  .arg(fileName, m_file.errorString()));
        m_pdf.emplace(m_file);
        // These four ids are reserved first, so every page can refer to the page tree and the
        // shared resources before they are written in finish.
        m_catalog = m_pdf->reserve();
        m_pages = m_pdf->reserve();
        m_resources = m_pdf->reserve();
        m_info = m_pdf->reserve();
        const QSizeF paper = document.paperSize();
        m_mediaBox << "[0 0 " << mmToPoints(paper.width()) << " " << mmToPoints(paper.height()) << "]";
    }

    void addPage(int index, const DisplayPage& page) {
        // Pages must arrive in order, starting at 0, because the page tree lists them in the order
        // they were added.
        if (index != m_pageCount)
            throw ReportError(QStringLiteral("Página %1 do PDF fora de ordem (esperada a página %2)")
                                  .arg(index + 1)
                                  .arg(m_pageCount + 1));
        // A document that is still growing has no final page count, so its "page of pages" texts
        // are deferred.
        PageContent content(m_document, page, index, m_faces, m_document.isComplete());
        const int pageId = m_pdf->reserve(), contentId = m_pdf->reserve();
        m_pdf->stream(contentId, QByteArray(), content.build(), true);
        QByteArray contents = QByteArray::number(contentId) + " 0 R";
        if (!content.countedLater.items.empty()) {
            const int laterId = m_pdf->reserve();
            // A page with deferred texts draws two content streams in sequence, joined through a
            // Contents array.
            contents = "[" + contents + " " + QByteArray::number(laterId) + " 0 R]";
            m_counted.push_back({index, laterId, std::move(content.countedLater)});
        }
        m_pdf->object(pageId, "<< /Type /Page /Parent " + QByteArray::number(m_pages) + " 0 R /MediaBox " +
                                  m_mediaBox + " /Resources " + QByteArray::number(m_resources) +
                                  " 0 R /Contents " + contents + " >>");
        m_kids << pageId << " 0 R ";
        ++m_pageCount;
    }

    void finish() {
        // The deferred texts are built here, before the fonts, because building them adds their
        // glyphs to the faces' uses.
        for (const CountedLater& later : m_counted)
            m_pdf->stream(later.id, QByteArray(),
                          PageContent(m_document, later.texts, later.page, m_faces, true).build(), true);
        QByteArray fontResources;
        for (std::size_t face = 0; face < m_faces.count(); ++face) {
            const int firstId = m_pdf->reserve();
            // Each face takes five consecutive ids, matching the objects writeFont creates.
            for (int more = 0; more < 4; ++more)
                m_pdf->reserve();
            writeFont(*m_pdf, firstId, m_faces.font(face), m_faces.faceUse(face), int(face));
            fontResources << "/F" << int(face) << " " << firstId << " 0 R ";
        }
        QByteArray imageResources;
        // The image resources are named by image index, matching the `ref` of the image items
        // drawn in the pages.
        for (std::size_t image = 0; image < m_document.imageCount(); ++image) {
            const int imageId = m_pdf->reserve();
            writeImage(*m_pdf, imageId, m_document.image(std::uint32_t(image)));
            imageResources << "/Im" << int(image) << " " << imageId << " 0 R ";
        }
        m_pdf->object(m_resources, "<< /ProcSet [/PDF /Text /ImageC] /Font << " + fontResources +
                                       ">> /XObject << " + imageResources + ">> >>");
        m_pdf->object(m_pages, "<< /Type /Pages /Kids [" + m_kids + "] /Count " +
                                   QByteArray::number(m_pageCount) + " >>");
        m_pdf->object(m_catalog, "<< /Type /Catalog /Pages " + QByteArray::number(m_pages) + " 0 R >>");
        m_pdf->object(m_info, "<< /Title " + textString(m_document.title()) + " /Creator " +
                                  textString("Varno") + " /Producer " + textString("Varno") + " >>");
        m_pdf->finish(m_catalog, m_info);
        // Only commit replaces the target file; when an exception stops the run earlier, the
        // QSaveFile is not committed and the existing file stays as it was.
        if (!m_file.commit())
            throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                  .arg(m_file.fileName(), m_file.errorString()));
    }

private:
    // The "Página N de M" texts of a page, written once M is known.
    struct CountedLater {
        int page;
        int id;
        DisplayPage texts;
    };

    const Document& m_document;
    QSaveFile m_file;
    std::optional<PdfFile> m_pdf;
    Faces m_faces;
    int m_catalog = 0, m_pages = 0, m_resources = 0, m_info = 0;
    QByteArray m_mediaBox;
    QByteArray m_kids;
    int m_pageCount = 0;
    std::vector<CountedLater> m_counted;
};

PdfFileWriter::PdfFileWriter(const Document& document, const QString& fileName)
    : m_output(std::make_unique<Output>(document, fileName)) {}

PdfFileWriter::~PdfFileWriter() = default;

void PdfFileWriter::addPage(int index, const DisplayPage& page) {
    m_output->addPage(index, page);
}

void PdfFileWriter::finish() {
    m_output->finish();
}

// Writes a whole document in one call, its pages in order.
void writePdfFile(const Document& document, const QString& fileName) {
    PdfFileWriter writer(document, fileName);
    for (int page = 0; page < document.pageCount(); ++page)
        writer.addPage(page, document.page(page));
    writer.finish();
}

} // namespace bands
