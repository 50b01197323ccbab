/*
 * Turns the catalog's text formats and typed titles into Qt fonts, plain lines and laid-out boxes
 * for the PDF pages. pdfFont builds its family list from familiesOf plus FallbackFamily, and
 * plainLinesOfMarkup strips markup only where some appears. PdfText does all its layout once, in
 * its constructor, so callers read height() and naturalWidth() to place the box and then call
 * draw().
 */
#include "pdf/PdfText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <algorithm>

namespace zorbin {

// Each face's own font first: Windows has David, Miriam and Arial; elsewhere the culmus fonts and
// Liberation Sans (Arial's metrics) stand in for them. The other name is the fallback either way.
QStringList familiesOf(PdfFace face)
{
#ifdef Q_OS_WIN
    constexpr bool windowsFontsFirst = true;
#else
    constexpr bool windowsFontsFirst = false;
#endif
    QStringList families;
    switch (face) {
    case PdfFace::David:
        families = {QStringLiteral("David CLM"), QStringLiteral("David")};
        break;
    case PdfFace::Miriam:
        families = {QStringLiteral("Miriam CLM"), QStringLiteral("Miriam")};
        break;
    case PdfFace::Arial:
        families = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
        break;
    }
    // Puts the Windows names first there, so David gives {"David", "David CLM"} rather than
    // {"David CLM", "David"}.
    if (windowsFontsFirst)
        std::reverse(families.begin(), families.end());
    return families;
}

QFont pdfFont(const PdfTextFormat &format)
{
    QFont font;
    font.setFamilies(familiesOf(format.face) << FallbackFamily);
    font.setPointSizeF(std::max(1.0, format.points));
    font.setWeight(format.weight == PdfWeight::Normal ? QFont::Normal : QFont::Bold);
    font.setItalic(format.italic);
    font.setUnderline(format.underline);
    // Outlines at their designed widths: the PDF's glyph widths are the font's own.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QString plainTextOfMarkup(const QString &typed)
{
    return plainLinesOfMarkup(typed).join(QChar::LineSeparator);
}

QStringList plainLinesOfMarkup(const QString &typed)
{
    QString plain = typed;
    // Only what looks like markup goes through the HTML reader, so that plain text keeps its
    // spaces and a lone "<" or "&" as typed.
    static const QRegularExpression markup(QStringLiteral("<[A-Za-z/!]|&(#?[A-Za-z0-9]+);"));
    // A "<" must be followed by a letter, "/" or "!", and an "&" must end in ";". So "a < b & c"
    // stays as typed, while "&amp;" goes through the HTML reader.
    if (markup.match(typed).hasMatch())
        plain = QTextDocumentFragment::fromHtml(typed).toPlainText();
    // Both separators become newlines, so HTML blocks and line breaks split into lines below.
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    plain.replace(QChar::Nbsp, QLatin1Char(' '));
    QStringList lines;
    for (const QString &line : plain.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Lines that are empty once trimmed are dropped, so "a\n\n  b " gives ["a", "b"].
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

Qt::Alignment qtAlignment(PdfAlign align)
{
    switch (align) {
    case PdfAlign::Centre:
        return Qt::AlignHCenter;
    case PdfAlign::Left:
        // AlignAbsolute keeps Left on the page's left even in right-to-left text.
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case PdfAlign::Right:
        break;
    }
    // Right, and any value outside the enum, both end here.
    return Qt::AlignRight | Qt::AlignAbsolute;
}

PdfText::PdfText() = default;
PdfText::PdfText(PdfText &&) noexcept = default;
PdfText &PdfText::operator=(PdfText &&) noexcept = default;
PdfText::~PdfText() = default;

PdfText::PdfText(const QString &text, const QFont &font, QPaintDevice *device, Qt::LayoutDirection direction,
                 PdfAlign align, double width)
{
    // An empty text gets no layout, so isEmpty() is true, both measures stay 0 and draw() does
    // nothing.
    if (text.isEmpty())
        return;
    m_layout = std::make_unique<QTextLayout>(text, font, device);
    QTextOption option(qtAlignment(align));
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Design metrics lay out the unhinted advances that pdfFont asks for.
    option.setUseDesignMetrics(true);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    double y = 0;
    // Lines are stacked, each at the sum of the heights above it. Two lines of 50 units sit at y 0
    // and 50, giving a height of 100.
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        // Widths below 1 unit are raised to 1.
        line.setLineWidth(std::max(width, 1.0));
        line.setPosition(QPointF(0, y));
        y += line.height();
        m_naturalWidth = std::max(m_naturalWidth, line.naturalTextWidth());
    }
    m_layout->endLayout();
    m_height = y;
}

void PdfText::draw(QPainter &painter, const QPointF &topLeft) const
{
    if (m_layout)
        m_layout->draw(&painter, topLeft);
}

double lineHeight(const QFont &font, QPaintDevice *device)
{
    const QFontMetricsF metrics(font, device);
    // This is ascent plus descent, with no leading.
    return metrics.ascent() + metrics.descent();
}

} // namespace zorbin
