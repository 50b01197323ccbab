/*
 * Builds the item selection dialog: a grid bound to an ItemListModel, beside a column with a count
 * line, two search frames and the command buttons. The constructor creates the model before the
 * grid binds to it, then opens the working database. Each button hands its work to the model.
 * Every model result goes through showOutcome, which writes either the fault's description or the
 * row count into the count line. The model's writeFailed signal writes to the same line, so a
 * failed mark write replaces the count.
 */
#include "dialogs/SelectItemDialog.h"

#include "dialogs/ItemListModel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace zorbin {
namespace {

// Auto-default is off so Enter in a search box runs only that box's search, not a button.
QPushButton *namedButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The grid's design widths, in twips (1/1440 inch), as pixels of this screen.
int designWidth(int twips, const QWidget *widget)
{
    // Integer division truncates. At 96 dpi, 1440 twips is 96 px and 1650 twips is 110 px.
    return twips * widget->logicalDpiX() / 1440;
}

} // namespace

SelectItemDialog::SelectItemDialog(const QString &workDatabase, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectItem"));
    setWindowTitle(QStringLiteral("בחירת פריטים להדפסה"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    // The model must exist before buildGrid, which sets it on the table view.
    m_model = new ItemListModel(this);
    buildGrid();
    connect(m_model, &ItemListModel::writeFailed, this,
            [this](const QString &description) { showOutcome(Status::fault(description)); });
    // The count line must exist before buildCommands places it and before showOutcome or
    // writeFailed writes to it.
    m_countLine = new QLabel(this);
    m_countLine->setObjectName(QStringLiteral("DataItems"));
    m_countLine->setWordWrap(true);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buildCommands());

    // On failure the count line shows why and the list stays empty; on success it shows the row
    // count.
    showOutcome(m_model->open(workDatabase));
    // These widths are starting values. fitColumns then sets the name column to stretch over the
    // remaining space.
    m_grid->setColumnWidth(ItemListModel::KeyColumn, designWidth(1650, this));
    m_grid->setColumnWidth(ItemListModel::NameColumn, designWidth(2790, this));
    fitColumns();
    // The height is fixed at 520 px; the width is whatever the layout asks for.
    resize(sizeHint().width(), 520);
}

void SelectItemDialog::buildGrid()
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("VSSelectItems"));
    m_grid->setModel(m_model);
    QFont gridFont = m_grid->font();
    gridFont.setFamily(QStringLiteral("Arial"));
    m_grid->setFont(gridFont);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the font's height plus 8 px, so they never resize to their contents.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->verticalHeader()->setMinimumWidth(designWidth(210, this));
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The widths of the three columns plus the row header: 5295 twips, which at 96 dpi is 353 px,
    // plus 24 px, giving 377 px.
    m_grid->setMinimumWidth(designWidth(1650 + 2790 + 645 + 210, this) + 24);
}

// The left column: the count, the two searches and the buttons; right to left, the right half
// of each pair comes first.
QLayout *SelectItemDialog::buildCommands()
{
    // buildSearch assigns m_findByName and m_nameSearch through its reference parameters, so the
    // connections below must come after these calls.
    QWidget *byName = buildSearch(QStringLiteral("Shape3"), QStringLiteral("cmdFindByDesc"),
                                  QStringLiteral("איתור פריט לפי תאור:"), QStringLiteral("txtToItemName"),
                                  m_findByName, m_nameSearch);
    QWidget *byKey = buildSearch(QStringLiteral("Shape2"), QStringLiteral("cmdFindKey"),
                                 QStringLiteral("איתור פריט לפי מפתח:"), QStringLiteral("txtToItemkey"),
                                 m_findByKey, m_keySearch);
    connect(m_findByName, &QPushButton::clicked, this, &SelectItemDialog::findByName);
    // Enter in a search box runs the same search as its button.
    connect(m_nameSearch, &QLineEdit::returnPressed, this, &SelectItemDialog::findByName);
    connect(m_findByKey, &QPushButton::clicked, this, &SelectItemDialog::findByKey);
    connect(m_keySearch, &QLineEdit::returnPressed, this, &SelectItemDialog::findByKey);

    auto *showAll = namedButton(QStringLiteral("cmdShowAll"), QStringLiteral("הצג את כולם"), this);
    auto *showMarked = namedButton(QStringLiteral("cmdShowMarked"), QStringLiteral("הצג רק מסומנים"), this);
    auto *noneItems = namedButton(QStringLiteral("cmdNoneItems"), QStringLiteral("בטל את כולם"), this);
    auto *allItems = namedButton(QStringLiteral("CmdAllItems"), QStringLiteral("סמן את כולם"), this);
    auto *close = namedButton(QStringLiteral("cmdClose"), QStringLiteral("סגור"), this);
    connect(showAll, &QPushButton::clicked, this, &SelectItemDialog::showAllItems);
    connect(showMarked, &QPushButton::clicked, this, &SelectItemDialog::showMarkedItems);
    connect(noneItems, &QPushButton::clicked, this, &SelectItemDialog::unmarkAllItems);
    connect(allItems, &QPushButton::clicked, this, &SelectItemDialog::markAllItems);
    // Close only accepts; this dialog has nothing of its own to save.
    connect(close, &QPushButton::clicked, this, &SelectItemDialog::accept);

    auto *commands = new QGridLayout;
    commands->addWidget(m_countLine, 0, 0, 1, 2);
    commands->addWidget(byName, 1, 0, 1, 2);
    commands->addWidget(byKey, 2, 0, 1, 2);
    commands->addWidget(showMarked, 3, 0);
    commands->addWidget(showAll, 3, 1);
    commands->addWidget(allItems, 4, 0);
    commands->addWidget(noneItems, 4, 1);
    // The stretching empty row keeps Close at the bottom of the column.
    commands->setRowStretch(5, 1);
    commands->addWidget(close, 6, 0, 1, 2);
    return commands;
}

