#ifndef ZENTRIN_TESTS_COLLECTIONFIXTURES_H
#define ZENTRIN_TESTS_COLLECTIONFIXTURES_H

#include "packagebuilder.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <utility>

// Packages and folders for the collection's tests.
namespace CollectionFixtures {

// A pass of the builder's pass type with that serial number and description, of the
// given type member, with `extra` members added to "pass.json".
inline QByteArray pass(const QString &serial, const QString &description, const QJsonObject &extra = {},
                       const char *typeMember = "generic")
{
    QJsonObject json = PackageBuilder::passObject(typeMember);
    json.insert(QStringLiteral("serialNumber"), serial);
    json.insert(QStringLiteral("description"), description);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return PackageBuilder::package(json);
}

// A bundle whose entries are the given packages, named "1.pkpass", "2.pkpass", ….
inline QByteArray bundle(const QList<QByteArray> &packages)
{
    PackageBuilder builder;
    for (qsizetype i = 0; i < packages.size(); ++i)
        builder.addFile(QString::number(i + 1) + QStringLiteral(".pkpass"), packages.at(i));
    return builder.build();
}

inline bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry of a folder, hidden ones too, with the bytes of files ("<dir>" for folders).
inline QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> result;
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        QFile file(entry.absoluteFilePath());
        result.insert(entry.fileName(),
                      entry.isDir() ? QByteArray("<dir>") : (file.open(QIODevice::ReadOnly) ? file.readAll() : "?"));
    }
    return result;
}

} // namespace CollectionFixtures

#endif
