#pragma once

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zorbin {

struct CardContext;

// The group "עדכון אוטומטי" of the titles tab: when the catalog is brought up to date by itself
// (`cmbUpdateSchedule`: never, once a day, every so many hours), the time of the daily update
// (`txtUpdateTime`), the hours between two updates (`txtUpdateHours`), each box open only for
// its schedule; and when the last scheduled update ran and how it ended (`lblLastUpdate`, from
// the updates' log, read again whenever the group is shown). Saving the settings installs or
// removes the schedule. `context` must outlive the group.
class UpdateGroup : public QGroupBox
{
    Q_OBJECT

public:
    UpdateGroup(CardContext &context, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void enableFields();
    void showLastUpdate();

    QComboBox *m_schedule = nullptr;
    QLineEdit *m_time = nullptr;
    QLineEdit *m_hours = nullptr;
    QLabel *m_lastUpdate = nullptr;
};

} // namespace zorbin
