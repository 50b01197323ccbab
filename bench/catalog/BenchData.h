#pragma once

#include "common/Status.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

namespace zorbin::bench {

// The data of the catalog benchmark, made once in a folder and reused: the large demo
// accounting database (demo/make-demo-db.sh --items N) with its items' pictures spread over
// `pictures` distinct files (copies of the demo's pictures under their own names), and the
// settings of the run: 8 x 3 cells a page, a file per page, the lines picture (fitted into
// 120 x 90), name (captioned), key and the price of price list 1, sorted by name.
struct BenchData
{
    QString folder;         // holds the database, the pictures and the settings
    QString database;       // the accounting database
    QString settings;       // the INI file for zorbin-cli --settings
    QString picturesFolder; // the distinct pictures and the logo
    QString output;         // the output folder the settings name
    int items = 0;
    int pictures = 0;
    int rows = 8; // cells a page, as the settings have them (the peer script is told too)
    int columns = 3;
};

// Makes (or finds, when an earlier run made it) the data under `workFolder`; the output
// folder is `workFolder`/zorbin-out.
Result<BenchData> prepareBenchData(const QString &workFolder, int items, int pictures);

// A second workload, made differently (see ShopData.cpp): a shop's items as a generator makes
// them, not the demo script, shown 5 x 4 a page.
Result<BenchData> prepareShopData(const QString &workFolder, int items, int pictures);

// What the two workloads share: the demo's pictures copied to `count` names of their own.
QString distinctPictureName(int n);
Status copyPictures(const QString &demoFolder, const QString &target, int count);

// The files of a workload named `name` in `workFolder`/data, and the output folder
// `workFolder`/zorbin-out.
BenchData laidOut(const QString &workFolder, const QString &name, int items, int pictures);

// Makes `data`'s files unless an earlier run finished them (a ".complete" marker): its pictures
// from those of the demo in `demoFolder`, its database by `makeDatabase`, the demo's settings with
// the benchmark's connection, grid, lines and output folder.
Result<BenchData> madeOnce(const BenchData &data, const QString &demoFolder,
                           const std::function<Status(const BenchData &)> &makeDatabase);

} // namespace zorbin::bench
