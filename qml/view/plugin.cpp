#include "barcodeimageprovider.h"
#include "passimageprovider.h"

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>

// Generated with the type registrations of the module.
void qml_register_types_ambrel_pkpass_view();

// The plugin of "ambrel.pkpass.view": registers its types and gives each engine that
// imports it the two image providers the card uses.
class ambrel_pkpass_viewPlugin : public QQmlEngineExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    explicit ambrel_pkpass_viewPlugin(QObject *parent = nullptr)
        : QQmlEngineExtensionPlugin(parent)
    {
        // Keeps the registrations linked in.
        volatile auto registration = &qml_register_types_ambrel_pkpass_view;
        Q_UNUSED(registration)
    }

    void initializeEngine(QQmlEngine *engine, const char *) override
    {
        if (!engine->imageProvider(BarcodeImageProvider::providerId))
            engine->addImageProvider(BarcodeImageProvider::providerId, new BarcodeImageProvider);
        if (!engine->imageProvider(PassImageProvider::providerId))
            engine->addImageProvider(PassImageProvider::providerId, new PassImageProvider);
    }
};

#include "plugin.moc"
