// Keeps passes in a folder: adds a bundle's passes and lists them, most relevant first.
#include "samplefile.h"

#include <zentrin/passcollection.h>
#include <zentrin/passlistmodel.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString fileName = fileArgument(argc, argv, "samples.pkpasses");
    const QTemporaryDir folder;

    //! [collection]
    // Without setFolder() the collection keeps "passes" in the application's data folder.
    Zentrin::PassCollection wallet;
    wallet.setFolder(folder.path());
    Zentrin::PassListModel list;
    list.setCollection(&wallet);
    QObject::connect(&wallet, &Zentrin::PassCollection::loaded, &app, [&] {
        QString error;
        // One file per pass, named by the collection; a bundle adds all its passes or none.
        if (!wallet.importFile(fileName, &error))
            std::fprintf(stderr, "not added: %s\n", qPrintable(error));
        std::printf("%d passes, most relevant first:\n", list.rowCount());
        for (int row = 0; row < list.rowCount(); ++row) {
            const QModelIndex pass = list.index(row);
            std::printf("%s: %s\n", qPrintable(pass.data(Zentrin::PassListModel::OrganizationNameRole).toString()),
                        qPrintable(pass.data(Zentrin::PassListModel::DescriptionRole).toString()));
        }
        app.quit();
    }, Qt::SingleShotConnection);
    //! [collection]
    return app.exec();
}
