/*
 * Builds the group box where a card's cell lines are edited: a palette of catalog fields, a
 * caption box and a slot for each line, and one format row below them. Dragging a palette entry
 * onto a slot assigns that field to the line, and dragging a slot onto the palette empties it;
 * both go through CellLineEditing and then redraw the line. Clicking a slot selects it and loads
 * its format into the row, and the apply button writes the row back into the selected line. The
 * lines are held by reference, the caption boxes are registered with the binder, and a custom
 * binder step redraws every line.
 */
#include "card/CellLineEditor.h"

#include "card/CellLineEditing.h"
#include "card/SettingsBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorbin {
namespace {

QComboBox *fixedList(const QString &name, const QString &what, const QStringList &entries, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setPlaceholderText(what);
    list->setToolTip(what);
    list->setAccessibleName(what);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->addItems(entries);
    list->setCurrentIndex(-1); // no entry until a line is selected
    return list;
}

QCheckBox *styleBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Maps the tri-state box to the stored style value: checked gives 1, partially checked 2 and
// unchecked 0; setCheckValue is its inverse.
int checkValue(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

// An index of -1 clears the list back to its placeholder, and any other out-of-range index leaves
// the current entry in place.
void setListIndex(QComboBox *list, int index)
{
    if (index >= -1 && index < list->count())
        list->setCurrentIndex(index);
}

// A value other than 0, 1 or 2 leaves the box in its previous state.
void setCheckValue(QCheckBox *box, int value)
{
    if (value == 0 || value == 1)
        box->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
    else if (value == 2)
        box->setCheckState(Qt::PartiallyChecked);
}

} // namespace

// The columns are built first and the format row before select(-1), because select touches the
// slots as well as the name box and the apply button.
CellLineEditor::CellLineEditor(CellLines &lines, SettingsBinder &binder, QWidget *parent)
    : QGroupBox(QStringLiteral("נתוני פריט בקטלוג:"), parent), m_lines(lines)
{
    setObjectName(QStringLiteral("CellLineEditor"));
    auto *columns = new QWidget(this);
    buildColumns(columns);
    // Caption box i is bound under the key LineCaption followed by i, so the keys count from 0
    // while the accessible names count from 1.
    for (int i = 0; i < CellLineCount; ++i)
        binder.text(m_captions[static_cast<std::size_t>(i)], QStringLiteral("LineCaption%1").arg(i));
    // This step redraws every line's slot text, colours and caption from m_lines.
    binder.custom([this] {
        for (int i = 0; i < CellLineCount; ++i)
            showLine(i);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(columns);
    layout->addWidget(buildFormatRow());
    layout->addStretch();
    select(-1);
}

void CellLineEditor::buildColumns(QWidget *area)
{
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    // Right to left: the palette, the captions, the slots.
    grid->addWidget(heading(QStringLiteral("נתונים לבחירה (גרור ומקם)"), area), 0, 0);
    grid->addWidget(heading(QStringLiteral("כותרות"), area), 0, 1);
    grid->addWidget(heading(QStringLiteral("נתונים להצגה (גרור מימין)"), area), 0, 2);
    for (int i = 0; i < CellLineCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // Palette entry i carries index i, which dropOnLine later passes to assignField as the
        // field number.
        auto *field = new FieldLabel(FieldLabel::PaletteArray, i, area);
        field->setText(catalogFields()[slot].caption);
        field->setColours(paletteColours());
        field->setToolTip(QStringLiteral("גרור אל אחת השורות משמאל"));
        connect(field, &FieldLabel::dropped, this,
                [this](int, const FieldLabel::Dragged &source) { dropOnPalette(source); });
        m_palette[slot] = field;

        auto *caption = new QLineEdit(area);
        caption->setObjectName(QStringLiteral("txtLineCaption(%1)").arg(i));
        caption->setAccessibleName(QStringLiteral("כותרת שורה %1").arg(i + 1));
        m_captions[slot] = caption;

        auto *line = new FieldLabel(FieldLabel::SlotArray, i, area);
        line->setToolTip(
            QStringLiteral("לחיצה בוחרת את השורה לעיצוב; לחיצה כפולה וגרירה אל הנתונים לבחירה מרוקנת אותה"));
        // A click selects the line for formatting, and a drop from the palette assigns a field to
        // it.
        connect(line, &FieldLabel::clicked, this, &CellLineEditor::selectLine);
        connect(line, &FieldLabel::dropped, this, &CellLineEditor::dropOnLine);
        m_slots[slot] = line;

        // Row 0 holds the headings, so line i sits on row i + 1.
        grid->addWidget(field, i + 1, 0);
        grid->addWidget(caption, i + 1, 1);
        grid->addWidget(line, i + 1, 2);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
}

QWidget *CellLineEditor::buildFormatRow()
{
    auto *row = new QWidget(this);
    m_lineName = new QLabel(row);
    m_lineName->setObjectName(QStringLiteral("lblCellName"));
    m_lineName->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("נתון נוסף 1")) + 8);
    m_lineName->setFrameShape(QFrame::StyledPanel);
    m_fontList = fixedList(QStringLiteral("CmbFontAll"), QStringLiteral("גופן"),
                           {QStringLiteral("Arial"), QStringLiteral("David"), QStringLiteral("Miriam")}, row);
    // The box starts at 10 and is read back as text, and applyFormat stores it only when toByte
    // accepts it.
    m_sizeBox = new QLineEdit(QStringLiteral("10"), row);
    m_sizeBox->setObjectName(QStringLiteral("txtFontSizeAll"));
    m_sizeBox->setAccessibleName(QStringLiteral("גודל גופן"));
    m_sizeBox->setToolTip(QStringLiteral("גודל הגופן בנקודות"));
    m_sizeBox->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    m_weightList = fixedList(QStringLiteral("CmbWeightAll"), QStringLiteral("משקל"),
                             {QStringLiteral("רגיל"), QStringLiteral("מודגש"), QStringLiteral("עבה")}, row);
    m_alignList = fixedList(QStringLiteral("CmbAlignAll"), QStringLiteral("יישור"),
                            {QStringLiteral("ימין"), QStringLiteral("מרכז"), QStringLiteral("שמאל")}, row);
    m_underlineBox = styleBox(QStringLiteral("ChkULAll"), QStringLiteral("U"), row);
    QFont underlined = m_underlineBox->font();
    underlined.setUnderline(true);
    m_underlineBox->setFont(underlined);
    m_underlineBox->setToolTip(QStringLiteral("קו תחתי"));
    m_italicBox = styleBox(QStringLiteral("ChkItalicAll"), QStringLiteral("I"), row);
    QFont slanted = m_italicBox->font();
    slanted.setItalic(true);
    m_italicBox->setFont(slanted);
    m_italicBox->setToolTip(QStringLiteral("נטוי"));
    m_applyButton = new QPushButton(QStringLiteral("החל"), row);
    m_applyButton->setObjectName(QStringLiteral("cmdSetLabDef"));
    m_applyButton->setToolTip(QStringLiteral("החלת העיצוב על השורה שנבחרה"));
    connect(m_applyButton, &QPushButton::clicked, this, &CellLineEditor::applyFormatToLine);

    // Right to left: the line's name, font, size, weight, alignment, underline, italic, apply.
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 0);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_lineName, m_fontList, m_sizeBox, m_weightList, m_alignList,
                                          m_underlineBox, m_italicBox, m_applyButton})
        layout->addWidget(widget);
    layout->addStretch();
    return row;
}

