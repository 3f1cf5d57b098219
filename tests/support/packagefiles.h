#ifndef ZENTRIN_TESTS_PACKAGEFILES_H
#define ZENTRIN_TESTS_PACKAGEFILES_H

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The member files of a package by name, for fixtures that change one of them before
// it is signed or packed.
using PackageFile = std::pair<QString, QByteArray>;
using PackageFiles = QList<PackageFile>;

// The files with `name` holding `bytes`, replaced where it is or added at the end.
PackageFiles withFile(PackageFiles files, const QString &name, const QByteArray &bytes);
PackageFiles withoutFile(PackageFiles files, const QString &name);

// A package of `files` with the given manifest and signature members; a null
// QByteArray leaves the member out.
QByteArray assemble(const PackageFiles &files, const QByteArray &manifest, const QByteArray &signature);

#endif
