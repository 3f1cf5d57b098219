// Loads a document that imports the installed "ambrel.pkpass.update" from the import
// path in QML_IMPORT_PATH, and prints the status of its PassUpdate.
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport ambrel.pkpass.update 1.0\nPassUpdate { }\n", QUrl());
    const std::unique_ptr<QObject> update(component.create());
    if (!update) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    std::printf("status %d\n", update->property("status").toInt());
    return 0;
}
