/*
 * Runs a command-line program for a test and collects its exit code and both output streams, with
 * a limit of 90 seconds after which the program is killed. runTool() starts the process and leaves
 * the waiting to one helper, which either blocks or turns an event loop. The remaining functions
 * prepare the environment and the files such a program reads, and read back what it wrote; they
 * keep no state between calls.
 */
#include "toolrun.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <sys/stat.h>

namespace {

// Generous: under the sanitizers on a loaded machine a run takes seconds.
constexpr int timeoutMs = 90000;

// True only when the process was seen to end within the limit. A program that cannot be started
// gives false as well, so runTool() treats it like one that ran too long.
bool waitForFinished(QProcess &process, ToolWait wait)
{
    if (wait == ToolWait::Blocking)
        return process.waitForFinished(timeoutMs);
    if (!process.waitForStarted())
        return false;
    QEventLoop loop;
    // Both the end of the program and the timer quit the same loop, so the loop's return does not
    // tell which came first; the process state read at the end does.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // If the program has already ended, its finished signal is past, and exec() would turn until
    // the timer fires.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return process.state() == QProcess::NotRunning;
}

} // namespace

QProcessEnvironment toolEnvironment(const QString &language)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), language);
    // LC_ALL outranks LANG and the single LC_ variables the caller may have set, so replacing it
    // alone fixes the formats.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    return environment;
}

ToolRun runTool(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                ToolWait wait)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolRun run;
    if (!waitForFinished(process, wait)) {
        // The second wait lets the killed process end before the QProcess is destroyed. The result
        // returned here is untouched: exit code -1 and no output, even if the program had printed
        // something.
        process.kill();
        process.waitForFinished();
        return run;
    }
    // An exit code means something only after a normal exit; after a crash the -1 stays.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    // What a crashed program printed still tells a failing test where it stopped.
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString writeFixtureFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A write that takes fewer bytes than given counts as a failure too. WriteOnly empties a file
    // that already exists at this path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

QByteArray readFixtureFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool makeFifoWithLink(const QString &path, const QString &linkPath)
{
    // The link is tried only once the FIFO exists. A path that is already taken makes mkfifo()
    // fail, so a second call with the same path gives false.
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 && QFile::link(path, linkPath);
}
