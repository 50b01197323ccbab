#include "workdb/CollectionRun.h"

#include "model/CatalogSettings.h"
#include "model/ConnectionParams.h"
#include "model/RunContext.h"
#include "model/RunState.h"
#include "model/UserPort.h"
#include "workdb/CollectionLock.h"
#include "workdb/CollectionSteps.h"
#include "workdb/WorkDatabase.h"
#include "workdb/WorkDatabasePath.h"

#include <QScopeGuard>
#include <memory>
#include <vector>

namespace zorbin {

Status nothingChosen(const QString &what)
{
    return Status::fault(QStringLiteral("סומן לאסוף %1, אך לא נבחר ברשימה איזה. "
                                        "יש לבחור אותו בלשונית \"הגדרות נתונים\" או לבטל את הסימון.")
                             .arg(what));
}

std::span<const ChosenList> chosenLists()
{
    static const ChosenList lists[] = {
        {&CatalogSettings::collectPrice1, &CatalogSettings::priceList1, true, 1, u"סורק מחירון ראשי",
         u"מחירון ראשי"},
        {&CatalogSettings::collectPrice2, &CatalogSettings::priceList2, true, 2, u"סורק מחירון משני",
         u"מחירון משני"},
        {&CatalogSettings::collectNote1, &CatalogSettings::extraNote1, false, 1, u"סורק נתון נוסף 1",
         u"נתון נוסף 1"},
        {&CatalogSettings::collectNote2, &CatalogSettings::extraNote2, false, 2, u"סורק נתון נוסף 2",
         u"נתון נוסף 2"},
    };
    return lists;
}

namespace {

// A step of a collection: its status line, and its source, or why it cannot run.
struct Step
{
    QString status;
    // The run ends with this fault when it reaches the step (a list to collect, none chosen).
    Status fault;
    // The step fails at once with this when it is reached (its statement is not allowed).
    Status refused;
    std::unique_ptr<StepSource> source; // otherwise
};

// The steps in their order: items, sort groups, the chosen price lists and notes; none after
// one that cannot run, which ends the run.
std::vector<Step> stepsOf(const RunContext &context)
{
    const CatalogSettings &settings = context.settings;
    std::vector<Step> steps;
    const auto add = [&](const QString &status, Result<CopyPlan> plan) {
        Step step{status, Status::ok(), plan.status(), nullptr};
        if (plan)
            step.source = std::make_unique<StepSource>(context, std::move(plan).value());
        steps.push_back(std::move(step));
        return plan.isOk();
    };
    if (!add(QStringLiteral("סורק את רשימת הפריטים"), itemsPlan(settings)) ||
        !add(QStringLiteral("סורק קודי מיון"), sortGroupsPlan()))
        return steps;
    for (const ChosenList &chosen : chosenLists()) {
        if (!(settings.*chosen.collect))
            continue;
        const std::optional<std::int32_t> number = (settings.*chosen.list).currentItemData();
        if (!number) {
            steps.push_back({QString::fromUtf16(chosen.status),
                             nothingChosen(QString::fromUtf16(chosen.name)), Status::ok(), nullptr});
            return steps;
        }
        if (!add(QString::fromUtf16(chosen.status), chosen.price
                                                        ? pricesPlan(settings, chosen.digit, *number)
                                                        : extraNotesPlan(settings, chosen.digit, *number)))
            return steps;
    }
    return steps;
}

// From a database file, each step's rows are read as soon as the step before has read its
// own: the sources start one after the other, the first now, and go in the same order (see
// StepSource::thenStart). Through ODBC each starts with its step: a server's statement may take
// long to give its first rows, and a stop would wait for those of a step that never runs.
void chain(const RunContext &context, std::vector<Step> &steps)
{
    if (context.connection.kind != ConnectionKind::File)
        return;
    StepSource *before = nullptr;
    for (Step &step : steps) {
        if (!step.source)
            break;
        if (before)
            before->thenStart(*step.source);
        before = step.source.get();
    }
    if (!steps.empty() && steps.front().source)
        steps.front().source->start();
}

} // namespace

Result<CollectionReport> runCollection(RunContext &context)
{
    Result<std::unique_ptr<CollectionLock>> lock = CollectionLock::acquire(workDatabasePath());
    if (!lock)
        return lock.status();
    RunState &state = context.state;

    // From a database file, the items are read while the working database is made.
    std::vector<Step> steps = stepsOf(context);
    chain(context, steps);
    const auto inOrder = qScopeGuard([&steps] {
        for (Step &step : steps)
            step.source.reset();
    });
    context.user.showStatus(QStringLiteral("מאתחל בסיס נתונים זמני"));
    // The last collection's database goes first, so no run reads it as this collection's.
    state.workDatabase.clear();
    Result<QString> created = createWorkDatabase(context);
    if (!created)
        return created.status();
    state.workDatabase = created.value();
    // The stop request stays set once made, so every later step ends at its first progress point.
    Finish finish = Finish::Done;
    for (Step &step : steps) {
        context.user.showStatus(step.status);
        if (step.fault.failed())
            return step.fault;
        if (step.refused.failed())
            return CollectionReport{step.refused, finish};
        const Result<Finish> copied = runCopyLoop(context, state.workDatabase, *step.source);
        if (!copied)
            return CollectionReport{copied.status(), finish};
        if (copied.value() == Finish::Stopped)
            finish = Finish::Stopped;
    }
    context.user.showStatus(QStringLiteral("סריקת הנתונים הסתיימה"));
    return CollectionReport{Status::ok(), finish};
}

} // namespace zorbin
