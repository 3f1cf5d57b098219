#include "collectionimageprovider.h"

#include <zentrin/passlistmodel.h>

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>

// Generated with the type registrations of the module.
void qml_register_types_ambrel_pkpass_collection();

// The plugin of "ambrel.pkpass.collection": registers its types and gives each engine
// that imports it the provider of the list model's pictures.
class ambrel_pkpass_collectionPlugin : public QQmlEngineExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    explicit ambrel_pkpass_collectionPlugin(QObject *parent = nullptr)
        : QQmlEngineExtensionPlugin(parent)
    {
        // Keeps the registrations linked in.
        volatile auto registration = &qml_register_types_ambrel_pkpass_collection;
        Q_UNUSED(registration)
    }

    void initializeEngine(QQmlEngine *engine, const char *) override
    {
        if (!engine->imageProvider(Zentrin::PassListModel::imageProviderId))
            engine->addImageProvider(Zentrin::PassListModel::imageProviderId, new CollectionImageProvider);
    }
};

#include "plugin.moc"
