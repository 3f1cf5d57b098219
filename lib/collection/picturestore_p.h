#ifndef ZENTRIN_COLLECTION_PICTURESTORE_P_H
#define ZENTRIN_COLLECTION_PICTURESTORE_P_H

#include "packagefile_p.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Zentrin {

class Pass;
class PassCollection;

// A package in memory, or the file that holds one, read again for each picture while
// it is as it was listed.
struct PictureSource
{
    QByteArray package;
    QString fileName;
    FileStamp stamp;
    // Those the pass was loaded for, so that its localized pictures are the same.
    QStringList languages;
};

// Where the pictures of a pass of the collection are read from; empty for other passes.
PictureSource pictureSourceOf(const PassCollection &collection, const Pass *pass);

// The packages whose pictures image URLs may name, by tokens: a URL refers to a
// package without its address, and one made up by a document names none. The bytes
// are shared with the collection, not copied. Any thread.
namespace PictureStore {

QString add(const PictureSource &source);
void remove(const QString &token);
// Decodes the picture from a pass loaded for this call alone, so that no decoded
// picture and no descriptor stays behind and no pass is touched from another thread.
// Null when the file changed or vanished since it was listed (the collection's watch
// of the file then lists it again).
QImage picture(const QString &token, const QString &baseName, unsigned int devicePixelRatio);

} // namespace PictureStore

} // namespace Zentrin

#endif
