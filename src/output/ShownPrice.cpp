#include "output/ShownPrice.h"

#include "model/CatalogField.h"
#include "model/VatRate.h"
#include "output/FileNaming.h"

namespace zorbin {

PriceRules::PriceRules(const CatalogSettings &settings)
    : m_vatHundredths(vatHundredthsOf(settings.vatRate).value_or(DefaultVatHundredths)),
      m_missingText(settings.missingPriceText)
{
    // Price line n is kept in m_lines[n - 1], the same mapping that shown() uses with
    // field.priceLine.
    for (int priceLine : {1, 2}) {
        Line &line = m_lines[static_cast<std::size_t>(priceLine - 1)];
        line.withVat = settings.priceWithVat(priceLine);
        line.rounding = settings.priceRounding(priceLine).value_or(PriceRounding::None);
    }
}

Result<ShownPrice> PriceRules::shown(const CatalogField &field, const QVariant &stored) const
{
    Q_ASSERT(field.isPrice());
    const Result<double> number = numberOrZero(stored);
    if (!number)
        return number.status();
    // An infinity or a NaN is no price a shop can mean: it counts as missing.
    std::optional<DecimalAmount> amount = DecimalAmount::fromDouble(number.value());
    // With no missing-price text, a missing price is a zero amount and shows as 0.00; otherwise
    // the amount is left empty so that the text shows.
    if (!amount || amount->isZero())
        return m_missingText.isEmpty() ? ShownPrice{DecimalAmount()} : ShownPrice{};
    const Line &line = m_lines[static_cast<std::size_t>(field.priceLine - 1)];
    if (line.withVat)
        amount = amount->plusPercent(m_vatHundredths);
    // A negative amount skips the line's rounding and is only rounded to cents.
    if (amount->isNegative())
        return ShownPrice{amount->roundedToCents()};
    switch (line.rounding) {
    case PriceRounding::Whole:
        return ShownPrice{amount->roundedToWhole()};
    case PriceRounding::UpToNinety:
        return ShownPrice{amount->roundedUpToNinety()};
    case PriceRounding::None:
        break;
    }
    return ShownPrice{amount->roundedToCents()};
}

} // namespace zorbin
