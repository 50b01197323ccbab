/*
 * Builds the main settings window: a tab widget with six settings tabs, a row of command buttons
 * with the PDF options, a status line and a progress strip, stacked top to bottom. The constructor
 * gives the user port the status line, the progress strip and a busy callback. It then creates the
 * settings binder over the control's settings and the card context that every tab receives, starts
 * the control and has the binder show the settings. Each button slot forwards to one control
 * command. setBusy is reached through the port's busy callback; it toggles the buttons and tabs
 * for the length of a run and shows the settings again when the run ends.
 */
#include "card/MainCard.h"

#include "card/CellLineEditor.h"
#include "card/FileChooser.h"
#include "card/ProgressStrip.h"
#include "card/SettingsBinder.h"
#include "card/WidgetUserPort.h"
#include "card/tabs/AboutTab.h"
#include "card/tabs/DataTab.h"
#include "card/tabs/GeneralTab.h"
#include "card/tabs/PageSetupTab.h"
#include "card/tabs/RangeTab.h"
#include "card/tabs/TitlesTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorbin {

MainCard::MainCard(CatalogControl &control, WidgetUserPort &user, QWidget *parent)
    : QWidget(parent), m_control(control), m_user(user)
{
    setObjectName(QStringLiteral("MainCard"));
    // Every child inherits right-to-left, so grids and rows in the tabs run from the right edge.
    setLayoutDirection(Qt::RightToLeft);

    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("Message1"));
    m_statusLine->setAccessibleName(QStringLiteral("שורת מצב"));
    m_progress = new ProgressStrip(this);
    // Attached before startUp below, so anything the control reports through the port from
    // start-up on reaches these widgets and this card's setBusy.
    m_user.attach(this, m_statusLine, m_progress, [this](bool busy) { setBusy(busy); });
    // The binder must exist before the context, which holds a reference to it. The context must
    // exist before buildTabs, because every tab takes *m_context. The file chooser starts as the
    // system one until setFileChooser replaces it.
    m_binder = std::make_unique<SettingsBinder>(m_control.settings());
    m_context = std::make_unique<CardContext>(CardContext{m_control, *m_binder, &systemFileChooser()});

    buildTabs();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buildCommands());
    layout->addWidget(m_statusLine);
    layout->addWidget(m_progress);

    // startUp runs before refresh, so the widgets show the settings as start-up left them rather
    // than the record's state at construction.
    m_control.startUp();
    m_binder->refresh();
    // Opens on the range tab, although it was added fourth.
    m_tabs->setCurrentWidget(m_rangeTab);
}

MainCard::~MainCard()
{
    // Clears the port's widget pointers and callback. The port's status and progress calls check
    // for null, so a control that outlives the card writes nowhere instead of into destroyed
    // widgets.
    m_user.detach();
}

void MainCard::buildTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setDocumentMode(false);
    // Only these four tabs are kept in members, for the accessors. The data and about tabs are
    // owned only by m_tabs.
    m_pageSetupTab = new PageSetupTab(*m_context, m_tabs);
    m_titlesTab = new TitlesTab(*m_context, m_tabs);
    m_rangeTab = new RangeTab(*m_context, m_tabs);
    m_generalTab = new GeneralTab(*m_context, m_tabs);
    m_tabs->addTab(m_pageSetupTab, QStringLiteral("הגדרת עמוד בקטלוג"));
    m_tabs->addTab(m_titlesTab, QStringLiteral("כותרות לעמוד"));
    m_tabs->addTab(new DataTab(*m_context, m_tabs), QStringLiteral("הגדרות נתונים"));
    m_tabs->addTab(m_rangeTab, QStringLiteral("טווח הפריטים"));
    m_tabs->addTab(new AboutTab(m_tabs), QStringLiteral("אודות"));
    m_tabs->addTab(m_generalTab, QStringLiteral("כללי"));
    // Whenever the page setup tab becomes current, its editor drops the selected line, so applying
    // a format first needs a fresh click on a line.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_tabs->widget(index) == m_pageSetupTab)
            m_pageSetupTab->editor()->resetSelection();
    });
}

