/*
 * Builds the page titles tab as a column of group boxes: the titles with the logo, the heights of
 * the title bands, the site and order details, and then a row that holds the publishing group and
 * the update group. Each box and check box is handed to the context's binder under its settings
 * key. The logo box and its button work as a pair: the button opens a file dialog that writes the
 * chosen path into the box, and every change to the box's text redraws the button's icon as a
 * preview of that file. The context is held by reference, so it must outlive the tab.
 */
#include "card/tabs/TitlesTab.h"

#include "card/CardContext.h"
#include "card/FileChooser.h"
#include "card/SettingsBinder.h"
#include "card/tabs/PublishGroup.h"
#include "card/tabs/TabBuilding.h"
#include "card/tabs/UpdateGroup.h"
#include "control/CatalogControl.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorbin {

using tabs::named;

namespace {

// Side in pixels of the logo button's square icon area. The preview is scaled to the same size, so
// it fills that area.
constexpr int LogoPreviewSize = 24;

} // namespace

TitlesTab::TitlesTab(CardContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TitlesTab"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTitles());
    layout->addWidget(buildBands());
    layout->addWidget(buildSite());
    auto *publishing = new QHBoxLayout;
    // The stretch factors 3 and 2 share the row's spare width between the two groups, three fifths
    // to publishing and two fifths to updating.
    publishing->addWidget(buildPublishGroup(m_context, this), 3);
    publishing->addWidget(new UpdateGroup(m_context, this), 2);
    layout->addLayout(publishing);
    // The stretch takes the spare height, so the groups stay packed at the top of the tab.
    layout->addStretch();
}

