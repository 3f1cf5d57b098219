/*
 * Checks that writeFileAtomically() either replaces a file completely or leaves the old one as it
 * was, with no temporary file left behind in either case. Each test works in a temporary folder of
 * its own and compares contents as well as the folder's listing. The last test provokes a failure
 * in the middle of writing, with POSIX calls in a forked child.
 */
#include <zentrin/atomicfile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class tst_AtomicFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesAndKeepsPermissions();
    void createsNewFile();
    void setsModificationTime();
    void followsSymbolicLink();
    void failureLeavesOldFileAndNoTemporary_data();
    void failureLeavesOldFileAndNoTemporary();
    void failedWriteLeavesOldFileAndNoTemporary();
};

// A file that cannot be opened reads as empty, so this shows something only when the expected
// contents are not empty.
static QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

static bool writePlain(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

static QStringList entries(const QString &folder)
{
    // Hidden entries are listed too, or a leftover temporary file with a leading dot would go
    // unnoticed. Sorting by name makes two listings comparable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void tst_AtomicFile::replacesAndKeepsPermissions()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"ticket.pkpass"_s);
    QVERIFY(writePlain(path, "old contents"));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    const QByteArray contents = QByteArray("new ").repeated(100000);

    // A marker text shows that success leaves the caller's error string untouched.
    QString error = u"unchanged"_s;
    QVERIFY(Zentrin::writeFileAtomically(path, contents, &error));
    QCOMPARE(error, u"unchanged"_s);
    QCOMPARE(readAll(path), contents);
    // Mode 0640 means read and write for the owner and read for the group. Qt reports the owner's
    // rights a second time as those of the current user, who owns the file here.
    QCOMPARE(QFileInfo(path).permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    QCOMPARE(entries(folder.path()), QStringList { u"ticket.pkpass"_s });
}

void tst_AtomicFile::createsNewFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"new.pkpass"_s);
    QVERIFY(Zentrin::writeFileAtomically(path, "contents"));
    QCOMPARE(readAll(path), QByteArray("contents"));
    QVERIFY(Zentrin::writeFileAtomically(path, QByteArray()));
    // A missing file would also have size 0. The listing below shows that the empty file is really
    // there.
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(entries(folder.path()), QStringList { u"new.pkpass"_s });
}

void tst_AtomicFile::setsModificationTime()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"ticket.pkpass"_s);
    // Whole seconds, so the comparison does not depend on how finely the file system stores times.
    const QDateTime time(QDate(2025, 6, 14), QTime(8, 30, 15), Qt::UTC);
    QVERIFY(Zentrin::writeFileAtomically(path, "contents", time));
    QCOMPARE(QFileInfo(path).lastModified().toUTC(), time);
}

void tst_AtomicFile::followsSymbolicLink()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(u"store"_s));
    const QString real = folder.filePath(u"store/ticket.pkpass"_s);
    const QString link = folder.filePath(u"ticket.pkpass"_s);
    QVERIFY(writePlain(real, "old"));
    QVERIFY(QFile::link(real, link));

    QVERIFY(Zentrin::writeFileAtomically(link, "new"));
    // Renaming a new file over the link would replace the link itself and leave the old contents
    // in the store. So the link must still be one, and the new contents must be found at its
    // target.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(real), QByteArray("new"));
    QCOMPARE(entries(folder.filePath(u"store"_s)), QStringList { u"ticket.pkpass"_s });
}

void tst_AtomicFile::failureLeavesOldFileAndNoTemporary_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");

    // The folder holds "ticket.pkpass" (a file), "passes" (a folder with one file) and "plain" (a file).
    QTest::addRow("target's folder is a file") << u"plain/ticket.pkpass"_s << u"Cannot create a temporary file in"_s;
    QTest::addRow("target is a folder") << u"passes"_s << u"Cannot replace"_s;
    QTest::addRow("no file name") << QString() << u"No file name given"_s;
}

void tst_AtomicFile::failureLeavesOldFileAndNoTemporary()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);

    QTemporaryDir folder;
    QVERIFY(writePlain(folder.filePath(u"ticket.pkpass"_s), "old"));
    QVERIFY(writePlain(folder.filePath(u"plain"_s), "a file"));
    QVERIFY(QDir(folder.path()).mkpath(u"passes"_s));
    QVERIFY(writePlain(folder.filePath(u"passes/inside"_s), "kept"));
    const QStringList before = entries(folder.path());

    QString error;
    // An empty target is passed on as it is. Joined to the folder's path it would name the folder,
    // which is a different failure.
    QVERIFY(!Zentrin::writeFileAtomically(target.isEmpty() ? target : folder.filePath(target), "new", &error));
    QVERIFY2(error.startsWith(reason), qPrintable(error));
    // The listing from before the call must come back unchanged, which rules out both a leftover
    // temporary file and a lost entry.
    QCOMPARE(entries(folder.path()), before);
    QCOMPARE(entries(folder.filePath(u"passes"_s)), QStringList { u"inside"_s });
    QCOMPARE(readAll(folder.filePath(u"ticket.pkpass"_s)), QByteArray("old"));
    QCOMPARE(readAll(folder.filePath(u"plain"_s)), QByteArray("a file"));
}

// Root writes into read-only folders, so the write is made to fail by a cap on the
// file size, in a child process so that the cap does not reach the test.
void tst_AtomicFile::failedWriteLeavesOldFileAndNoTemporary()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"ticket.pkpass"_s);
    const QByteArray old = "old contents";
    QVERIFY(writePlain(path, old));
    // The contents are four times the cap, 16384 bytes against 4096, so the write fails only after
    // the file was created.
    constexpr rlim_t cap = 4096;
    const QByteArray contents(cap * 4, 'x');

    // Carries the error text from the child to the parent, as the two share no memory after the
    // fork.
    int channel[2];
    QVERIFY(::pipe(channel) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child leaves only through _exit(), which runs no destructors. Otherwise its copy of the
    // QTemporaryDir would delete the folder that the parent still checks. Crossing the size limit
    // raises SIGXFSZ, which would end the process; with the signal ignored, the write fails with
    // an error instead.
    if (child == 0) {
        ::close(channel[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, and the hard limit is handed back as it was read.
        limit.rlim_cur = cap;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        QString error;
        const bool written = Zentrin::writeFileAtomically(path, contents, &error);
        const QByteArray message = error.toUtf8();
        if (::write(channel[1], message.constData(), size_t(message.size())) < 0)
            ::_exit(3);
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    // The parent's own writing end had to be closed before this: reading ends only when no writing
    // end is open any more, which is when the child exits.
    QByteArray message;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status. Status 1 means that the function reported a
    // failure, 0 that it claimed success despite the cap, and 3 that the message could not be
    // sent.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 1);
    QVERIFY2(message.startsWith("Cannot write"), message.constData());
    // The system's text for the size limit error, which shows that the cap was the cause and not
    // something else.
    QVERIFY2(message.contains("File too large"), message.constData());

    QCOMPARE(readAll(path), old);
    QCOMPARE(entries(folder.path()), QStringList { u"ticket.pkpass"_s });
}

QTEST_GUILESS_MAIN(tst_AtomicFile)
#include "tst_atomicfile.moc"
