/*
 * Builds the publishing group as a free function. Four line boxes are bound to the PublishUrl,
 * PublishUser, PublishPassword and PublishKey keys, and a tool button lets the user pick the key
 * file through the context's file chooser. The address, user and key boxes show left to right, and
 * the password is masked. The chooser's lambda holds the context by reference and the key box and
 * group by pointer.
 */
#include "card/tabs/PublishGroup.h"

#include "card/CardContext.h"
#include "card/FileChooser.h"
#include "card/SettingsBinder.h"
#include "card/tabs/TabBuilding.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace zorbin {

using tabs::named;

QWidget *buildPublishGroup(CardContext &context, QWidget *parent)
{
    SettingsBinder &bind = context.binder;
    auto *group = new QGroupBox(QStringLiteral("פרסום"), parent);
    auto *address = named<QLineEdit>(QStringLiteral("txtPublishUrl"), group);
    auto *user = named<QLineEdit>(QStringLiteral("txtPublishUser"), group);
    auto *password = named<QLineEdit>(QStringLiteral("txtPublishPassword"), group);
    auto *key = named<QLineEdit>(QStringLiteral("txtPublishKey"), group);
    bind.text(address, QStringLiteral("PublishUrl"));
    bind.text(user, QStringLiteral("PublishUser"));
    bind.text(password, QStringLiteral("PublishPassword"));
    bind.text(key, QStringLiteral("PublishKey"));
    address->setPlaceholderText(QStringLiteral("sftp://host/path"));
    password->setEchoMode(QLineEdit::Password);
    for (QLineEdit *box : {address, user, key})
        tabs::showLeftToRight(box);

    auto *choose = named<QToolButton>(QStringLiteral("cmdPublishKey"), group);
    choose->setIcon(choose->style()->standardIcon(QStyle::SP_DirOpenIcon));
    choose->setToolTip(QStringLiteral("בחירת קובץ המפתח"));
    choose->setAccessibleName(choose->toolTip());
    // The group is the connection's context object, so the connection ends when the group is
    // destroyed. context.files is read at each click, so a chooser set after the group was built
    // is the one used.
    QObject::connect(choose, &QToolButton::clicked, group, [&context, key, group] {
        FileChooser::FileRequest request;
        request.nameFilters = {QStringLiteral("All Files (*)")};
        // An empty key box starts the chooser in the .ssh folder under the home folder. Otherwise
        // it starts at the path already typed.
        request.startPath =
            key->text().isEmpty() ? QDir::home().filePath(QStringLiteral(".ssh")) : key->text();
        // The key box changes only when the chooser returns a non-empty path. A cancel that
        // returns no value, or an empty string, leaves the box as it was.
        if (const auto chosen = context.files->openFile(group->window(), request);
            chosen && !chosen->isEmpty())
            key->setText(*chosen);
    });
    auto *keyRow = new QWidget(group);
    auto *keyLayout = new QHBoxLayout(keyRow);
    // Zero margins keep the key box in line with the boxes of the other rows.
    keyLayout->setContentsMargins(0, 0, 0, 0);
    keyLayout->addWidget(key, 1);
    keyLayout->addWidget(choose);

    auto *grid = new QGridLayout(group);
    tabs::addFieldRow(grid, 0, QStringLiteral("כתובת לפרסום:"), address);
    tabs::addFieldRow(grid, 1, QStringLiteral("משתמש:"), user);
    tabs::addFieldRow(grid, 2, QStringLiteral("סיסמה:"), password);
    tabs::addFieldRow(grid, 3, QStringLiteral("קובץ מפתח (SFTP):"), key, keyRow);
    grid->setColumnStretch(1, 1);
    return group;
}

} // namespace zorbin