QLayout *MainCard::buildCommands()
{
    // Each button is parented to the card and carries an object name, so the buttons can be found
    // by name.
    auto button = [this](const char *name, const QString &caption) {
        auto *created = new QPushButton(caption, this);
        created->setObjectName(QLatin1String(name));
        return created;
    };
    m_catalogButton = button("cmdRunMailing", QStringLiteral("הצג קטלוג"));
    m_listButton = button("CmdPreview", QStringLiteral("הצג רשימה"));
    m_pdfButton = button("cmdRunPdf", QStringLiteral("הצג PDF"));
    m_webButton = button("cmdRunSite", QStringLiteral("הצג אתר"));
    m_publishButton = button("cmdPublish", QStringLiteral("פרסום לאתר"));
    m_stopButton = button("cmdStop", QStringLiteral("עצור"));
    m_saveButton = button("CmdDef", QStringLiteral("שמור הגדרות"));
    m_catalogButton->setDefault(true);
    // Stop starts disabled; setBusy enables it only while a run is in progress.
    m_stopButton->setEnabled(false);
    // The PDF's choices beside its button: the pictures for this run only; the file per section is
    // kept with the settings.
    m_pdfPictures = new QComboBox(this);
    m_pdfPictures->setObjectName(QStringLiteral("cmbPdfPictures"));
    m_pdfPictures->addItems({QStringLiteral("תמונות להדפסה"), QStringLiteral("תמונות למסך")});
    m_pdfPictures->setAccessibleName(QStringLiteral("איכות התמונות בקובץ ה-PDF"));
    m_pdfPerSection = new QCheckBox(QStringLiteral("קובץ לכל קבוצה"), this);
    m_pdfPerSection->setObjectName(QStringLiteral("chkPdfPerSection"));
    m_pdfPerSection->setToolTip(QStringLiteral("גם קובץ PDF לכל קבוצת מיון, ליד הקטלוג המלא"));
    // Only the per-section box is bound to a settings key. The picture quality list is unbound and
    // is read afresh by makePdf on each click.
    m_binder->check(m_pdfPerSection, QStringLiteral("PdfPerSection")); // the update writes them too

    connect(m_catalogButton, &QPushButton::clicked, this, &MainCard::makeCatalog);
    connect(m_listButton, &QPushButton::clicked, this, &MainCard::showItemList);
    connect(m_pdfButton, &QPushButton::clicked, this, &MainCard::makePdf);
    connect(m_webButton, &QPushButton::clicked, this, &MainCard::makeWebCatalog);
    connect(m_publishButton, &QPushButton::clicked, this, &MainCard::publish);
    connect(m_stopButton, &QPushButton::clicked, this, &MainCard::stopRun);
    connect(m_saveButton, &QPushButton::clicked, this, &MainCard::saveSettings);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_catalogButton);
    buttons->addWidget(m_listButton);
    buttons->addWidget(m_pdfButton);
    buttons->addWidget(m_pdfPictures);
    buttons->addWidget(m_pdfPerSection);
    buttons->addWidget(m_webButton);
    buttons->addWidget(m_publishButton);
    buttons->addWidget(m_stopButton);
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    return buttons;
}

void MainCard::makeCatalog()
{
    m_control.askAndMakeCatalog();
}

void MainCard::showItemList()
{
    m_control.askAndMakeList();
}

void MainCard::makePdf()
{
    PdfChoices choices;
    // Index 1 gives Screen. Any other index, 0 or -1 when nothing is selected, gives Print.
    choices.pictures =
        m_pdfPictures->currentIndex() == 1 ? PdfPictureQuality::Screen : PdfPictureQuality::Print;
    choices.perSection = m_pdfPerSection->isChecked();
    m_control.askAndMakePdf(choices);
}

void MainCard::makeWebCatalog()
{
    m_control.askAndMakeSite();
}

void MainCard::publish()
{
    m_control.askAndPublish();
}

void MainCard::stopRun()
{
    m_control.requestStop();
}

void MainCard::saveSettings()
{
    (void)m_control.saveSettings(); // the control told a failure
}

void MainCard::setFileChooser(FileChooser &chooser)
{
    // The tabs read context.files when they use it, so the new chooser also serves tabs that are
    // already built.
    m_context->files = &chooser;
}

void MainCard::showSettings()
{
    m_binder->refresh();
}

void MainCard::setBusy(bool busy)
{
    // All run and save controls follow !busy, while stop follows busy. During a run, stop is
    // therefore the only enabled command.
    m_catalogButton->setEnabled(!busy);
    m_listButton->setEnabled(!busy);
    m_pdfButton->setEnabled(!busy);
    m_pdfPictures->setEnabled(!busy);
    m_pdfPerSection->setEnabled(!busy);
    m_webButton->setEnabled(!busy);
    m_publishButton->setEnabled(!busy);
    m_saveButton->setEnabled(!busy);
    m_stopButton->setEnabled(busy);
    // The runs read the settings as they go: they stay as they were until the run ends.
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->widget(i)->setEnabled(!busy);
    // Refreshing only at the end shows the settings record as the run left it.
    if (!busy)
        m_binder->refresh();
    // Emitted after the widgets are updated, so listeners see the card's final enabled state.
    Q_EMIT busyChanged(busy);
}

} // namespace zorbin
