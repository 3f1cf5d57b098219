#ifndef ZENTRIN_COLLECTION_PICTURESTORE_P_H
#define ZENTRIN_COLLECTION_PICTURESTORE_P_H

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Zentrin {

// The packages whose pictures image URLs may name, by tokens: a URL refers to a
// package without its address, and one made up by a document names none. The bytes
// are shared with the collection, not copied. Any thread.
namespace PictureStore {

QString add(const QByteArray &package);
void remove(const QString &token);
// Decodes the picture from a pass loaded for this call alone, so that no decoded
// picture stays behind and no pass is touched from another thread.
QImage picture(const QString &token, const QString &baseName, unsigned int devicePixelRatio);

} // namespace PictureStore

} // namespace Zentrin

#endif
