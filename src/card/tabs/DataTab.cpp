/*
 * Builds the data tab as four stacked groups: the item name source, two price lists with VAT and
 * rounding, two extra notes, and the picture source. Every widget is bound through the context's
 * binder. Some are bound to a named settings key, others directly to a ChoiceList in the control's
 * settings, so the tab keeps no values of its own. The two helpers give the lists filled from the
 * accounting database one common look and size, and lay out a check box and its list on one grid
 * row.
 */
#include "card/tabs/DataTab.h"

#include "card/CardContext.h"
#include "card/FolderField.h"
#include "card/SettingsBinder.h"
#include "card/tabs/TabBuilding.h"
#include "control/CatalogControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorbin {

using tabs::captionFor;
using tabs::named;

namespace {

// A list filled from the accounting database: wide enough for its longer names, and saying so
// when no entry is selected (an accounting database that could not be reached leaves it empty).
void showSourceList(QComboBox *list, const QString &caption)
{
    // The caption is copied because remove works in place. A caption of "X:" becomes the
    // accessible name "X".
    list->setAccessibleName(QString(caption).remove(QLatin1Char(':')));
    // The list grows to its longest entry, but stays at least 18 characters wide even when the
    // database left it empty.
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setMinimumContentsLength(18);
    list->setPlaceholderText(QStringLiteral("(לא נבחר)"));
}

// A check box that switches a choice on, and the list to choose from.
void addSwitchedChoice(QGridLayout *grid, int row, SettingsBinder &bind, const QString &checkName,
                       const QString &caption, const QString &useKey, const QString &listName,
                       ChoiceList &list)
{
    // The parent comes from the grid, so the grid must already be installed on a widget before the
    // call. Every caller here constructs its grid with its group.
    QWidget *parent = grid->parentWidget();
    auto *useBox = named<QCheckBox>(checkName, caption, parent);
    auto *choice = named<QComboBox>(listName, parent);
    // The box is bound to a settings key, while the list is bound directly to the ChoiceList it is
    // given.
    bind.check(useBox, useKey);
    bind.choice(choice, list);
    showSourceList(choice, caption);
    grid->addWidget(useBox, row, 0);
    grid->addWidget(choice, row, 1);
}

} // namespace

DataTab::DataTab(CardContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("DataTab"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildNames());
    layout->addWidget(buildPrices());
    layout->addWidget(buildNotes());
    layout->addWidget(buildPictures());
    layout->addStretch();
}

QWidget *DataTab::buildNames()
{
    auto *group = new QGroupBox(QStringLiteral("שם הפריט"), this);
    auto *source = named<QComboBox>(QStringLiteral("CmbItemNameType"), group);
    m_context.binder.choice(source, QStringLiteral("ItemNameType"),
                            {QStringLiteral("שם סטנדרטי"), QStringLiteral("שם לועזי")});
    auto *layout = new QHBoxLayout(group);
    layout->addWidget(captionFor(QStringLiteral("השם שיוצג:"), source, group));
    layout->addWidget(source);
    layout->addStretch();
    return group;
}

QWidget *DataTab::buildPrices()
{
    CatalogSettings &settings = m_context.control.settings();
    auto *group = new QGroupBox(QStringLiteral("מחירונים"), this);
    auto *grid = new QGridLayout(group);
    addSwitchedChoice(grid, 0, m_context.binder, QStringLiteral("chkUsePriceField"),
                      QStringLiteral("מחיר 1:"), QStringLiteral("UsePriceField"),
                      QStringLiteral("cmbPriceField"), settings.priceList1);
    addSwitchedChoice(grid, 1, m_context.binder, QStringLiteral("ChkUsePriceField2"),
                      QStringLiteral("מחיר 2:"), QStringLiteral("UsePriceField2"),
                      QStringLiteral("cmbPriceField2"), settings.priceList2);
    for (int line : {1, 2}) {
        const QString n = QString::number(line);
        auto *vat = named<QCheckBox>(QStringLiteral("chkPriceVat") + n, QStringLiteral("כולל מע\"מ"), group);
        auto *rounding = named<QComboBox>(QStringLiteral("cmbPriceRound") + n, group);
        m_context.binder.check(vat, QStringLiteral("PriceVat") + n);
        m_context.binder.choice(rounding, QStringLiteral("PriceRound") + n,
                                {QStringLiteral("ללא עיגול"), QStringLiteral("לסכום שלם"),
                                 QStringLiteral("כלפי מעלה לסיומת 90")});
        vat->setAccessibleName(QStringLiteral("מחיר %1 כולל מע\"מ").arg(line));
        rounding->setAccessibleName(QStringLiteral("עיגול מחיר %1").arg(line));
        grid->addWidget(vat, line - 1, 2);
        grid->addWidget(rounding, line - 1, 3);
    }
    auto *rate = named<QLineEdit>(QStringLiteral("txtVatRate"), group);
    auto *missing = named<QLineEdit>(QStringLiteral("txtMissingPriceText"), group);
    // The VAT rate is limited to 6 characters and sized to six zeros. The missing-price text has
    // no limit.
    m_context.binder.text(rate, QStringLiteral("VatRate"), 6);
    m_context.binder.text(missing, QStringLiteral("MissingPriceText"));
    tabs::fitToCharacters(rate, 6, QLatin1Char('0'));
    tabs::showLeftToRight(rate);
    tabs::addFieldRow(grid, 2, QStringLiteral("שיעור מע\"מ (%):"), rate, nullptr,
                      Qt::AlignRight | Qt::AlignAbsolute);
    tabs::addFieldRow(grid, 3, QStringLiteral("טקסט למחיר חסר:"), missing);
    // Column 4 takes the spare width, so columns 0 to 3 stay together at the leading edge.
    grid->setColumnStretch(4, 1);
    return group;
}