SelectItemDialog::~SelectItemDialog() = default;

// The button and the box are returned through `button` and `box`, both owned by the frame, and the
// frame is returned for the caller to place.
QWidget *SelectItemDialog::buildSearch(const QString &frameName, const QString &buttonName,
                                       const QString &caption, const QString &boxName, QPushButton *&button,
                                       QLineEdit *&box)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(frameName);
    frame->setFrameShape(QFrame::StyledPanel);
    button = namedButton(buttonName, caption, frame);
    box = new QLineEdit(frame);
    box->setObjectName(boxName);
    // The box has no label of its own, so it takes the button's caption as its accessible name.
    box->setAccessibleName(caption);
    box->setClearButtonEnabled(true);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(button);
    layout->addWidget(box);
    return frame;
}

void SelectItemDialog::fitColumns()
{
    // The mark column follows its heading and its check box; the name column takes the rest.
    QHeaderView *headings = m_grid->horizontalHeader();
    // The minimum section size applies to every column, so the mark column is at least 645 twips
    // wide even when its contents are narrower.
    headings->setMinimumSectionSize(designWidth(645, this));
    headings->setSectionResizeMode(ItemListModel::IncludeColumn, QHeaderView::ResizeToContents);
    headings->setSectionResizeMode(ItemListModel::NameColumn, QHeaderView::Stretch);
    // Without this, the last column would also stretch and take space from the name column.
    headings->setStretchLastSection(false);
}

void SelectItemDialog::showOutcome(const Status &status)
{
    if (!status) {
        m_countLine->setText(status.description());
        return;
    }
    // The count is the model's current row count, so after "show marked only" it counts only the
    // marked items.
    m_countLine->setText(QStringLiteral("%1 פריטים ברשימה").arg(m_model->rowCount()));
}

void SelectItemDialog::markAllItems()
{
    showOutcome(m_model->setAllIncluded(true));
}

void SelectItemDialog::unmarkAllItems()
{
    showOutcome(m_model->setAllIncluded(false));
}

void SelectItemDialog::findRow(ItemSearchColumn column, const QString &text)
{
    const int row = m_model->find(column, text);
    // When nothing matches, the current row and the scroll position stay as they were.
    if (row < 0)
        return;
    // Selecting the key cell highlights the whole row, because selection works by rows.
    const QModelIndex keyCell = m_model->index(row, ItemListModel::KeyColumn);
    m_grid->setCurrentIndex(keyCell);
    m_grid->scrollTo(keyCell);
}

void SelectItemDialog::findByKey()
{
    findRow(ItemSearchColumn::Key, m_keySearch->text());
}

void SelectItemDialog::findByName()
{
    findRow(ItemSearchColumn::Name, m_nameSearch->text());
}

void SelectItemDialog::showMarkedItems()
{
    // `true` reloads only the marked items, and `false` in showAllItems reloads every item.
    showOutcome(m_model->reload(true));
}

void SelectItemDialog::showAllItems()
{
    showOutcome(m_model->reload(false));
}

} // namespace zorbin
