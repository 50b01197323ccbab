#pragma once

#include "common/Status.h"
#include "platform/ValueFormat.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace zorbin {

class CatalogRows;
class ImageSizes;
class Windows1255Writer;
struct CatalogField;
struct PageLayout;
struct UsedLine;

// The image element of each picture reference of a run (the picture's file and fitted size), in
// the code page of the page, with its line end: made at the first item that shows it and kept.
// The page threads ask for them together: each makes the ones it meets first, so that reading
// the pictures' headers is shared out with the pages.
//
// `layout` and `sizes` must outlive the object.
class PictureElements
{
public:
    PictureElements(const PageLayout &layout, QString imagesFolder, ImageSizes &sizes);

    // The element of a reference; empty for none (an item without a picture gets an empty cell
    // rather than a broken image). Made when new; may be called from several threads.
    const QByteArray &of(QStringView reference);

private:
    QByteArray make(QStringView reference);

    const PageLayout &m_layout;
    QString m_imagesFolder;
    ImageSizes &m_sizes;
    // Found by the reference where the rows hold it. An element, once in, stays where it is.
    struct ReferenceHash
    {
        using is_transparent = void;
        std::size_t operator()(QStringView text) const { return qHash(text); }
    };
    std::shared_mutex m_lock; // over m_elements
    std::unordered_map<QString, QByteArray, ReferenceHash, std::equal_to<>> m_elements;
};

// Writes the lines of one item's grid cell: for each used cell line its caption and its value,
// or the picture. Values from the working database are escaped; captions go in as typed.
//
// `layout`, `rows` and `pictures` must outlive the writer. What is the same in every cell (the
// rows' columns, the markup and captions of each line, the image element of each picture) is
// prepared once, in the code page of the page, so that a cell costs little more than its values.
class ItemCell
{
public:
    ItemCell(const PageLayout &layout, const CatalogRows &rows, PictureElements &pictures,
             Separators separators);

    // The cell lines of the rows' current item. Fails when a price is not a number.
    Status write(Windows1255Writer &page);

private:
    // One used line, ready to write.
    struct Line
    {
        int value = -1;              // the rows' column of the field
        int coin = -1;               // prices only: the column of the currency
        QByteArray start;            // from the row to the opening tag of the value's cell
        QByteArray startLeftToRight; // texts without a Hebrew letter: the same, read left to right
    };

    Line prepareLine(const UsedLine &line) const;
    Status writeValue(Windows1255Writer &page, const Line &line, const CatalogField &field);

    const PageLayout &m_layout;
    const CatalogRows &m_rows;
    PictureElements &m_pictures;
    Separators m_separators;
    std::vector<Line> m_lines; // one per used line
};

} // namespace zorbin
