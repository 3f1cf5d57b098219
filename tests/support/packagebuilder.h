#ifndef ZENTRIN_TESTS_PACKAGEBUILDER_H
#define ZENTRIN_TESTS_PACKAGEBUILDER_H

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// Builds ZIP archives in memory for tests: pass packages, bundles and broken archives.
class PackageBuilder
{
public:
    enum Compression { Deflated, Stored };

    // A member file. Directories in the name need no entry of their own.
    PackageBuilder &addFile(const QString &name, const QByteArray &data, Compression compression = Deflated);
    // "pass.json" holding `object` as compact JSON.
    PackageBuilder &addPassJson(const QJsonObject &object);
    // An explicit directory entry ("name/").
    PackageBuilder &addDirectory(const QString &name);
    // A member listed in the archive whose data fails its CRC check when read.
    PackageBuilder &addUnreadableFile(const QString &name, const QByteArray &data);
    // A member encrypted (AES-256) with a password that readers are not given.
    PackageBuilder &addEncryptedFile(const QString &name, const QByteArray &data);

    QByteArray build() const;

    // A minimal valid "pass.json" object of the given type member, e.g. "generic".
    static QJsonObject passObject(const char *typeMember, const QJsonObject &typeObject = {});
    // A package holding only that "pass.json".
    static QByteArray package(const QJsonObject &passJson);

private:
    struct Member
    {
        QString name;
        QByteArray data;
        Compression compression;
        bool directory;
        bool unreadable;
        bool encrypted = false;
    };
    QList<Member> m_members;
};

#endif
