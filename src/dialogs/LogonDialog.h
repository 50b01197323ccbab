#pragma once

#include "dialogs/LogonForm.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zorbin {

class SettingsStore;
struct ConnectionParams;

// The connection dialog: the five connection values, a test of them and OK/Cancel. It opens on
// the control's parameters; OK replaces them and saves them to the store; Cancel changes
// nothing. The test uses the values typed in the dialog and saves nothing; a failed test shows
// the fault in a message box and leaves the dialog open.
//
// `store` and `params` must outlive the dialog. Widgets carry their system names as object names
// (txtConnServer, CmdCheck, LblMsg, ...).
class LogonDialog : public QDialog
{
    Q_OBJECT

public:
    LogonDialog(SettingsStore &store, ConnectionParams &params, QWidget *parent = nullptr);
    ~LogonDialog() override;

    // The form the widgets show, for tests and for the handlers.
    LogonForm &form() { return m_form; }

    // The handlers: the dialog opens on the parameters; the test button; OK.
    void load();
    void test();
    void confirm();

private:
    void buildLayout();
    void showForm();                      // form -> widgets
    void takeWidgets();                   // widgets -> form
    void showFault(const Status &status); // in the fault box, when it is one

    SettingsStore &m_store;
    ConnectionParams &m_params;
    LogonForm m_form;
    QLineEdit *m_serverBox = nullptr;
    QLineEdit *m_userBox = nullptr;
    QLineEdit *m_passwordBox = nullptr;
    QLineEdit *m_databaseBox = nullptr;
    QComboBox *m_kindList = nullptr;
    QLabel *m_messageLine = nullptr;
    QPushButton *m_testButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace zorbin
