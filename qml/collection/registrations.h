#ifndef ZENTRIN_QML_COLLECTION_REGISTRATIONS_H
#define ZENTRIN_QML_COLLECTION_REGISTRATIONS_H

#include <zentrin/passcollection.h>
#include <zentrin/passlistmodel.h>

#include <QtQml/qqml.h>

// The collection library's types, as they are: a document makes a collection over a
// folder and a model over the collection.
struct PassCollectionForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(PassCollection)
    QML_FOREIGN(Zentrin::PassCollection)
};

struct PassListModelForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(PassListModel)
    QML_FOREIGN(Zentrin::PassListModel)
};

#endif