void CellLineEditor::showLine(int index)
{
    // The index is not checked here; every caller passes a value already within
    // 0..CellLineCount-1.
    const CellLine &line = m_lines[static_cast<std::size_t>(index)];
    FieldLabel *slot = m_slots[static_cast<std::size_t>(index)];
    slot->setText(line.slotCaption());
    slot->setColours(line.slotColours());
    slot->setAccessibleName(QStringLiteral("שורה %1: %2").arg(index + 1).arg(line.slotCaption()));
    QLineEdit *caption = m_captions[static_cast<std::size_t>(index)];
    // The text is written only when it differs, so a box already showing the caption is not set
    // again.
    if (caption->text() != line.caption)
        caption->setText(line.caption);
    // The name box follows the selected line, so a drop onto that line shows at once.
    if (index == m_selectedLine)
        m_lineName->setText(line.slotCaption());
}

void CellLineEditor::select(int index)
{
    // The index is stored narrowed to int16; -1 means that no line is selected, which
    // applyFormatToLine rejects.
    m_selectedLine = static_cast<std::int16_t>(index);
    // With no line selected the name box says how to select one.
    m_lineName->setToolTip(index < 0 ? QStringLiteral("לחיצה על שורה משמאל בוחרת אותה לעיצוב") : QString());
    // The name box and the apply button are disabled while nothing is selected, so the row cannot
    // be applied to no line.
    m_lineName->setEnabled(index >= 0);
    for (int i = 0; i < CellLineCount; ++i)
        m_slots[static_cast<std::size_t>(i)]->setSelected(i == index);
    m_applyButton->setEnabled(index >= 0);
}

