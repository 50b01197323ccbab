/*
 * Turns the settings record into SQL conditions by appending to one string: first the fixed key
 * exclusions, then each ticked range or pattern through a helper. Sort-group bounds are checked as
 * whole numbers and pasted bare. Key bounds and the filter pattern are pasted as apostrophe-quoted
 * literals. The first refused bound stops the build, and its fault is returned instead of the
 * text.
 */
#include "source/SourceCriteria.h"

#include "model/CatalogSettings.h"

#include <QRegularExpression>

namespace zorbin {
namespace {

// A text between apostrophes in the accounting database's SQL.
QString quoted(const QString &text)
{
    // Doubling each apostrophe keeps the value one SQL literal: O'Neil becomes 'O''Neil'.
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

bool isWholeNumber(const QString &text)
{
    // An optional sign, then digits only: "-3" and "+12" pass, while "+", "1.5" and "12a" do not.
    // The expression is built once and shared by every call.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    return whole.match(text).hasMatch();
}

// Appends one sort-group bound; `fieldName` is how the settings page labels the box.
Status appendSortBound(QString &criteria, const QString &typed, const QString &comparison,
                       const QString &fieldName)
{
    // A blank box adds no bound, so either end of the range may be left open.
    const QString bound = typed.trimmed();
    if (bound.isEmpty())
        return Status::ok();
    if (!isWholeNumber(bound))
        return Status::fault(QStringLiteral("בשדה \"%1\" של טווח קודי המיון כתוב \"%2\", וזה אינו מספר שלם. "
                                            "יש להקליד קוד מיון בספרות בלבד, או להשאיר את השדה ריק.")
                                 .arg(fieldName, bound));
    // The bound is pasted without quotes, as typed after trimming: " 12 " with ">=" adds " And
    // Items.SortGroup >= 12".
    criteria += QStringLiteral(" And Items.SortGroup ") + comparison + QLatin1Char(' ') + bound;
    return Status::ok();
}

void appendKeyBound(QString &criteria, const QString &typed, const QString &comparison)
{
    const QString bound = typed.trimmed();
    if (!bound.isEmpty())
        criteria += QStringLiteral(" And Items.ItemKey ") + comparison + QLatin1Char(' ') + quoted(bound);
}

// One piece per position of the filter field: the typed text, or "_" for any character.
// Nothing when no position is set.
QString filterPattern(const CatalogSettings &settings)
{
    QString pattern;
    bool anySet = false;
    // Example: boxes "A", "", "*" and "7" give "A__7". Only a box with real text sets anySet.
    for (const QString &box : settings.cutOff) {
        const QString text = box.trimmed();
        if (text.isEmpty() || text == QLatin1String("*")) {
            pattern += QLatin1Char('_');
        } else {
            pattern += text;
            anySet = true;
        }
    }
    // Boxes that are all blank or "*" give no filter at all, instead of a row of underscores that
    // would still demand a Filter of exactly that length.
    return anySet ? pattern : QString();
}

} // namespace

Result<QString> buildSourceCriteria(const CatalogSettings &settings)
{
    QString criteria = QStringLiteral(" And Items.ItemKey <> '#' And Items.ItemKey <> '*'");
    if (settings.sortCodeRange) {
        // The lower bound is checked first; when it is refused, the upper bound is never looked
        // at.
        if (Status status = appendSortBound(criteria, settings.sortCodeFrom, QStringLiteral(">="),
                                            QStringLiteral("מקוד מיון"));
            !status)
            return status;
        if (Status status = appendSortBound(criteria, settings.sortCodeTo, QStringLiteral("<="),
                                            QStringLiteral("עד קוד מיון"));
            !status)
            return status;
    }
    if (settings.cutOffFilter) {
        if (const QString pattern = filterPattern(settings); !pattern.isEmpty())
            criteria += QStringLiteral(" And Items.Filter Like ") + quoted(pattern);
    }
    if (settings.itemKeyRange) {
        appendKeyBound(criteria, settings.itemKeyFrom, QStringLiteral(">="));
        appendKeyBound(criteria, settings.itemKeyTo, QStringLiteral("<="));
    }
    return criteria;
}

} // namespace zorbin
