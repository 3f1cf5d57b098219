#ifndef ZENTRIN_VIEW_PASSREGISTRY_H
#define ZENTRIN_VIEW_PASSREGISTRY_H

#include <QString>

class QThread;

namespace Zentrin {
class Pass;
}

// Names passes by tokens, so that an image URL can refer to a pass without its
// address and a URL made up by a document names no pass at all. A pass leaves the
// registry when it is destroyed.
namespace PassRegistry {

// Call on the pass's thread.
QString tokenFor(Zentrin::Pass *pass);
// The thread of the pass with that token, or null when there is none. Any thread.
QThread *threadOf(const QString &token);
// The pass with that token when the calling thread is its thread, else null. Since a
// pass leaves the registry on its own thread, the result stays valid until the caller
// returns to its event loop.
Zentrin::Pass *passOnThisThread(const QString &token);

} // namespace PassRegistry

#endif
