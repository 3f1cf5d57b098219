#ifndef ZENTRIN_BENCH_FIXTURES_H
#define ZENTRIN_BENCH_FIXTURES_H

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The packages every benchmark reads, made once per process. bench/run.py has the
// same packages written to disk so that its Python reader works on the very same bytes.
namespace Fixtures {

// About 5 KB of "pass.json", English and German catalogs, six pictures at 1x, 2x and 3x.
const QByteArray &typicalPass();
// The typical pass with another serial number, a pass of its own.
QByteArray typicalPass(const QString &serialNumber);
// The typical pass with a photo of about 300 KB as its 2x strip, as most real
// passes carry a strip or background photo.
QByteArray typicalPassWithPhoto(const QString &serialNumber);
// That photo, a PNG.
const QByteArray &photo();
// The members of typicalPass() by name, for packing them with a manifest and signature.
QList<std::pair<QString, QByteArray>> typicalPassMembers();
// A pass with 20 fields in each of the five sections.
const QByteArray &hundredFieldPass();
// A bundle of 500 typical passes, each with its own serial number.
const QByteArray &bundleOf500();
// A typical pass whose "pass.json" is padded with back fields to about `bytes` bytes.
QByteArray passWithJsonSize(int bytes);
// A small pass plus `count` - 1 other (empty) members in the archive root.
QByteArray passWithMembers(int count);

// The typical pass written to a file of this process, for the file-based benchmarks.
QString typicalPassFile();

// Writes every fixture into `directory`; false when that fails.
bool writeAll(const QString &directory);

} // namespace Fixtures

#endif
