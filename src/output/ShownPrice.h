#pragma once

#include "common/DecimalAmount.h"
#include "common/Status.h"
#include "model/CatalogSettings.h"
#include "model/VatRate.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace zorbin {

struct CatalogField;

// The price an item shows on a price line: the stored price of the line's price list, with VAT
// added and rounded as the settings of that line say, or the text that stands for a missing price.
// Every output (the pages, the PDF, the web catalog, its order list and its feed) asks here, so
// that one item shows one figure everywhere.
struct ShownPrice
{
    std::optional<DecimalAmount> amount; // nothing: the missing-price text stands in its place
};

// The price rules of a run, read from the settings once, when the run starts.
class PriceRules
{
public:
    // No VAT, no rounding beyond cents, no missing-price text: the stored prices as they are.
    PriceRules() = default;
    explicit PriceRules(const CatalogSettings &settings);

    // The price a line of `field` (a price field) shows for `stored`, the working database's
    // value: null or zero (or no finite number) is a missing price, which shows the missing-price text when
    // the settings give one and 0.00 otherwise. With VAT, the amount is the stored one times (1 + rate /
    // 100), in decimal; it is then rounded once: to cents, to a whole amount, or up to the next amount ending
    // in .90, as the line's rounding says. An amount of zero or below is rounded to cents only. A stored text
    // that is not a number fails, quoting it.
    Result<ShownPrice> shown(const CatalogField &field, const QVariant &stored) const;

    // The text that stands for a missing price; empty when such a price shows 0.00.
    const QString &missingText() const { return m_missingText; }

private:
    struct Line
    {
        bool withVat = false;
        PriceRounding rounding = PriceRounding::None;
    };

    std::array<Line, 2> m_lines;
    int m_vatHundredths = DefaultVatHundredths;
    QString m_missingText;
};

} // namespace zorbin
