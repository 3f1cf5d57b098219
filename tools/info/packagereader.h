#ifndef ZENTRIN_INFO_PACKAGEREADER_H
#define ZENTRIN_INFO_PACKAGEREADER_H

#include <zentrin/pass.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct LoadedPass
{
    QString entry; // the member name inside a bundle, else empty
    std::unique_ptr<Zentrin::Pass> pass;
    QStringList warnings; // what the library logged although the load succeeded
    QByteArray packageData; // the entry's bytes inside a bundle (shared with the pass), else empty
};

struct LoadProblem
{
    QString entry; // the member name inside a bundle, else empty
    QString reason;
};

struct PackageContents
{
    bool isBundle = false;
    std::vector<LoadedPass> passes;
    std::vector<LoadProblem> problems;
};

// Reads a pass package or a bundle of them. A file is a bundle when it is not a
// pass itself, is a ZIP archive without a root "pass.json", and holds passes.
PackageContents readPackage(const QString &fileName);

#endif
