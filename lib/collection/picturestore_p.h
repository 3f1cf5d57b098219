#ifndef ZENTRIN_COLLECTION_PICTURESTORE_P_H
#define ZENTRIN_COLLECTION_PICTURESTORE_P_H

#include "packagefile_p.h"

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

namespace Zentrin {

class Pass;
class PassCollection;

// Asks a collection, from any thread, to look at its folder again: its next turn of the
// event loop starts the check, so the asker is never re-entered. Requests made before
// the collection took the last one are one request.
class RescanRequest
{
public:
    // `rescan` runs on the receiver's thread, while the receiver lives.
    RescanRequest(QObject *receiver, std::function<void()> rescan);
    static void request(const std::shared_ptr<RescanRequest> &request);
    // On the receiver's thread before it goes: later requests do nothing.
    void detach();

private:
    QMutex m_mutex;
    // Both guarded by the mutex.
    QObject *m_receiver;
    bool m_requested = false;
    std::function<void()> m_rescan;
};

// A package in memory, or the file that holds one at `place`, read again for each
// picture while the file is as it was listed; once it is not, `rescan` is asked for a
// look at the folder.
struct PictureSource
{
    QByteArray package;
    QString fileName;
    PackagePlace place;
    FileStamp stamp;
    // Those the pass was loaded for, so that its localized pictures are the same.
    QStringList languages;
    std::shared_ptr<RescanRequest> rescan;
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
// Null when the file changed or vanished since it was listed; the collection then
// checks its folder, which lists the file again.
QImage picture(const QString &token, const QString &baseName, unsigned int devicePixelRatio);

} // namespace PictureStore

} // namespace Zentrin

#endif
