/*
 * Edits lists of named package files on copies, leaving the caller's list as it was, and packs
 * such a list into a ZIP archive through PackageBuilder.
 */
#include "packagefiles.h"

#include "packagebuilder.h"

PackageFiles withFile(PackageFiles files, const QString &name, const QByteArray &bytes)
{
    for (PackageFile &file : files) {
        if (file.first == name) {
            file.second = bytes;
            return files;
        }
    }
    files.append({ name, bytes });
    return files;
}

PackageFiles withoutFile(PackageFiles files, const QString &name)
{
    // Drops every entry of that name, where withFile changes just the first.
    files.removeIf([&](const PackageFile &file) { return file.first == name; });
    return files;
}

QByteArray assemble(const PackageFiles &files, const QByteArray &manifest, const QByteArray &signature)
{
    PackageBuilder builder;
    for (const auto &[name, bytes] : files)
        builder.addFile(name, bytes);
    // An empty array that is not null still adds an empty member.
    if (!manifest.isNull())
        builder.addFile(QStringLiteral("manifest.json"), manifest);
    if (!signature.isNull())
        builder.addFile(QStringLiteral("signature"), signature);
    return builder.build();
}
