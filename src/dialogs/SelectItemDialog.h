#pragma once

#include "control/ItemSelection.h"

#include <QDialog>

class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zorbin {

class ItemListModel;

// The item selection dialog ("בחירת פריטים להדפסה"): every item of the working database with
// its key, its name and its mark. A mark changed here is stored at once in tItems.Include, so
// the dialog has no save and no cancel; the next collection marks every item again.
class SelectItemDialog : public QDialog
{
    Q_OBJECT

public:
    // Opens the working database at `workDatabase` and lists every item, marked ones first. A
    // database that cannot be opened leaves the list empty and says why in the dialog.
    explicit SelectItemDialog(const QString &workDatabase, QWidget *parent = nullptr);
    ~SelectItemDialog() override;

    ItemListModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }

    void markAllItems();
    void unmarkAllItems();
    void findByKey();
    void findByName();
    void showMarkedItems();
    void showAllItems();

private:
    void buildGrid();
    QLayout *buildCommands();
    QWidget *buildSearch(const QString &frameName, const QString &buttonName, const QString &caption,
                         const QString &boxName, QPushButton *&button, QLineEdit *&box);
    void findRow(ItemSearchColumn column, const QString &text);
    void showOutcome(const Status &status);
    void fitColumns();

    ItemListModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_countLine = nullptr;
    QLineEdit *m_nameSearch = nullptr;
    QLineEdit *m_keySearch = nullptr;
    QPushButton *m_findByName = nullptr;
    QPushButton *m_findByKey = nullptr;
};

} // namespace zorbin