QWidget *DataTab::buildNotes()
{
    CatalogSettings &settings = m_context.control.settings();
    auto *group = new QGroupBox(QStringLiteral("נתונים נוספים"), this);
    auto *grid = new QGridLayout(group);
    addSwitchedChoice(grid, 0, m_context.binder, QStringLiteral("ChkUseExtraNote1"),
                      QStringLiteral("נתון נוסף 1:"), QStringLiteral("UseExtraNote1"),
                      QStringLiteral("cmbExtraNote1"), settings.extraNote1);
    addSwitchedChoice(grid, 1, m_context.binder, QStringLiteral("ChkUseExtraNote2"),
                      QStringLiteral("נתון נוסף 2:"), QStringLiteral("UseExtraNote2"),
                      QStringLiteral("cmbExtraNote2"), settings.extraNote2);
    // Column 2 takes the spare width, so each check box and its list stay packed.
    grid->setColumnStretch(2, 1);
    return group;
}

QWidget *DataTab::buildPictures()
{
    CatalogSettings &settings = m_context.control.settings();
    SettingsBinder &bind = m_context.binder;
    auto *group = new QGroupBox(QStringLiteral("מקור התמונה"), this);
    // Three captions, one per radio button. The third also supplies the accessible name of the
    // note list.
    const QStringList captions = {QStringLiteral("מתוך שדה 'קובץ'"), QStringLiteral("על בסיס מפתח פריט:"),
                                  QStringLiteral("מתוך נתון נוסף:")};
    std::vector<QRadioButton *> options;
    // This creates OptPicSource(0) to OptPicSource(2) in caption order. The key list below must
    // hold the same count in the same order, one key per button.
    for (int i = 0; i < captions.size(); ++i)
        options.push_back(
            named<QRadioButton>(QStringLiteral("OptPicSource(%1)").arg(i), captions.at(i), group));
    bind.options(options,
                 {QStringLiteral("PicSource0"), QStringLiteral("PicSource1"), QStringLiteral("PicSource2")});

    auto *folder = named<QLineEdit>(QStringLiteral("txtPicPath"), group);
    auto *extension = named<QLineEdit>(QStringLiteral("txtPicExtension"), group);
    auto *note = named<QComboBox>(QStringLiteral("cmbPicExtraNote"), group);
    bind.text(folder, QStringLiteral("PicPath"));
    bind.text(extension, QStringLiteral("PicExtension"));
    bind.choice(note, settings.pictureNote);
    tabs::fitToCharacters(extension, 5);
    tabs::showLeftToRight(folder);
    tabs::showLeftToRight(extension);
    showSourceList(note, captions.at(2));
    auto *folderField = new FolderField(folder, QStringLiteral("cmdPicPath"),
                                        QStringLiteral("בחירת מחיצת התמונות"), true, m_context, group);

    auto *grid = new QGridLayout(group);
    // The three options span columns 0 to 3. Column 0 keeps a minimum width of 16, and column 2,
    // where the note list sits, takes the spare width.
    grid->addWidget(options[0], 0, 0, 1, 4);
    grid->addWidget(options[1], 1, 0, 1, 4);
    tabs::addFieldRow(grid, 2, QStringLiteral("מחיצת תמונות:"), folder, folderField, {}, 1);
    // A left-to-right box is put beside its caption in absolute terms.
    tabs::addFieldRow(grid, 3, QStringLiteral("סיומת:"), extension, nullptr,
                      Qt::AlignRight | Qt::AlignAbsolute, 1);
    grid->addWidget(options[2], 4, 0, 1, 4);
    grid->addWidget(note, 5, 2, Qt::AlignLeading);
    grid->setColumnMinimumWidth(0, 16);
    grid->setColumnStretch(2, 1);
    return group;
}

} // namespace zorbin
