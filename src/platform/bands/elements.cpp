#include "platform/bands/elements.h"

#include "platform/bands/field_binder.h"
#include "platform/bands/report_error.h"
#include "platform/bands/units.h"

#include <cmath>

namespace bands {

namespace {

// Appends the lines of one paragraph (no line breaks inside) to `lines`.
void wrapParagraph(QStringView paragraph, const FontMetrics& font, double width, QStringList& lines) {
    QString line;
    double lineWidth = 0;
    const double spaceWidth = font.advance(u' ');
    qsizetype at = 0;
    while (at < paragraph.size()) {
        qsizetype end = paragraph.indexOf(u' ', at);
        if (end < 0)
            end = paragraph.size();
        QStringView word = paragraph.mid(at, end - at);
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
    if (!wordWrap_) {
        lines_ = QStringList{content};
        return 0;
    }
    const FontMetrics& metrics = writer.metrics(font_);
    lineSpacing_ = metrics.lineSpacing();
    lines_ = content.isEmpty() ? QStringList() : wrapText(content, metrics, geometry().width());
    return std::max(0.0, lines_.size() * lineSpacing_ - geometry().height());
}

void TextElement::draw(const PrintContext&, PageWriter& writer, QPointF origin) const {
    const QRectF box = geometry().translated(origin);
    if (!wordWrap_) {
        if (!lines_.isEmpty())
            writer.text(font_, colour_, alignment_, autoSize_, box, lines_.front());
        return;
    }
    for (qsizetype line = 0; line < lines_.size(); ++line) {
        const QRectF lineBox(box.x(), box.y() + line * lineSpacing_, box.width(), lineSpacing_);
        writer.text(font_, colour_, alignment_, false, lineBox, lines_[line]);
    }
}

void DBText::bindFields(FieldBinder& binder) {
    index_ = binder.bind(field_);
}

QString DBText::text(const PrintContext& context) const {
    return formatValue(context.field(index_), displayFormat());
}

void DBCalc::bindFields(FieldBinder& binder) {
    index_ = binder.bind(field_);
}

void DBCalc::accumulate(const PrintContext& context) {
    const QVariant value = context.field(index_);
    if (value.isNull())
        return;
    // A currency amount holds ±922.337.203.685.477,5807; a sum that would pass it is refused rather
    // than printed wrapped round to the other sign.
    const double scaled = value.toDouble() * kScale;
    constexpr double kLimit = 9.2e18;
    if (!(std::fabs(scaled) < kLimit) || __builtin_add_overflow(sum_, std::llround(scaled), &sum_))
        throw ReportError(
            QStringLiteral("A soma %1 do campo %2 passa do maior valor que o relatório totaliza "
                           "(922.337.203.685.477,58); confira os valores do campo ou filtre menos "
                           "registros.")
                .arg(name(), field_));
}

QString DBCalc::text(const PrintContext&) const {
    return formatValue(value(), displayFormat());
}

QString Variable::text(const PrintContext&) const {
    return formatValue(value_, displayFormat());
}

QString SystemVariable::text(const PrintContext& context) const {
    switch (kind_) {
    case Kind::PrintDateTime:
        return context.printDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case Kind::PrintDate:
        return formatDate(context.printDateTime().date());
    case Kind::PageNumber:
    case Kind::PageOfPages:
        break;
    }
    return QString();
}

void SystemVariable::draw(const PrintContext& context, PageWriter& writer, QPointF origin) const {
    switch (kind_) {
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
    const QPointF end = orientation_ == Orientation::Horizontal ? box.topRight() : box.bottomLeft();
    writer.line(box.topLeft(), end, pointsToMm(weight_), colour_);
}

void Shape::draw(const PrintContext&, PageWriter& writer, QPointF origin) const {
    writer.rect(geometry().translated(origin), fill_, outline_, pointsToMm(outlineWeight_));
}

void Image::draw(const PrintContext&, PageWriter& writer, QPointF origin) const {
    writer.image(geometry().translated(origin), picture_);
}

void CheckMark::draw(const PrintContext&, PageWriter& writer, QPointF origin) const {
    writer.checkMark(geometry().translated(origin), checked_, pointsToMm(0.75));
}

} // namespace bands
