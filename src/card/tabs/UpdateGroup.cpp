/*
 * Builds the automatic update group, with the schedule combo, the time and hours boxes and the
 * last-update label, and binds the first three to their settings. enableFields reads the combo's
 * index as an UpdateSchedule and opens only the box that belongs to that schedule. It runs at
 * construction, on each index change and from the binder's custom hook. showLastUpdate fills the
 * label from the update log at construction and again each time the group is shown.
 */
#include "card/tabs/UpdateGroup.h"

#include "card/CardContext.h"
#include "card/SettingsBinder.h"
#include "card/tabs/TabBuilding.h"
#include "control/UpdateLog.h"
#include "model/UpdateSchedule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace zorbin {

using tabs::named;

namespace {

// Five characters is the length of an HH:MM time.
constexpr int MaxLengthTime = 5;  // "06:30"
constexpr int MaxLengthHours = 2; // up to 23

} // namespace

UpdateGroup::UpdateGroup(CardContext &context, QWidget *parent)
    : QGroupBox(QStringLiteral("עדכון אוטומטי"), parent)
{
    SettingsBinder &bind = context.binder;
    m_schedule = named<QComboBox>(QStringLiteral("cmbUpdateSchedule"), this);
    m_time = named<QLineEdit>(QStringLiteral("txtUpdateTime"), this);
    m_hours = named<QLineEdit>(QStringLiteral("txtUpdateHours"), this);
    m_lastUpdate = named<QLabel>(QStringLiteral("lblLastUpdate"), this);
    bind.choice(m_schedule, QStringLiteral("UpdateSchedule"),
                {QStringLiteral("ללא"), QStringLiteral("פעם ביום"), QStringLiteral("כל כמה שעות")});
    bind.text(m_time, QStringLiteral("UpdateTime"), MaxLengthTime);
    // A blank box (no number) is accepted. Any other number must lie between LeastUpdateHours and
    // MostUpdateHours inclusive. The lambda returns no message to accept the value, or a message
    // stating that range to reject it.
    bind.number(m_hours, QStringLiteral("UpdateHours"), MaxLengthHours, [](const std::optional<int> &hours) {
        if (!hours || (*hours >= LeastUpdateHours && *hours <= MostUpdateHours))
            return std::optional<QString>();
        return std::optional<QString>(
            QStringLiteral("מספר שלם מ-%1 עד %2").arg(LeastUpdateHours).arg(MostUpdateHours));
    });
    tabs::showLeftToRight(m_time);
    tabs::fitToCharacters(m_time, MaxLengthTime, QLatin1Char('0'));
    m_time->setPlaceholderText(QStringLiteral("06:00"));
    m_schedule->setToolTip(
        QStringLiteral("העדכון אוסף את הנתונים, כותב את קטלוג האינטרנט ואת קובץ ה-PDF ומפרסם "
                       "את מה שהשתנה; הוא נקבע כששומרים את ההגדרות"));
    m_lastUpdate->setWordWrap(true);
    connect(m_schedule, &QComboBox::currentIndexChanged, this, &UpdateGroup::enableFields);
    // Routing the binder's custom hook to enableFields lets the boxes' enabled state follow the
    // combo whenever the binder calls that hook, and not only on the combo's own signal.
    bind.custom([this] { enableFields(); });

    auto *grid = new QGridLayout(this);
    tabs::addFieldRow(grid, 0, QStringLiteral("עדכון:"), m_schedule);
    // Beside its caption, although the box itself reads left to right.
    tabs::addFieldRow(grid, 1, QStringLiteral("בשעה:"), m_time, nullptr, Qt::AlignRight | Qt::AlignAbsolute);
    tabs::addFieldRow(grid, 2, QStringLiteral("כל כמה שעות:"), m_hours, nullptr, Qt::AlignLeading);
    grid->addWidget(m_lastUpdate, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    enableFields();
    showLastUpdate();
}

void UpdateGroup::showEvent(QShowEvent *event)
{
    // The base handler runs first, then the label is reread, so it shows the log as it stands at
    // each showing rather than as it was when the group was built.
    QGroupBox::showEvent(event);
    showLastUpdate();
}

void UpdateGroup::enableFields()
{
    // The cast relies on the combo's three items being listed above in the same order as the
    // UpdateSchedule values.
    const auto schedule = static_cast<UpdateSchedule>(m_schedule->currentIndex());
    m_time->setEnabled(schedule == UpdateSchedule::Daily);
    m_hours->setEnabled(schedule == UpdateSchedule::EveryHours);
}

void UpdateGroup::showLastUpdate()
{
    m_lastUpdate->setText(lastScheduledUpdateText(lastScheduledUpdate(updateLogFolder())));
}

} // namespace zorbin
