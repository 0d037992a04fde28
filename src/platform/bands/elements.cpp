/*
 * Lays out and draws the printable elements of a band. Before a band prints, prepare turns each
 * text element's content into lines, wrapping it to the element's width when asked, and returns
 * how many millimetres the band must grow. draw then hands those lines, or a line, rectangle,
 * image or check mark, to the PageWriter at the band's origin. Data-bound elements get a field
 * index once from bindFields and read the current row through the PrintContext; DBCalc sums its
 * field as a scaled integer.
 */
#include "platform/bands/elements.h"

#include "platform/bands/field_binder.h"
#include "platform/bands/report_error.h"
#include "platform/bands/units.h"

#include <cmath>

namespace bands {

namespace {

// Appends the lines of one paragraph (no line breaks inside) to `lines`.
void wrapParagraph(QStringView paragraph, const FontMetrics& font, double width, QStringList& lines) {
    // Greedy filling: a word joins the current line while the line, one space and the word fit;
    // otherwise the line is written out and the word starts a new one.
    QString line;
    double lineWidth = 0;
    const double spaceWidth = font.advance(u' ');
    qsizetype at = 0;
    while (at < paragraph.size()) {
        qsizetype end = paragraph.indexOf(u' ', at);
        if (end < 0)
            end = paragraph.size();
        QStringView word = paragraph.mid(at, end - at);
        // Only single blanks split words, so repeated blanks give empty words, which are skipped;
        // several blanks thus print as one.
        at = end + 1;
        if (word.isEmpty())
            continue;
        double wordWidth = font.width(word);
        if (!line.isEmpty() && lineWidth + spaceWidth + wordWidth <= width) {
            line += u' ';
            line += word;
            lineWidth += spaceWidth + wordWidth;
            continue;
        }
        if (!line.isEmpty())
            lines.append(line);
        line.clear();
        lineWidth = 0;
        // A word wider than the line is broken between characters.
        while (wordWidth > width && word.size() > 1) {
            qsizetype fit = 1;
            double fitWidth = font.advance(word[0]);
            while (fit < word.size() && fitWidth + font.advance(word[fit]) <= width)
                fitWidth += font.advance(word[fit++]);
            lines.append(word.left(fit).toString());
            word = word.mid(fit);
            wordWidth = font.width(word);
        }
        line = word.toString();
        lineWidth = wordWidth;
    }
    // The last line is added even when empty, so a blank paragraph between two line breaks still
    // takes a line.
    lines.append(line);
}

} // namespace

QStringList wrapText(const QString& text, const FontMetrics& font, double width) {
    QStringList lines;
    for (QStringView paragraph : QStringView(text).split(u'\n'))
        wrapParagraph(paragraph.endsWith(u'\r') ? paragraph.chopped(1) : paragraph, font, width, lines);
    return lines;
}

double TextElement::prepare(const PrintContext& context, PageWriter& writer) {
    const QString content = text(context);
    if (!m_wordWrap) {
        // Without wrapping the content stays one line, and the band never grows for it.
        m_lines = QStringList{content};
        return 0;
    }
    const FontMetrics& metrics = writer.metrics(m_font);
    m_lineSpacing = metrics.lineSpacing();
    // An empty text gives no lines at all, whereas wrapText would return one empty line, so an
    // empty wrapped element adds no height.
    m_lines = content.isEmpty() ? QStringList() : wrapText(content, metrics, geometry().width());
    // Example: 5 lines at 4 mm spacing in a 12 mm box need 20 − 12 = 8 mm more; a text that fits
    // gives 0.
    return std::max(0.0, m_lines.size() * m_lineSpacing - geometry().height());
}

void TextElement::draw(const PrintContext&, PageWriter& writer, QPointF origin) const {
    const QRectF box = geometry().translated(origin);
    if (!m_wordWrap) {
        if (!m_lines.isEmpty())
            writer.text(m_font, m_colour, m_alignment, m_autoSize, box, m_lines.front());
        return;
    }
    for (qsizetype line = 0; line < m_lines.size(); ++line) {
        // Each wrapped line gets its own box, one line spacing tall, stacked down from the
        // element's top, and is never auto-sized.
        const QRectF lineBox(box.x(), box.y() + line * m_lineSpacing, box.width(), m_lineSpacing);
        writer.text(m_font, m_colour, m_alignment, false, lineBox, m_lines[line]);
    }
}

void DBText::bindFields(FieldBinder& binder) {
    // The field is looked up once when the report is bound; text() then reads the current row by
    // this index.
    m_index = binder.bind(m_field);
}

QString DBText::text(const PrintContext& context) const {
    return formatValue(context.field(m_index), displayFormat());
}

void DBCalc::bindFields(FieldBinder& binder) {
    m_index = binder.bind(m_field);
}

void DBCalc::accumulate(const PrintContext& context) {
    // Null values add nothing to the sum.
    const QVariant value = context.field(m_index);
    if (value.isNull())
        return;
    // A currency amount holds ±922.337.203.685.477,5807; a sum that would pass it is refused rather
    // than printed wrapped round to the other sign.
    const double scaled = value.toDouble() * kScale;
    // The range test comes before llround, whose result is unusable outside the range of long
    // long. A NaN fails the less-than test, so it is refused too.
    constexpr double kLimit = 9.2e18;
    // The sum is kept as a scaled integer so repeated additions collect no floating-point
    // rounding. __builtin_add_overflow reports a sum that passes the integer's range.
    if (!(std::fabs(scaled) < kLimit) || __builtin_add_overflow(m_sum, std::llround(scaled), &m_sum))
        throw ReportError(
            QStringLiteral("A soma %1 do campo %2 passa do maior valor que o relatório totaliza "
                           "(922.337.203.685.477,58); confira os valores do campo ou filtre menos "
                           "registros.")
                .arg(name(), m_field));
}

QString DBCalc::text(const PrintContext&) const {
    return formatValue(value(), displayFormat());
}

QString Variable::text(const PrintContext&) const {
    return formatValue(m_value, displayFormat());
}

QString SystemVariable::text(const PrintContext& context) const {
    switch (m_kind) {
    case Kind::PrintDateTime:
        // A fixed day-first format with seconds; PrintDate goes through formatDate instead.
        return context.printDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case Kind::PrintDate:
        return formatDate(context.printDateTime().date());
    case Kind::PageNumber:
    // The page kinds give no text here: draw writes them as page-text items, filled in when the
    // page is painted and the page count is known.
    case Kind::PageOfPages:
        break;
    }
    return QString();
}

void SystemVariable::draw(const PrintContext& context, PageWriter& writer, QPointF origin) const {
    switch (m_kind) {
    case Kind::PageNumber:
        writer.pageText(font(), colour(), alignment(), autoSize(), geometry().translated(origin),
                        PageText::PageNumber);
        return;
    case Kind::PageOfPages:
        writer.pageText(font(), colour(), alignment(), autoSize(), geometry().translated(origin),
                        PageText::PageOfPages);
        return;
    case Kind::PrintDateTime:
    case Kind::PrintDate:
        break;
    }
    TextElement::draw(context, writer, origin);
}

void Line::draw(const PrintContext&, PageWriter& writer, QPointF origin) const {
    const QRectF box = geometry().translated(origin);
    // A horizontal line runs along the box's top edge and a vertical one down its left edge; the
    // box's other dimension is not used.
    const QPointF end = m_orientation == Orientation::Horizontal ? box.topRight() : box.bottomLeft();
    // The weight is set in points and turned into millimetres, the unit of the display list.
    writer.line(box.topLeft(), end, pointsToMm(m_weight), m_colour);
}

void Shape::draw(const PrintContext&, PageWriter& writer, QPointF origin) const {
    writer.rect(geometry().translated(origin), m_fill, m_outline, pointsToMm(m_outlineWeight));
}

void Image::draw(const PrintContext&, PageWriter& writer, QPointF origin) const {
    writer.image(geometry().translated(origin), m_picture);
}

void CheckMark::draw(const PrintContext&, PageWriter& writer, QPointF origin) const {
    // The check mark is always drawn with a 0.75-point pen.
    writer.checkMark(geometry().translated(origin), m_checked, pointsToMm(0.75));
}

} // namespace bands