void CellLineEditor::selectLine(int index)
{
    if (index < 0 || index >= CellLineCount)
        return;
    // select only marks the slot; the name box and the controls are filled here from the line's
    // stored format.
    select(index);
    const CellLine &line = m_lines[static_cast<std::size_t>(index)];
    m_lineName->setText(line.slotCaption());
    const FormatControls shown = formatControlsOf(line.format);
    // A stored value with no matching entry leaves that control as it was for the previous line.
    // For example, weight 5 against three weights leaves the weight list unchanged.
    setListIndex(m_fontList, shown.font);
    setCheckValue(m_italicBox, shown.italic);
    m_sizeBox->setText(shown.size);
    setCheckValue(m_underlineBox, shown.underline);
    setListIndex(m_weightList, shown.weight);
    setListIndex(m_alignList, shown.align);
}

void CellLineEditor::dropOnLine(int index, const FieldLabel::Dragged &source)
{
    // Only drags from the palette count. source.index is the field number, and assignField ignores
    // one outside the catalog's fields.
    if (source.arrayName != FieldLabel::PaletteArray || index < 0 || index >= CellLineCount)
        return;
    assignField(m_lines[static_cast<std::size_t>(index)], source.index);
    showLine(index);
}

void CellLineEditor::dropOnPalette(const FieldLabel::Dragged &source)
{
    // Only a slot dragged onto the palette empties a line, and the palette entry it lands on does
    // not matter.
    if (source.arrayName != FieldLabel::SlotArray || source.index < 0 || source.index >= CellLineCount)
        return;
    emptyLine(m_lines[static_cast<std::size_t>(source.index)]);
    showLine(source.index);
}

void CellLineEditor::applyFormatToLine()
{
    if (m_selectedLine < 0 || m_selectedLine >= CellLineCount)
        return;
    // A list with no entry yields -1, which applyFormat does not store, so applying with an empty
    // font list keeps the line's font.
    const FormatControls controls{
        m_fontList->currentIndex(), checkValue(m_italicBox),      m_sizeBox->text(),
        checkValue(m_underlineBox), m_weightList->currentIndex(), m_alignList->currentIndex()};
    applyFormat(m_lines[static_cast<std::size_t>(m_selectedLine)].format, controls);
}

void CellLineEditor::resetSelection()
{
    select(-1);
    // select leaves the name box's text as it was, so the text is cleared here.
    m_lineName->clear();
}

} // namespace zorbin
