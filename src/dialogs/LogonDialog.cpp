/*
 * Builds the connection dialog's widgets and copies values between them and a LogonForm, which
 * does the testing and saving. The constructor builds the layout first and then loads the
 * parameters, so the widgets exist before anything is written into them. Before a test or OK,
 * takeWidgets copies what the user typed into the form. showForm goes the other way, copying the
 * form into the widgets. Any failing Status from the form is shown in a right-to-left message box.
 */
#include "dialogs/LogonDialog.h"

#include "model/ConnectionParams.h"
#include "model/UserPort.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorbin {
namespace {

// The widget is owned by `parent`, and its object name is the one the dialog's widgets are known
// by.
QLineEdit *lineEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// Turning off auto-default stops Enter in a line edit from pressing the nearest button, so only
// clicks run Test, OK or Cancel.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *push = new QPushButton(caption, parent);
    push->setObjectName(name);
    push->setAutoDefault(false);
    return push;
}

} // namespace

// Both references are kept for the dialog's whole life. load() must run after buildLayout(),
// because showForm writes into the widgets that buildLayout creates.
LogonDialog::LogonDialog(SettingsStore &store, ConnectionParams &params, QWidget *parent)
    : QDialog(parent), m_store(store), m_params(params)
{
    buildLayout();
    load();
}

LogonDialog::~LogonDialog() = default;

void LogonDialog::buildLayout()
{
    setObjectName(QStringLiteral("frmLogon"));
    setWindowTitle(QStringLiteral("הגדרות התחברות לויזקאונט חלונות"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    auto *frame = new QGroupBox(QStringLiteral("ערכי התחברות"), this);
    m_serverBox = lineEdit(QStringLiteral("txtConnServer"), frame);
    m_userBox = lineEdit(QStringLiteral("txtConnUID"), frame);
    m_passwordBox = lineEdit(QStringLiteral("txtConnPWD"), frame);
    m_passwordBox->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "*", whatever the style's own masking character.
    m_passwordBox->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    m_databaseBox = lineEdit(QStringLiteral("txtConnDatabase"), frame);
    m_kindList = new QComboBox(frame);
    m_kindList->setObjectName(QStringLiteral("CmbConnType"));
    // The combo box uses the form's own list as its model, so its entries are the form's kinds.
    // The selected index is still copied separately by showForm and takeWidgets.
    m_kindList->setModel(&m_form.kinds);

    auto *fields = new QFormLayout(frame);
    fields->addRow(QStringLiteral("שרת נתונים:"), m_serverBox);
    fields->addRow(QStringLiteral("משתמש:"), m_userBox);
    fields->addRow(QStringLiteral("סיסמה:"), m_passwordBox);
    fields->addRow(QStringLiteral("בסיס נתונים:"), m_databaseBox);
    fields->addRow(QStringLiteral("סוג בסיס הנתונים:"), m_kindList);

    // This line shows the form's message: the recommendation to test when the dialog opens, and
    // the test's outcome after a test.
    m_messageLine = new QLabel(this);
    m_messageLine->setObjectName(QStringLiteral("LblMsg"));
    m_messageLine->setWordWrap(true);

    m_testButton = button(QStringLiteral("CmdCheck"), QStringLiteral("בדיקה"), this);
    m_okButton = button(QStringLiteral("cmdOK"), QStringLiteral("אישור"), this);
    m_cancelButton = button(QStringLiteral("cmdCancel"), QStringLiteral("ביטול"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_testButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(m_messageLine);
    layout->addLayout(buttons);

    connect(m_testButton, &QPushButton::clicked, this, &LogonDialog::test);
    connect(m_okButton, &QPushButton::clicked, this, &LogonDialog::confirm);
    // Cancel only rejects, so the form, the parameters and the store stay as they were.
    connect(m_cancelButton, &QPushButton::clicked, this, &LogonDialog::reject);
}

void LogonDialog::showForm()
{
    m_serverBox->setText(m_form.server);
    m_userBox->setText(m_form.user);
    m_passwordBox->setText(m_form.password);
    m_databaseBox->setText(m_form.database);
    // An index of -1 leaves the combo box with no selection, which the form reads back as kind 0.
    m_kindList->setCurrentIndex(m_form.kinds.currentIndex());
    m_messageLine->setText(m_form.message);
}

void LogonDialog::takeWidgets()
{
    m_form.server = m_serverBox->text();
    m_form.user = m_userBox->text();
    m_form.password = m_passwordBox->text();
    m_form.database = m_databaseBox->text();
    m_form.kinds.setCurrentIndex(m_kindList->currentIndex());
}

void LogonDialog::load()
{
    m_form.load(m_params);
    showForm();
}

void LogonDialog::test()
{
    // The test uses the typed values, not the saved parameters, so they must reach the form first.
    takeWidgets();
    // The test blocks while the connection opens. The wait cursor is restored before any fault
    // box, so that box shows a normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status outcome = m_form.test();
    QApplication::restoreOverrideCursor();
    m_messageLine->setText(m_form.message);
    // A successful test only changes the message line; no box is shown.
    showFault(outcome);
}

void LogonDialog::confirm()
{
    takeWidgets();
    // The values are in force for this session even when they could not be saved.
    showFault(m_form.confirm(m_params, m_store));
    // The dialog closes even after a save fault box, because the parameters were already replaced.
    accept();
}

void LogonDialog::showFault(const Status &status)
{
    if (status)
        return;
    // The box runs modally over this dialog until Ok is pressed, and takes the title shared with
    // other fault boxes.
    QMessageBox box(QMessageBox::Critical, FaultTitle, status.description(), QMessageBox::Ok, this);
    box.setLayoutDirection(Qt::RightToLeft);
    box.exec();
}

} // namespace zorbin
