#ifndef ZENTRIN_INFO_LIBRARYWARNINGS_H
#define ZENTRIN_INFO_LIBRARYWARNINGS_H

#include <QString>
#include <QStringList>

// Collects the messages of the library's logging category while an instance lives,
// so that the inspector can give the library's reason for a failed load. Scopes
// nest; other categories go to the handler that was there before.
class LibraryWarnings
{
public:
    // Once, before the first load.
    static void install();

    LibraryWarnings();
    ~LibraryWarnings();
    LibraryWarnings(const LibraryWarnings &) = delete;
    LibraryWarnings &operator=(const LibraryWarnings &) = delete;

    QStringList messages() const { return m_messages; }
    // The messages on one line, or `fallback` when the library said nothing.
    QString reason(const QString &fallback) const;

private:
    QStringList *m_outer;
    QStringList m_messages;
};

// While an instance lives, messages of every category but the library's are dropped,
// and so is what is written to the standard error stream directly (libpng writes its
// errors there itself): around calls whose other chatter, such as an image decoder's,
// the inspector reports in its own words. Scopes nest.
class OtherMessagesMuted
{
public:
    OtherMessagesMuted();
    ~OtherMessagesMuted();
    OtherMessagesMuted(const OtherMessagesMuted &) = delete;
    OtherMessagesMuted &operator=(const OtherMessagesMuted &) = delete;
};

#endif
