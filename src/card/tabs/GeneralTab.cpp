/*
 * Builds the general tab from two groups. The first holds the output folder: a line box bound to
 * the PagingPath key, with a FolderField beside it. The second holds a button that opens the
 * connection dialog. The placeholder text shows what an empty folder stands for.
 */
#include "card/tabs/GeneralTab.h"

#include "card/CardContext.h"
#include "card/FolderField.h"
#include "card/SettingsBinder.h"
#include "card/tabs/TabBuilding.h"
#include "control/CatalogControl.h"
#include "dialogs/LogonDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorbin {

using tabs::named;

GeneralTab::GeneralTab(CardContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("GeneralTab"));
    auto *outputGroup = new QGroupBox(QStringLiteral("פלט"), this);
    auto *folder = named<QLineEdit>(QStringLiteral("txtPagingPath"), outputGroup);
    context.binder.text(folder, QStringLiteral("PagingPath"));
    tabs::showLeftToRight(folder);
    folder->setPlaceholderText(QStringLiteral("ריק: המחיצה הזמנית של המשתמש"));
    auto *folderField =
        new FolderField(folder, QStringLiteral("cmdPagingPath"), QStringLiteral("בחירת מחיצת היעד לקטלוג"),
                        false, context, outputGroup);
    auto *outputLayout = new QGridLayout(outputGroup);
    tabs::addFieldRow(outputLayout, 0, QStringLiteral("מחיצת יעד לקטלוג:"), folder, folderField);
    // Column 1, the folder box, takes the spare width.
    outputLayout->setColumnStretch(1, 1);

    auto *sourceGroup = new QGroupBox(QStringLiteral("מקור הנתונים"), this);
    auto *connectButton = named<QPushButton>(QStringLiteral("CmdConnect"),
                                             QStringLiteral("הגדרות התחברות לויזקאונט"), sourceGroup);
    // The button only opens the dialog; the tab does not refresh any widget afterwards.
    connect(connectButton, &QPushButton::clicked, this, &GeneralTab::editConnection);
    auto *sourceLayout = new QHBoxLayout(sourceGroup);
    sourceLayout->addWidget(connectButton);
    sourceLayout->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(outputGroup);
    layout->addWidget(sourceGroup);
    layout->addStretch();
}

// The dialog is built over the control's store and connection, and sized to at least 520 pixels
// wide.
void GeneralTab::editConnection()
{
    // The dialog starts from the control's parameters each time; OK replaces and saves them.
    LogonDialog dialog(m_context.control.store(), m_context.control.connection(), window());
    // Wide enough for a server folder or a database file name of some length.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(520, 0)));
    // Modal. The dialog's result is not read here.
    dialog.exec();
}

} // namespace zorbin
