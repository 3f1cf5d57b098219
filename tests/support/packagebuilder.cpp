/*
 * Collects descriptions of archive members and turns them into the bytes of a ZIP file with
 * libzip. The add functions only append to m_members and return the builder, so calls can be
 * chained; build() walks that list, writes to a memory target and reads the result back.
 * Unreadable members are written intact and damaged in the finished bytes, since libzip computes
 * the checksums itself.
 */
#include "packagebuilder.h"

#include <QJsonDocument>

#include <zip.h>

#include <cstdlib>

PackageBuilder &PackageBuilder::addFile(const QString &name, const QByteArray &data, Compression compression)
{
    m_members.append({ name, data, compression, false, false });
    return *this;
}

PackageBuilder &PackageBuilder::addPassJson(const QJsonObject &object)
{
    return addFile(QStringLiteral("pass.json"), QJsonDocument(object).toJson(QJsonDocument::Compact));
}

PackageBuilder &PackageBuilder::addDirectory(const QString &name)
{
    m_members.append({ name, {}, Stored, true, false });
    return *this;
}

PackageBuilder &PackageBuilder::addUnreadableFile(const QString &name, const QByteArray &data)
{
    // Stored, so that build() can find the data verbatim in the finished archive.
    m_members.append({ name, data, Stored, false, true });
    return *this;
}

PackageBuilder &PackageBuilder::addEncryptedFile(const QString &name, const QByteArray &data)
{
    m_members.append({ name, data, Deflated, false, false, true });
    return *this;
}

// Ends the program on a failed step, so that no test runs on a half-built package.
static void check(bool ok, const char *what)
{
    if (!ok) {
        qFatal("PackageBuilder: %s failed", what);
        std::abort();
    }
}

QByteArray PackageBuilder::build() const
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &error);
    check(target, "creating the target buffer");
    // zip_close releases the archive's reference to the target. This extra one keeps the written
    // bytes available for reading afterwards.
    zip_source_keep(target);
    zip_t *archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    check(archive, "opening the archive for writing");

    for (const Member &member : m_members) {
        const QByteArray name = member.name.toUtf8();
        if (member.directory) {
            // libzip appends the trailing slash that marks a directory.
            check(zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8) >= 0, "adding a directory");
            continue;
        }
        // libzip copies nothing until zip_close, so the data must live until then;
        // member.data does.
        zip_source_t *source = zip_source_buffer(archive, member.data.constData(), zip_uint64_t(member.data.size()), 0);
        check(source, "creating a member source");
        // With the overwrite flag, a repeated name replaces the earlier member instead of failing.
        // Once added, the source belongs to the archive and is not freed here.
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        check(index >= 0, "adding a member");
        const bool stored = member.compression == Stored || member.unreadable;
        check(zip_set_file_compression(archive, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) == 0,
              "setting the compression");
        if (member.encrypted)
            check(zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, "not given to readers") == 0,
                  "setting the encryption");
    }
    check(zip_close(archive) == 0, "writing the archive");

    check(zip_source_open(target) == 0, "reopening the target");
    QByteArray bytes;
    char chunk[8192];
    zip_int64_t got;
    while ((got = zip_source_read(target, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, qsizetype(got));
    zip_source_close(target);
    // Gives up the reference kept above.
    zip_source_free(target);
    zip_error_fini(&error);

    // Spoil the stored data of unreadable members so that their CRC no longer matches.
    for (const Member &member : m_members) {
        if (!member.unreadable || member.data.isEmpty())
            continue;
        // The first match is taken, so the data must not occur earlier in the archive, for
        // instance in a name.
        const qsizetype at = bytes.indexOf(member.data);
        check(at >= 0, "finding an unreadable member's data");
        // XOR with a nonzero value always changes the byte: 's' (0x73) becomes 0x26. The length
        // stays the same, so the other offsets remain valid.
        bytes[at] = char(bytes.at(at) ^ 0x55);
    }
    return bytes;
}

QJsonObject PackageBuilder::passObject(const char *typeMember, const QJsonObject &typeObject)
{
    return QJsonObject {
        { QStringLiteral("formatVersion"), 1 },
        { QStringLiteral("passTypeIdentifier"), QStringLiteral("pass.example.test") },
        { QStringLiteral("serialNumber"), QStringLiteral("0001") },
        { QStringLiteral("teamIdentifier"), QStringLiteral("TEAM000001") },
        { QStringLiteral("organizationName"), QStringLiteral("Example Org") },
        { QStringLiteral("description"), QStringLiteral("Test pass") },
        { QLatin1String(typeMember), typeObject },
    };
}

QByteArray PackageBuilder::package(const QJsonObject &passJson)
{
    return PackageBuilder().addPassJson(passJson).build();
}