QWidget *TitlesTab::buildTitles()
{
    SettingsBinder &bind = m_context.binder;
    auto *group = new QGroupBox(QStringLiteral("כותרות"), this);
    auto *top = named<QLineEdit>(QStringLiteral("txtTopTitle"), group);
    auto *second = named<QLineEdit>(QStringLiteral("txtTopTitle2"), group);
    auto *bottom = named<QLineEdit>(QStringLiteral("txtBottomTitle"), group);
    // The logo box is kept as a member because chooseLogo and showLogo reach it after
    // construction.
    m_logoBox = named<QLineEdit>(QStringLiteral("txtLogo"), group);
    bind.text(top, QStringLiteral("TopTitle"));
    bind.text(second, QStringLiteral("TopTitle2"));
    bind.text(bottom, QStringLiteral("BottomTitle"));
    bind.text(m_logoBox, QStringLiteral("Logo"));
    tabs::showLeftToRight(m_logoBox);

    // The button must exist before showLogo runs below, because showLogo sets this button's icon.
    m_logoButton = named<QToolButton>(QStringLiteral("imgLogo"), group);
    m_logoButton->setToolTip(QStringLiteral("בחירת קובץ הסמל"));
    m_logoButton->setAccessibleName(QStringLiteral("בחירת קובץ הסמל"));
    m_logoButton->setIconSize(QSize(LogoPreviewSize, LogoPreviewSize));
    m_logoButton->setAutoRaise(false);
    connect(m_logoButton, &QToolButton::clicked, this, &TitlesTab::chooseLogo);
    // textChanged covers both typing and the setText in chooseLogo, so the preview follows any
    // change of path.
    connect(m_logoBox, &QLineEdit::textChanged, this, &TitlesTab::showLogo);
    // The signal fires only on later changes, so this direct call gives the button its first icon
    // now, whether that is the preview of a path the box already holds or the folder icon.
    showLogo();

    auto *logo = new QWidget(group);
    auto *logoRow = new QHBoxLayout(logo);
    // Zero margins let the box and button line up with the boxes of the other rows.
    logoRow->setContentsMargins(0, 0, 0, 0);
    logoRow->addWidget(m_logoBox, 1);
    logoRow->addWidget(m_logoButton);

    auto *grid = new QGridLayout(group);
    tabs::addFieldRow(grid, 0, QStringLiteral("כותרת עליונה:"), top);
    tabs::addFieldRow(grid, 1, QStringLiteral("כותרת עליונה משנית:"), second);
    tabs::addFieldRow(grid, 2, QStringLiteral("כותרת תחתונה:"), bottom);
    tabs::addFieldRow(grid, 3, QStringLiteral("סמל (לוגו):"), m_logoBox, logo);
    auto *sections = named<QCheckBox>(QStringLiteral("chkWebSections"),
                                      QStringLiteral("באתר וב-PDF: הפריטים בחלוקה לפי קבוצות מיון"), group);
    bind.check(sections, QStringLiteral("WebSections"));
    grid->addWidget(sections, 4, 1);
    // The cover opens a PDF in sections only.
    auto *cover = named<QCheckBox>(QStringLiteral("chkPdfCover"), QStringLiteral("עמוד שער"), group);
    cover->setToolTip(QStringLiteral("ב-PDF בחלוקה לקבוצות: עמוד שער עם הסמל, הכותרות והתאריך"));
    bind.check(cover, QStringLiteral("PdfCover"));
    // Sets the cover's starting state from the sections box as it stands once bound. The toggled
    // connection then keeps the two in step. Disabling the cover leaves its checked value as it
    // was.
    cover->setEnabled(sections->isChecked());
    connect(sections, &QCheckBox::toggled, cover, &QWidget::setEnabled);
    grid->addWidget(cover, 5, 1);
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget *TitlesTab::buildBands()
{
    auto *group = new QGroupBox(QStringLiteral("גובה רצועות הכותרת"), this);
    auto *top = named<QLineEdit>(QStringLiteral("txtTopPercent"), group);
    auto *bottom = named<QLineEdit>(QStringLiteral("txtBottomPercent"), group);
    m_context.binder.number(top, QStringLiteral("TopPercent"), tabs::MaxLengthPercent);
    m_context.binder.number(bottom, QStringLiteral("BottomPercent"), tabs::MaxLengthPercent);

    auto *grid = new QGridLayout(group);
    tabs::addFieldRow(grid, 0, QStringLiteral("גובה הכותרת העליונה:"), top);
    grid->addWidget(new QLabel(QStringLiteral("אחוז מהעמוד"), group), 0, 2);
    tabs::addFieldRow(grid, 1, QStringLiteral("גובה הכותרת התחתונה:"), bottom);
    grid->addWidget(new QLabel(QStringLiteral("אחוז מהעמוד"), group), 1, 2);
    // The empty fourth column takes the spare width, so each percent box and its unit label keep
    // their natural size next to the caption.
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget *TitlesTab::buildSite()
{
    SettingsBinder &bind = m_context.binder;
    auto *group = new QGroupBox(QStringLiteral("אתר והזמנות"), this);
    auto *phone = named<QLineEdit>(QStringLiteral("txtOrderPhone"), group);
    auto *email = named<QLineEdit>(QStringLiteral("txtOrderEmail"), group);
    auto *address = named<QLineEdit>(QStringLiteral("txtSiteAddress"), group);
    auto *description = named<QLineEdit>(QStringLiteral("txtSiteDescription"), group);
    bind.text(phone, QStringLiteral("OrderPhone"));
    bind.text(email, QStringLiteral("OrderEmail"));
    bind.text(address, QStringLiteral("SiteAddress"));
    bind.text(description, QStringLiteral("SiteDescription"));
    // Phone, email and address are typed left to right. The description is left in the tab's own
    // direction because it is free text.
    for (QLineEdit *box : {phone, email, address})
        tabs::showLeftToRight(box);
    phone->setPlaceholderText(QStringLiteral("050-1234567"));
    address->setPlaceholderText(QStringLiteral("https://"));
    address->setToolTip(QStringLiteral("הכתובת שבה יעמוד האתר; ב-PDF כל פריט מקבל קוד QR וקישור אליו בה"));

    auto *grid = new QGridLayout(group);
    tabs::addFieldRow(grid, 0, QStringLiteral("טלפון להזמנות:"), phone);
    tabs::addFieldRow(grid, 1, QStringLiteral("דואר אלקטרוני להזמנות:"), email);
    tabs::addFieldRow(grid, 2, QStringLiteral("כתובת האתר:"), address);
    tabs::addFieldRow(grid, 3, QStringLiteral("תיאור האתר:"), description);
    grid->setColumnStretch(1, 1);
    return group;
}

void TitlesTab::chooseLogo()
{
    FileChooser::FileRequest request;
    // The dialog's filter list starts with all files; the image filter matches both the .JPG and
    // .JPEG spellings.
    request.nameFilters = {QStringLiteral("All Files (*.*)"),
                           QStringLiteral("Image files (GIF,JPG,PNG) (*.GIF *.JPG *.JPEG *.PNG)")};
    // Indexes count from zero, so 1 picks the image filter, the second entry.
    request.selectedFilter = 1; // the picture files are offered first
    // The remembered path is empty on the first call, and it changes only through this dialog;
    // typing a path into the box does not move the dialog's starting place.
    request.startPath = m_lastLogoChoice;
    const auto chosen = m_context.files->openFile(window(), request);
    // A cancelled dialog (no value) and an empty choice are treated alike: neither the box nor the
    // remembered path changes.
    if (!chosen || chosen->isEmpty())
        return;
    m_lastLogoChoice = *chosen;
    // Setting the text fires textChanged, which runs showLogo, so the preview updates without a
    // direct call here.
    m_logoBox->setText(*chosen);
}

void TitlesTab::showLogo()
{
    // The button shows the logo itself once it names a picture that can be read.
    QImageReader reader(m_logoBox->text());
    // Auto-transform applies the image's stored orientation, so a photo that was saved rotated
    // shows upright in the preview.
    reader.setAutoTransform(true);
    QImage logo;
    // The file is read only when the path is non-empty and names a regular file. An empty path, a
    // folder or a missing file leaves the image null.
    if (!m_logoBox->text().isEmpty() && QFileInfo(m_logoBox->text()).isFile())
        logo = reader.read();
    // The image is also null when the file exists but cannot be decoded, for example an
    // unsupported format. Every such case falls back to the standard folder icon.
    if (logo.isNull()) {
        m_logoButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        return;
    }
    // Scaling keeps the aspect ratio inside the 24×24 square: a 200×100 image becomes 24×12, and a
    // 50×150 image becomes 8×24.
    m_logoButton->setIcon(QPixmap::fromImage(
        logo.scaled(LogoPreviewSize, LogoPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace zorbin
