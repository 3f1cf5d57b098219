// Imports the installed "ambrel.pkpass" from the import path in QML_IMPORT_PATH and
// exits with 0 when the document sees the module's types and, with the library,
// the pass handed to it.
#ifdef WITH_LIBRARY
#include <zentrin/pass.h>
#endif

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cstdio>
#include <memory>

namespace {

// Whether the process mapped the plugin from below `importPath`, not from anywhere else.
bool pluginMappedFrom(const QByteArray &importPath)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray plugin = importPath + "/ambrel/pkpass/libqml_ambrel_pkpass_zentrinqmlplugin.so";
    const QByteArray mappings = maps.readAll();
    return mappings.contains(plugin)
        && mappings.count("libqml_ambrel_pkpass_zentrinqmlplugin.so") == mappings.count(plugin);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QByteArray importPath = qgetenv("QML_IMPORT_PATH");

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQml
import ambrel.pkpass

QtObject {
    property Pass pass
    property barcode code
    readonly property bool typesSeen: Barcode.QR === 1 && Pass.StoreCard === 4 && BoardingPass.Train === 3
                                      && code.format === Barcode.Invalid
    readonly property bool passSeen: pass !== null && pass.type === Pass.BoardingPass
                                     && pass.transitType === BoardingPass.Generic && pass.headerFields.length === 0
}
)",
                      QUrl(QStringLiteral("check.qml")));

    // Qt 6.4 crashes when a component that failed to compile is asked for an object
    // with initial properties, so its errors are reported first.
    if (!component.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }

    QVariantMap initialProperties;
#ifdef WITH_LIBRARY
    Zentrin::BoardingPass pass;
    initialProperties.insert(QStringLiteral("pass"), QVariant::fromValue(static_cast<Zentrin::Pass *>(&pass)));
#endif
    const std::unique_ptr<QObject> object(component.createWithInitialProperties(initialProperties));
    if (!object) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    if (!object->property("typesSeen").toBool()) {
        std::fprintf(stderr, "the module's types are not as expected\n");
        return 1;
    }
#ifdef WITH_LIBRARY
    if (!object->property("passSeen").toBool()) {
        std::fprintf(stderr, "the pass did not read as expected\n");
        return 1;
    }
#endif
    if (!pluginMappedFrom(importPath)) {
        std::fprintf(stderr, "the plugin was not loaded from %s\n", importPath.constData());
        return 1;
    }
    return 0;
}
